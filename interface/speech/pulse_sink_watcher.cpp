#include "speech/pulse_sink_watcher.h"

#include <QLoggingCategory>
#include <QMetaObject>

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/subscribe.h>
#include <pulse/thread-mainloop.h>
#include <pulse/version.h>

#include <utility>

Q_LOGGING_CATEGORY(lcPulse, "drovix.speech.pulse", QtWarningMsg)

namespace drovix::speech {
namespace {

// Move-only owners of the libpulse handles. The context's owner disconnects
// before dropping its reference; it must run with the main loop locked.
struct MainloopFree {
    void operator()(pa_threaded_mainloop* loop) const {
        pa_threaded_mainloop_stop(loop);
        pa_threaded_mainloop_free(loop);
    }
};
struct ContextRelease {
    void operator()(pa_context* context) const {
        pa_context_set_state_callback(context, nullptr, nullptr);
        pa_context_set_subscribe_callback(context, nullptr, nullptr);
        pa_context_disconnect(context);
        pa_context_unref(context);
    }
};
struct OperationRelease {
    void operator()(pa_operation* operation) const { pa_operation_unref(operation); }
};
using MainloopOwner = std::unique_ptr<pa_threaded_mainloop, MainloopFree>;
using ContextOwner = std::unique_ptr<pa_context, ContextRelease>;
using OperationOwner = std::unique_ptr<pa_operation, OperationRelease>;

// Holds the main loop's lock for a scope, from a thread other than the loop's.
class LoopLock {
public:
    explicit LoopLock(pa_threaded_mainloop* loop) : loop_(loop) { pa_threaded_mainloop_lock(loop_); }
    ~LoopLock() { pa_threaded_mainloop_unlock(loop_); }
    LoopLock(const LoopLock&) = delete;
    LoopLock& operator=(const LoopLock&) = delete;

private:
    pa_threaded_mainloop* loop_;
};

std::string textOr(const char* text) { return text ? text : ""; }

}  // namespace

// Everything below the lock of `loop`; the callbacks run on the loop's thread.
struct PulseSinkWatcher::Connection {
    PulseSinkWatcher* owner;
    MainloopOwner loop;
    ContextOwner context;

    explicit Connection(PulseSinkWatcher* watcher) : owner(watcher) {}

    ~Connection() {
        if (!loop) return;
        {
            LoopLock lock(loop.get());
            context.reset();
        }
        loop.reset();  // stops and joins the loop's thread first
    }

    bool start() {
        loop.reset(pa_threaded_mainloop_new());
        if (!loop) return false;
        pa_context* raw = pa_context_new(pa_threaded_mainloop_get_api(loop.get()), "Tazzle");
        if (!raw) return false;
        context.reset(raw);
        pa_context_set_state_callback(raw, &Connection::onState, this);
        pa_context_set_subscribe_callback(raw, &Connection::onEvent, this);
        // Never start a sound server of our own: no server means no sink.
        if (pa_context_connect(raw, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) return false;
        return pa_threaded_mainloop_start(loop.get()) >= 0;
    }

    // From the loop's thread: hand the answer to the owner's thread.
    void post(std::optional<SinkInfo> sink) {
        PulseSinkWatcher* watcher = owner;
        QMetaObject::invokeMethod(watcher, [watcher, sink = std::move(sink)] { watcher->deliver(sink); },
                                  Qt::QueuedConnection);
    }
    void postLost() {
        PulseSinkWatcher* watcher = owner;
        QMetaObject::invokeMethod(watcher, [watcher] { watcher->lost(); }, Qt::QueuedConnection);
    }

    void query(pa_context* c) { OperationOwner(pa_context_get_server_info(c, &Connection::onServer, this)); }

    static void onState(pa_context* c, void* self) {
        auto* connection = static_cast<Connection*>(self);
        switch (pa_context_get_state(c)) {
        case PA_CONTEXT_READY:
            OperationOwner(pa_context_subscribe(
                    c, static_cast<pa_subscription_mask_t>(PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SERVER),
                    nullptr, nullptr));
            connection->query(c);
            break;
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            connection->postLost();
            break;
        default:
            break;
        }
    }

    static void onEvent(pa_context* c, pa_subscription_event_type_t type, uint32_t, void* self) {
        const auto facility = type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
        if (facility == PA_SUBSCRIPTION_EVENT_SINK || facility == PA_SUBSCRIPTION_EVENT_SERVER)
            static_cast<Connection*>(self)->query(c);
    }

    static void onServer(pa_context* c, const pa_server_info* info, void* self) {
        auto* connection = static_cast<Connection*>(self);
        if (!info || !info->default_sink_name) {
            connection->post(std::nullopt);
            return;
        }
        OperationOwner(pa_context_get_sink_info_by_name(c, info->default_sink_name, &Connection::onSink, self));
    }

    static void onSink(pa_context*, const pa_sink_info* info, int eol, void* self) {
        auto* connection = static_cast<Connection*>(self);
        if (eol < 0) {  // the default sink went away between the two questions
            connection->post(std::nullopt);
            return;
        }
        if (eol > 0 || !info) return;
        SinkInfo sink;
        sink.name = textOr(info->name);
        sink.description = textOr(info->description);
        if (const pa_sink_port_info* port = info->active_port) {
            sink.portName = textOr(port->name);
            sink.portDescription = textOr(port->description);
#if PA_CHECK_VERSION(14, 0, 0)
            sink.portIsHeadphones = port->type == PA_DEVICE_PORT_TYPE_HEADPHONES ||
                                    port->type == PA_DEVICE_PORT_TYPE_HEADSET;
#endif
        }
        sink.formFactor = textOr(pa_proplist_gets(info->proplist, PA_PROP_DEVICE_FORM_FACTOR));
        connection->post(std::move(sink));
    }
};

PulseSinkWatcher::PulseSinkWatcher(int timeoutMs, int retryMs, QObject* parent)
    : QObject(parent), retryMs_(retryMs) {
    timeout_.setSingleShot(true);
    retry_.setSingleShot(true);
    connect(&timeout_, &QTimer::timeout, this, [this] {
        if (settled_) return;
        qCInfo(lcPulse) << "no answer from a sound server";
        settled_ = true;
        emit changed();
    });
    connect(&retry_, &QTimer::timeout, this, &PulseSinkWatcher::connectToServer);
    timeout_.start(timeoutMs);
    connectToServer();
}

PulseSinkWatcher::~PulseSinkWatcher() = default;

void PulseSinkWatcher::connectToServer() {
    connection_.reset();
    auto connection = std::make_unique<Connection>(this);
    if (!connection->start()) {
        connection.reset();
        // Answered later like any other, so a new watcher's signal reaches
        // whoever connects right after making it.
        QMetaObject::invokeMethod(this, &PulseSinkWatcher::lost, Qt::QueuedConnection);
        return;
    }
    connection_ = std::move(connection);
}

void PulseSinkWatcher::deliver(std::optional<SinkInfo> sink) {
    const bool wasSettled = std::exchange(settled_, true);
    timeout_.stop();
    const bool same = sink == sink_;
    sink_ = std::move(sink);
    if (!same || !wasSettled) emit changed();
}

void PulseSinkWatcher::lost() {
    // Called on this thread only; the connection is dropped later, never from
    // inside one of its own callbacks.
    deliver(std::nullopt);
    if (!retry_.isActive()) retry_.start(retryMs_);
}

}  // namespace drovix::speech
