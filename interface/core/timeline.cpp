#include "core/timeline.h"

#include <QTimer>

#include <algorithm>
#include <limits>

namespace drovix::core {
namespace {

class QtDelay : public Delay {
public:
    explicit QtDelay(std::function<void()> action) {
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, [action = std::move(action)] { action(); });
    }
    void start(int ms) override { timer_.start(ms); }
    void stop() override { timer_.stop(); }
    bool pending() const override { return timer_.isActive(); }

private:
    QTimer timer_;
};

class SystemTimeline : public Timeline {
public:
    EpochMs now() const override { return nowEpochMs(); }
    std::unique_ptr<Delay> makeDelay(std::function<void()> action) override {
        return std::make_unique<QtDelay>(std::move(action));
    }
};

}  // namespace

Timeline& Timeline::system() {
    static SystemTimeline timeline;
    return timeline;
}

class ManualTimeline::ManualDelay : public Delay {
public:
    ManualDelay(ManualTimeline* timeline, std::function<void()> action)
        : timeline_(timeline), action_(std::move(action)) {}
    ~ManualDelay() override {
        if (timeline_) timeline_->delays_.erase(this);
    }
    void start(int ms) override {
        if (timeline_) timeline_->delays_[this] = timeline_->now_ + ms;
    }
    void stop() override {
        if (timeline_) timeline_->delays_[this].reset();
    }
    bool pending() const override {
        if (!timeline_) return false;
        const auto it = timeline_->delays_.find(const_cast<ManualDelay*>(this));
        return it != timeline_->delays_.end() && it->second.has_value();
    }
    void fire() { action_(); }
    void detach() { timeline_ = nullptr; }

private:
    ManualTimeline* timeline_;
    std::function<void()> action_;
};

ManualTimeline::~ManualTimeline() {
    for (auto& [delay, at] : delays_) delay->detach();
}

std::unique_ptr<Delay> ManualTimeline::makeDelay(std::function<void()> action) {
    auto delay = std::make_unique<ManualDelay>(this, std::move(action));
    delays_[delay.get()] = std::nullopt;
    return delay;
}

void ManualTimeline::advance(EpochMs ms) {
    const EpochMs end = now_ + ms;
    for (;;) {
        ManualDelay* next = nullptr;
        EpochMs nextAt = std::numeric_limits<EpochMs>::max();
        for (const auto& [delay, at] : delays_) {
            if (at && *at <= end && *at < nextAt) {
                next = delay;
                nextAt = *at;
            }
        }
        if (!next) break;
        delays_[next].reset();
        now_ = std::max(now_, nextAt);
        next->fire();  // may start, stop or destroy delays
    }
    now_ = end;
}

}  // namespace drovix::core
