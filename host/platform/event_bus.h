// In-process event broadcast between the windows: every listener of an event
// name hears every emit of it, including the emitter's own. Delivery is queued
// on the bus's (GUI) thread, so emitting from inside a handler never recurses.
#pragma once

#include <QObject>

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace drovix {

class EventBus : public QObject {
    Q_OBJECT
public:
    using ListenerId = std::uint64_t;
    using Handler = std::function<void(const nlohmann::json& payload)>;

    explicit EventBus(QObject* parent = nullptr);

    ListenerId listen(const std::string& event, Handler handler);
    void unlisten(ListenerId id);

    // Thread-safe; handlers run later on the bus's thread.
    void emitToAll(const std::string& event, const nlohmann::json& payload);

signals:
    // After each delivery, for observers such as tests and the debug view.
    // Only the name: whoever wants the payload listens for the event itself.
    void eventDelivered(const QString& event);

private:
    void deliver(const std::string& event, const nlohmann::json& payload);

    struct Listener {
        std::string event;
        Handler handler;
    };
    std::map<ListenerId, Listener> listeners_;
    ListenerId nextId_ = 1;
};

}  // namespace drovix
