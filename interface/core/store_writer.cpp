#include "core/store_writer.h"

#include "state/app_state_codec.h"

namespace drovix::core {

StoreWriter::StoreWriter(StatePersistence& persistence, std::function<const AppState&()> state, Timeline& timeline,
                         std::function<void()> written)
    : persistence_(persistence), state_(std::move(state)), written_(std::move(written)) {
    editDelay_ = timeline.makeDelay([this] { (void)writeNow(); });
    marketDelay_ = timeline.makeDelay([this] { (void)writeNow(); });
}

StoreWriter::~StoreWriter() {
    if (pending()) (void)writeNow();
}

void StoreWriter::observe(StateChanges changes) {
    if (changes.empty()) return;
    if (changes.onlyMarketData()) {
        // Not restarted by the next cycle: quotes every 3 s would otherwise
        // put the write off for ever. A pending edit write takes them along.
        if (!editDelay_->pending() && !marketDelay_->pending()) marketDelay_->start(kMarketDataWriteDelayMs);
        return;
    }
    marketDelay_->stop();
    editDelay_->start(kStoreWriteDelayMs);  // restarts: a burst is written once, after its last change
}

Status StoreWriter::writeNow() {
    cancel();
    Status written = persistence_.write(toJson(state_()));
    if (written && written_) written_();
    return written;
}

void StoreWriter::cancel() {
    editDelay_->stop();
    marketDelay_->stop();
}

bool StoreWriter::pending() const { return editDelay_->pending() || marketDelay_->pending(); }

}  // namespace drovix::core
