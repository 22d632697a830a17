/*
 * Polls the host's recorded source health on a delay that rearms itself, and turns each good
 * answer into a notice text. Listeners hear of it when that text changes.
 */
#include "feeds/source_health_watch.h"

namespace drovix::pet {

SourceHealthWatch::SourceHealthWatch(LoopContext context, QObject* parent) : WindowLoop(std::move(context), parent) {
    beat_ = this->context().timeline->makeDelay([this] {
        // Rearmed before the look, so the beat goes on even when look() returns early.
        beat_->start(kSourceHealthLookMs);
        look();
    });
}

// Answers still on their way share this flag and drop out before touching the gone object.
SourceHealthWatch::~SourceHealthWatch() { *alive_ = false; }

void SourceHealthWatch::start() { beat_->start(kSourceHealthLookMs); }

void SourceHealthWatch::stop() { beat_->stop(); }

void SourceHealthWatch::look() {
    const auto& recorded = context().calls.recordedSourceHealth;
    // One query at a time: a beat that falls while an answer is out is skipped.
    if (!recorded || inFlight_) return;
    inFlight_ = true;
    recorded(Ok{}, [this, alive = alive_](Result<std::vector<core::SourceHealth>> answer) {
        if (!*alive) return;
        inFlight_ = false;
        // A failed answer leaves the notice as it stood.
        if (answer) absorb(*answer);
    });
}

void SourceHealthWatch::absorb(const std::vector<core::SourceHealth>& report) {
    const auto& state = context().state.latest();
    // Before the stored record is read the sources in view are the sample's.
    const auto relied = context().state.hydrated() ? core::reliedOnSources(state) : std::set<std::string>{};
    const auto notice = outages_.look(report, relied, context().now());
    const QString next = notice ? QString::fromStdString(*notice) : QString();
    if (next == notice_) return;
    notice_ = next;
    emit noticeChanged();
}

}  // namespace drovix::pet
