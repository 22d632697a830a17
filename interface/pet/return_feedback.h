// How the pet answers the market: the 30-second change bubble, the rise and
// fall actions over the user's interval, the run when a price alert fires,
// and which of the competing actions the sprite plays. Time is passed in, so
// every rule runs under a test clock.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "state/app_state.h"
#include "state/market_calendar.h"

namespace drovix::pet {

using core::EpochMs;

inline constexpr EpochMs kFeedbackTickMs = 3000;
inline constexpr EpochMs kBubbleCheckMs = 30000;
inline constexpr EpochMs kBubbleShownMs = 4200;
inline constexpr EpochMs kReturnActionMs = 4200;
inline constexpr EpochMs kAlertActionMs = 3000;
inline constexpr double kReturnMoveEpsilon = 0.0001;

// What the feedback reads from the preferences and the pet's settings.
struct FeedbackSettings {
    bool bubbleEnabled = true;
    std::string bubbleMarket = "cn";
    bool animationEnabled = true;
    int animationIntervalSeconds = 30;
    std::string positiveAction = "jump";
    std::string negativeAction = "failed";
    bool operator==(const FeedbackSettings&) const = default;
};
FeedbackSettings feedbackSettingsOf(const core::AppState& state);

struct Bubble {
    double delta = 0;
    EpochMs until = 0;
};

// "收益上涨", "收益回落" or "收益稳定".
std::string bubbleHeadline(double delta);

class ReturnFeedback {
public:
    // Both reference points start at `now` with the return then shown.
    void reset(EpochMs now, double shownReturn);

    // One beat of the 3-second timer. While every held market is shut
    // (`resting`) the references move on but nothing is shown or played.
    void tick(EpochMs now, double shownReturn, const FeedbackSettings& settings, bool resting = false);

    std::optional<Bubble> bubble(EpochMs now) const;
    std::optional<std::string> returnAction(EpochMs now) const;
    std::optional<std::string> alertAction(EpochMs now) const;

    // The first set seen after hydration is the baseline; afterwards a newly
    // set boundary that differs from the last seen one makes the pet run.
    void observeAlerts(const std::map<std::string, core::PriceAlert>& alerts, EpochMs now);

    // The next instant a shown bubble or action ends, to wake the view then.
    std::optional<EpochMs> nextExpiry(EpochMs now) const;

private:
    struct Reference {
        EpochMs at = 0;
        double value = 0;
    };
    Reference bubbleRef_;
    Reference actionRef_;
    std::optional<Bubble> bubble_;
    std::optional<std::string> returnAction_;
    EpochMs returnActionUntil_ = 0;
    EpochMs alertActionUntil_ = 0;
    bool alertsBaselined_ = false;
    std::map<std::string, std::optional<std::string>> seenBoundaries_;
};

// First present of: debug, drag, alert, return; none lets the sprite idle.
std::optional<std::string> spriteAction(const std::optional<std::string>& debug,
                                        const std::optional<std::string>& drag,
                                        const std::optional<std::string>& alert,
                                        const std::optional<std::string>& returnAction);

}  // namespace drovix::pet
