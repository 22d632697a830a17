// Keeps one window's AppState in step with the others over the event bus: it
// announces the window's own states and hands on the states other windows
// announce. A window hears its own announcements too and drops them by its
// source id.
#pragma once

#include <QPointer>

#include <functional>
#include <optional>
#include <string>

#include "core/app_state.h"
#include "host/event_bus.h"

namespace drovix::core {

class WindowSync {
public:
    // Without a bus nothing is announced or heard.
    WindowSync(EventBus* bus, std::string sourceId);
    ~WindowSync();
    WindowSync(const WindowSync&) = delete;
    WindowSync& operator=(const WindowSync&) = delete;

    // From now on, each state another window announces goes to `adopt` (as
    // received; normalising it is the caller's).
    void listen(std::function<void(const Json& state)> adopt);
    void announce(const Json& state);

    // A restored backup: every listening window of `bus` adopts `state` at
    // once, and drops the states announced before it that the bus has not
    // delivered yet. Those were made from the data the restore replaced;
    // adopted after it, they would bring that data back.
    static void adoptEverywhere(EventBus* bus, const Json& state);

    const std::string& sourceId() const { return sourceId_; }

private:
    QPointer<EventBus> bus_;
    std::string sourceId_;
    std::optional<EventBus::ListenerId> listener_;
    std::function<void(const Json& state)> adopt_;
    std::optional<std::string> barrier_;  // the restore's own announcement, until it arrives
};

}  // namespace drovix::core
