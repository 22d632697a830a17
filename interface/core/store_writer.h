// Persistence as an observer of the one store: after each change of the
// hydrated state it decides when the record goes to the file. A user's change
// (or anything that is not market data) is written 180 ms after the last
// change, so a burst is written once; a change that carries only market data
// (snapshots, index figures, the last cycle's time) waits up to a minute,
// since the next start fetches those again, and rides along with any edit
// written meanwhile. A crash then costs at most a minute of quotes, never an
// edit. Quitting writes at once.
#pragma once

#include <functional>
#include <memory>

#include "state/app_state.h"
#include "state/state_changes.h"
#include "core/state_persistence.h"
#include "core/timeline.h"
#include "host/commands/result.h"

namespace drovix::core {

inline constexpr int kStoreWriteDelayMs = 180;
inline constexpr int kMarketDataWriteDelayMs = 60'000;

class StoreWriter {
public:
    // `state` gives the state in force when a write happens; `written` runs
    // after each successful write.
    StoreWriter(StatePersistence& persistence, std::function<const AppState&()> state, Timeline& timeline,
                std::function<void()> written);
    // A change still waiting is written, so it is not lost with the store.
    ~StoreWriter();
    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;

    void observe(StateChanges changes);
    // Writes the state in force now; a failure reaches the caller.
    Status writeNow();
    // Drops a pending write: the file already holds the state (a restore).
    void cancel();
    bool pending() const;

private:
    StatePersistence& persistence_;
    std::function<const AppState&()> state_;
    std::function<void()> written_;
    std::unique_ptr<Delay> editDelay_;
    std::unique_ptr<Delay> marketDelay_;
};

}  // namespace drovix::core
