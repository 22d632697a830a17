#include "feeds/source_health_watch.h"

namespace drovix::pet {

SourceHealthWatch::SourceHealthWatch(LoopContext context, QObject* parent) : WindowLoop(std::move(context), parent) {
    beat_ = this->context().timeline->makeDelay([this] {
        beat_->start(kSourceHealthLookMs);
        look();
    });
}

SourceHealthWatch::~SourceHealthWatch() { *alive_ = false; }

void SourceHealthWatch::start() { beat_->start(kSourceHealthLookMs); }

void SourceHealthWatch::stop() { beat_->stop(); }

void SourceHealthWatch::look() {
    if (!context().invoke || inFlight_) return;
    inFlight_ = true;
    context().invoke("recorded_source_health", nlohmann::json::object(),
                     [this, alive = alive_](Result<std::string> answer) {
                         if (!*alive) return;
                         inFlight_ = false;
                         if (answer) absorb(*answer);
                     });
}

void SourceHealthWatch::absorb(const std::string& report) {
    const auto& state = context().state.latest();
    // Before the stored record is read the sources in view are the sample's.
    const auto relied = context().state.hydrated() ? core::reliedOnSources(state) : std::set<std::string>{};
    const auto notice = outages_.look(core::parseSourceHealth(report), relied, context().now());
    const QString next = notice ? QString::fromStdString(*notice) : QString();
    if (next == notice_) return;
    notice_ = next;
    emit noticeChanged();
}

}  // namespace drovix::pet
