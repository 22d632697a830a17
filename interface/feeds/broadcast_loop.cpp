#include "feeds/broadcast_loop.h"

#include "core/fx_rate_book.h"

#include "state/state_actions.h"

namespace drovix::pet {

BroadcastLoop::BroadcastLoop(LoopContext context, speech::Speaker* speaker, QObject* parent)
    : WindowLoop(std::move(context), parent), speaker_(speaker), session_(speaker) {
    if (speaker_)
        connect(speaker_, &speech::Speaker::outputChanged, this, [this] {
            if (running()) session_.outputChanged(this->context().state.latest());
        });
}

void BroadcastLoop::start() {
    started_ = true;
    observe();
}

void BroadcastLoop::stop() {
    if (!started_) return;
    started_ = false;
    session_.end();
}

void BroadcastLoop::onHydrated() { observe(); }

void BroadcastLoop::onStateChanged() { observe(); }

void BroadcastLoop::observe() {
    if (!running()) return;
    const auto& state = context().state.latest();
    // Speech is loaded once the user turns it on, not before, and then
    // early enough that the output is known by the first sentence.
    if (speaker_ && state.preferences.liveBroadcastEnabled) speaker_->prepare();
    session_.observe(state, core::displayedReturn(state, core::FxRateBook::shared().rates()).value);
}

}  // namespace drovix::pet
