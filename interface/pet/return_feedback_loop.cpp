#include "pet/return_feedback_loop.h"

#include "core/fx_rate_book.h"

#include <algorithm>

#include "state/market_rest.h"
#include "state/state_actions.h"

namespace drovix::pet {

ReturnFeedbackLoop::ReturnFeedbackLoop(LoopContext context, QObject* parent) : WindowLoop(std::move(context), parent) {
    beat_ = this->context().timeline->makeDelay([this] { beat(); });
    expiry_ = this->context().timeline->makeDelay([this] {
        emit changed();
        scheduleExpiry();
    });
}

void ReturnFeedbackLoop::start() { setActive(true); }

void ReturnFeedbackLoop::stop() { setActive(false); }

void ReturnFeedbackLoop::onHydrated() {
    // The sample return shown before the stored record arrived was never the
    // user's: measuring moves from it would report a jump that did not happen.
    if (active_) reset();
}

double ReturnFeedbackLoop::shownReturn() const { return core::displayedReturn(context().state.latest(), core::FxRateBook::shared().rates()).value; }

void ReturnFeedbackLoop::reset() {
    const auto& state = context().state.latest();
    const core::EpochMs now = context().now();
    feedback_ = ReturnFeedback();
    feedback_.reset(now, shownReturn());
    settings_ = feedbackSettingsOf(state);
    petId_ = state.selectedPetID;
    if (context().state.hydrated()) feedback_.observeAlerts(state.priceAlerts, now);
    expiry_->stop();
    if (active_) beat_->start(static_cast<int>(kFeedbackTickMs));
    emit changed();
}

void ReturnFeedbackLoop::setActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    if (active_) {
        beat_->start(static_cast<int>(kFeedbackTickMs));
    } else {
        beat_->stop();
        expiry_->stop();
    }
}

void ReturnFeedbackLoop::onStateChanged() {
    const auto& state = context().state.latest();
    const FeedbackSettings settings = feedbackSettingsOf(state);
    if (settings != settings_ || state.selectedPetID != petId_) {
        settings_ = settings;
        petId_ = state.selectedPetID;
        if (beat_->pending()) beat_->start(static_cast<int>(kFeedbackTickMs));  // restart; references stay
    }
    if (context().state.hydrated() && active_) {
        feedback_.observeAlerts(state.priceAlerts, context().now());
        scheduleExpiry();
    }
}

void ReturnFeedbackLoop::beat() {
    if (!active_) return;
    beat_->start(static_cast<int>(kFeedbackTickMs));
    const core::EpochMs now = context().now();
    const bool resting = core::marketRest(core::heldMarkets(context().state.latest()), now).resting;
    feedback_.tick(now, shownReturn(), settings_, resting);
    emit changed();
    scheduleExpiry();
}

void ReturnFeedbackLoop::scheduleExpiry() {
    const core::EpochMs now = context().now();
    if (const auto next = feedback_.nextExpiry(now))
        expiry_->start(static_cast<int>(std::max<core::EpochMs>(1, *next - now)));
}

}  // namespace drovix::pet
