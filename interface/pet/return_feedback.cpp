#include "pet/return_feedback.h"

#include <algorithm>
#include <cmath>


namespace drovix::pet {

FeedbackSettings feedbackSettingsOf(const core::AppState& state) {
    const auto& prefs = state.preferences;
    FeedbackSettings out;
    out.bubbleEnabled = prefs.returnChangeBubbleEnabled;
    out.bubbleMarket = prefs.returnBubbleMarket;
    out.animationEnabled = prefs.returnAnimationEnabled;
    out.animationIntervalSeconds = prefs.returnAnimationIntervalSeconds;
    // A pet without its own entry plays the standard rise and fall actions.
    const auto it = state.petSettings.find(state.selectedPetID);
    const core::PetSettings settings = it != state.petSettings.end() ? it->second : core::PetSettings{};
    out.positiveAction = settings.positiveAction;
    out.negativeAction = settings.negativeAction;
    return out;
}

std::string bubbleHeadline(double delta) {
    if (delta > kReturnMoveEpsilon) return "收益上涨";
    if (delta < -kReturnMoveEpsilon) return "收益回落";
    return "收益稳定";
}

void ReturnFeedback::reset(EpochMs now, double shownReturn) {
    bubbleRef_ = {now, shownReturn};
    actionRef_ = {now, shownReturn};
    bubble_.reset();
    returnAction_.reset();
}

void ReturnFeedback::tick(EpochMs now, double shownReturn, const FeedbackSettings& settings, bool resting) {
    if (now - bubbleRef_.at >= kBubbleCheckMs) {
        const double delta = shownReturn - bubbleRef_.value;
        bubbleRef_ = {now, shownReturn};
        // The gate asks for the plain regular session: overnight never counts.
        const bool regular =
            core::marketSession(settings.bubbleMarket, now, false) == core::Session::Regular;
        if (settings.bubbleEnabled && regular && !resting) bubble_ = Bubble{delta, now + kBubbleShownMs};
    }
    const EpochMs window = std::max(30, settings.animationIntervalSeconds) * EpochMs{1000};
    if (now - actionRef_.at >= window) {
        const double delta = shownReturn - actionRef_.value;
        actionRef_ = {now, shownReturn};
        if (settings.animationEnabled && !resting && std::abs(delta) > kReturnMoveEpsilon) {
            returnAction_ = delta > 0 ? settings.positiveAction : settings.negativeAction;
            returnActionUntil_ = now + kReturnActionMs;
        }
    }
}

std::optional<Bubble> ReturnFeedback::bubble(EpochMs now) const {
    if (bubble_ && now < bubble_->until) return bubble_;
    return std::nullopt;
}

std::optional<std::string> ReturnFeedback::returnAction(EpochMs now) const {
    if (returnAction_ && now < returnActionUntil_) return returnAction_;
    return std::nullopt;
}

std::optional<std::string> ReturnFeedback::alertAction(EpochMs now) const {
    if (now < alertActionUntil_) return std::string("run");
    return std::nullopt;
}

void ReturnFeedback::observeAlerts(const std::map<std::string, core::PriceAlert>& alerts, EpochMs now) {
    bool fired = false;
    std::map<std::string, std::optional<std::string>> seen;
    for (const auto& [id, alert] : alerts) {
        seen[id] = alert.triggeredBoundary;
        if (!alertsBaselined_ || !alert.triggeredBoundary) continue;
        const auto before = seenBoundaries_.find(id);
        if (before == seenBoundaries_.end() || before->second != alert.triggeredBoundary) fired = true;
    }
    seenBoundaries_ = std::move(seen);
    alertsBaselined_ = true;
    if (fired) alertActionUntil_ = now + kAlertActionMs;
}

std::optional<EpochMs> ReturnFeedback::nextExpiry(EpochMs now) const {
    std::optional<EpochMs> next;
    auto consider = [&](EpochMs until) {
        if (until > now && (!next || until < *next)) next = until;
    };
    if (bubble_) consider(bubble_->until);
    if (returnAction_) consider(returnActionUntil_);
    consider(alertActionUntil_);
    return next;
}

std::optional<std::string> spriteAction(const std::optional<std::string>& debug,
                                        const std::optional<std::string>& drag,
                                        const std::optional<std::string>& alert,
                                        const std::optional<std::string>& returnAction) {
    for (const auto* candidate : {&debug, &drag, &alert, &returnAction})
        if (*candidate) return *candidate;
    return std::nullopt;
}

}  // namespace drovix::pet
