// What the pet window's background loops share: one context through which a
// loop reads and updates the window's state, calls the host, tells time and
// hears other windows, and the hooks the window calls on every loop alike.
// A new loop is a class of its own over this context; the window adds it to
// its list of loops and changes nothing else.
#pragma once

#include <QObject>

#include <functional>
#include <string>

#include "state/app_state.h"
#include "core/timeline.h"
#include "host/commands/result.h"
#include "viewkit/host_calls.h"

namespace drovix {
class EventBus;
}

namespace drovix::pet {

// How a loop reaches its window's state provider.
struct StateAccess {
    std::function<const core::AppState&()> latest;
    std::function<bool()> hydrated;
    std::function<void(std::function<core::AppState(core::AppState)>)> update;
};

// The host as the interface layer calls it: one typed call per service
// (viewkit/host_calls.h).
using HostCalls = panels::HostCalls;

struct LoopContext {
    StateAccess state;
    HostCalls calls;  // every call empty outside the host shell: loops then do nothing
    core::Timeline* timeline = &core::Timeline::system();
    EventBus* bus = nullptr;  // none outside the host shell

    core::EpochMs now() const { return timeline->now(); }
};

class WindowLoop : public QObject {
    Q_OBJECT
public:
    explicit WindowLoop(LoopContext context, QObject* parent = nullptr)
        : QObject(parent), context_(std::move(context)) {}

    // When the window's view starts, and when it goes.
    virtual void start() {}
    virtual void stop() {}
    // Once the provider has read the stored record.
    virtual void onHydrated() {}
    // After every change of the window's state, own or adopted.
    virtual void onStateChanged() {}

protected:
    const LoopContext& context() const { return context_; }

private:
    LoopContext context_;
};

}  // namespace drovix::pet
