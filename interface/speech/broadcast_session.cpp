#include "speech/broadcast_session.h"

#include <algorithm>

#include "speech/broadcast_text.h"

namespace drovix::speech {

BroadcastSession::Watched BroadcastSession::watchedOf(const core::AppState& state) {
    const auto& p = state.preferences;
    return {p.liveBroadcastEnabled, p.broadcastNewsScope, p.broadcastReturnsEnabled, p.headphonesOnly, state.news};
}

void BroadcastSession::observe(const core::AppState& state, double displayedReturn) {
    const double estimate = dayProfitEstimate(state);
    profitHigh_ = std::max(profitHigh_, estimate);
    returnHigh_ = std::max(returnHigh_, displayedReturn);

    Watched now = watchedOf(state);
    const bool first = !last_;
    const bool rebase = first || now.live != last_->live || now.scope != last_->scope;
    const bool relevant = first || now != *last_;
    last_ = std::move(now);

    if (rebase) baseline(state, estimate, displayedReturn);
    if (relevant) speakNew(state, displayedReturn);
}

void BroadcastSession::baseline(const core::AppState& state, double estimate, double displayedReturn) {
    ++epoch_;
    inFlight_.clear();
    if (!state.preferences.liveBroadcastEnabled) {
        spoken_.clear();
        baselined_ = false;
        if (speaker_) speaker_->cancelAll();
        return;
    }
    spoken_.clear();
    for (const auto& item : broadcastableNews(state)) spoken_.insert(item.id);
    baselined_ = true;
    profitHigh_ = estimate;
    returnHigh_ = displayedReturn;
    guardHeadphones(state);
}

void BroadcastSession::speakNew(const core::AppState& state, double displayedReturn) {
    if (!state.preferences.liveBroadcastEnabled || !baselined_) return;
    std::vector<core::NewsItem> items;
    for (auto& item : broadcastableNews(state)) {
        if (spoken_.count(item.id) || inFlight_.count(item.id)) continue;
        items.push_back(std::move(item));
        if (items.size() == kItemsPerBroadcast) break;
    }
    if (items.empty()) return;
    // The detection answers from the watcher's live state, so an attempt runs
    // to its end here; the in-flight mark keeps a change arriving from inside
    // the speech call, or before the synthesiser answers, from taking the
    // same items.
    std::vector<std::string> ids;
    for (const auto& item : items) {
        inFlight_.insert(item.id);
        ids.push_back(item.id);
    }
    bool handedOver = false;
    if (speaker_ && !(state.preferences.headphonesOnly && !speaker_->headphonesPresent())) {
        const std::string text = broadcastText(state, {displayedReturn, profitHigh_, returnHigh_}, items,
                                               state.preferences.broadcastReturnsEnabled);
        handedOver = speaker_->speak(text, false, [this, alive = alive_, epoch = epoch_, ids](bool accepted) {
            if (*alive && epoch == epoch_) settle(ids, accepted);
        });
    }
    if (!handedOver) settle(ids, false);
}

void BroadcastSession::settle(const std::vector<std::string>& ids, bool spoken) {
    for (const auto& id : ids) {
        inFlight_.erase(id);
        if (spoken) spoken_.insert(id);
    }
}

void BroadcastSession::outputChanged(const core::AppState& state) { guardHeadphones(state); }

void BroadcastSession::guardHeadphones(const core::AppState& state) {
    const auto& p = state.preferences;
    if (speaker_ && p.liveBroadcastEnabled && p.headphonesOnly && !speaker_->headphonesPresent()) speaker_->cancelAll();
}

void BroadcastSession::end() {
    if (speaker_) speaker_->cancelAll();
}

}  // namespace drovix::speech
