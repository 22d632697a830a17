// Time as the interface's loops and rules see it: the current instant and
// restartable one-shot delays. Windows run on the system timeline; tests run
// the same code on a manual one and move time forward themselves, so a rule
// such as "written 180 ms after the last change" is checked exactly, however
// busy the machine is.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "state/market_calendar.h"

namespace drovix::core {

// A one-shot delay that calls its action when it runs out. Starting it again
// while it runs restarts it.
class Delay {
public:
    virtual ~Delay() = default;
    virtual void start(int ms) = 0;
    virtual void stop() = 0;
    virtual bool pending() const = 0;
};

class Timeline {
public:
    virtual ~Timeline() = default;
    virtual EpochMs now() const = 0;
    // The action runs on the caller's (GUI) thread; the delay owns nothing
    // else and may outlive its owner only by being destroyed with it.
    virtual std::unique_ptr<Delay> makeDelay(std::function<void()> action) = 0;

    // Wall clock and QTimer.
    static Timeline& system();
};

// Time that moves only when told. advance() fires every delay that runs out
// on the way, in the order their instants come, with now() set to each.
class ManualTimeline : public Timeline {
public:
    explicit ManualTimeline(EpochMs start = 0) : now_(start) {}
    ~ManualTimeline() override;

    EpochMs now() const override { return now_; }
    std::unique_ptr<Delay> makeDelay(std::function<void()> action) override;

    void advance(EpochMs ms);
    void set(EpochMs instant) { now_ = instant; }

private:
    class ManualDelay;
    // Every delay made here and when it runs out (none while stopped).
    std::map<ManualDelay*, std::optional<EpochMs>> delays_;
    EpochMs now_;
};

}  // namespace drovix::core
