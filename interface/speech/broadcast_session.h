// The news broadcast's memory and rules, apart from any window: which Jin10
// items count as already heard (the baseline), the highs the drawdown
// sentence measures from, and what to speak after a change of the state.
// At most three items are spoken per change; a backlog follows on the next.
// Items count as spoken only once the synthesiser took their text; until it
// answers they are in flight, and refused ones wait for the next change.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "state/app_state.h"
#include "speech/speaker.h"

namespace drovix::speech {

inline constexpr std::size_t kItemsPerBroadcast = 3;

class BroadcastSession {
public:
    // Without a speaker nothing is spoken and nothing counts as heard.
    explicit BroadcastSession(Speaker* speaker) : speaker_(speaker) {}
    ~BroadcastSession() { *alive_ = false; }
    BroadcastSession(const BroadcastSession&) = delete;
    BroadcastSession& operator=(const BroadcastSession&) = delete;

    // After every change of the state or of the displayed return.
    void observe(const core::AppState& state, double displayedReturn);
    // The audio output changed: with headphones required and gone, speech
    // stops at once.
    void outputChanged(const core::AppState& state);
    // The window goes: nothing more is spoken.
    void end();

    const std::set<std::string>& spoken() const { return spoken_; }
    const std::set<std::string>& inFlight() const { return inFlight_; }
    bool hasBaseline() const { return baselined_; }
    double profitHigh() const { return profitHigh_; }
    double returnHigh() const { return returnHigh_; }

private:
    // What a change must touch to matter.
    struct Watched {
        bool live = false;
        std::string scope;
        bool returns = false;
        bool headphonesOnly = false;
        std::vector<core::NewsItem> news;
        bool operator==(const Watched&) const = default;
    };
    static Watched watchedOf(const core::AppState& state);

    void baseline(const core::AppState& state, double estimate, double displayedReturn);
    void speakNew(const core::AppState& state, double displayedReturn);
    void guardHeadphones(const core::AppState& state);
    void settle(const std::vector<std::string>& ids, bool spoken);

    Speaker* speaker_;
    std::optional<Watched> last_;
    bool baselined_ = false;
    std::set<std::string> spoken_;
    std::set<std::string> inFlight_;
    double profitHigh_ = 0;
    double returnHigh_ = 0;
    // An answer arriving after a new baseline or after the session is gone
    // is dropped.
    std::uint64_t epoch_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace drovix::speech
