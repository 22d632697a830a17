// Which records of the AppState a change touched, so a listener can tell a
// quote cycle from a user's edit without comparing whole states itself, and
// persistence can write market figures less often than edits.
#pragma once

#include <cstdint>

#include "state/app_state.h"

namespace drovix::core {

enum class StateRecord : std::uint32_t {
    Holdings = 1u << 0,       // positions
    Snapshots = 1u << 1,      // markets: live figures, trends and fund figures per holding
    IndexList = 1u << 2,      // which indices the index bar shows, and their names
    IndexFigures = 1u << 3,   // the index bar's prices and changes
    MarketTime = 1u << 4,     // marketUpdatedAt
    Trades = 1u << 5,
    PriceAlerts = 1u << 6,
    News = 1u << 7,           // the merged news list
    NewsMarks = 1u << 8,      // hidden and notified ids, the baseline flag
    Pets = 1u << 9,           // imported pets, the selected pet, pet settings
    Preferences = 1u << 10,
    Other = 1u << 11,         // version and keys this build does not know
};

class StateChanges {
public:
    constexpr StateChanges() = default;
    constexpr StateChanges(StateRecord record) : bits_(static_cast<std::uint32_t>(record)) {}

    // Every record: a state read from the file or restored from a backup.
    static constexpr StateChanges all() { return StateChanges((1u << 12) - 1); }

    constexpr bool has(StateRecord record) const { return (bits_ & static_cast<std::uint32_t>(record)) != 0; }
    constexpr bool empty() const { return bits_ == 0; }
    // Only figures the next quote cycle fetches again: snapshots, index figures
    // and the time of the last cycle. Nothing the user typed or chose.
    constexpr bool onlyMarketData() const {
        constexpr std::uint32_t market = static_cast<std::uint32_t>(StateRecord::Snapshots) |
                                         static_cast<std::uint32_t>(StateRecord::IndexFigures) |
                                         static_cast<std::uint32_t>(StateRecord::MarketTime);
        return bits_ != 0 && (bits_ & ~market) == 0;
    }
    constexpr StateChanges& operator|=(StateChanges other) {
        bits_ |= other.bits_;
        return *this;
    }
    constexpr bool operator==(const StateChanges&) const = default;
    constexpr std::uint32_t bits() const { return bits_; }

private:
    explicit constexpr StateChanges(std::uint32_t bits) : bits_(bits) {}
    std::uint32_t bits_ = 0;
};

constexpr StateChanges operator|(StateChanges a, StateChanges b) { return a |= b; }
constexpr StateChanges operator|(StateRecord a, StateRecord b) { return StateChanges(a) | StateChanges(b); }

// The records that differ between two states.
StateChanges changesBetween(const AppState& before, const AppState& after);

}  // namespace drovix::core
