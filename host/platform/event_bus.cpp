#include "host/platform/event_bus.h"

#include <QMetaObject>

#include <vector>

namespace drovix {

EventBus::EventBus(QObject* parent) : QObject(parent) {}

EventBus::ListenerId EventBus::listen(const std::string& event, Handler handler) {
    const ListenerId id = nextId_++;
    listeners_.emplace(id, Listener{event, std::move(handler)});
    return id;
}

void EventBus::unlisten(ListenerId id) { listeners_.erase(id); }

void EventBus::emitToAll(const std::string& event, const nlohmann::json& payload) {
    QMetaObject::invokeMethod(
        this, [this, event, payload] { deliver(event, payload); }, Qt::QueuedConnection);
}

void EventBus::deliver(const std::string& event, const nlohmann::json& payload) {
    // Handlers may listen or unlisten while we deliver: take the ids first and
    // skip any that are gone by the time their turn comes.
    std::vector<ListenerId> ids;
    for (const auto& [id, listener] : listeners_)
        if (listener.event == event) ids.push_back(id);
    for (const ListenerId id : ids) {
        const auto it = listeners_.find(id);
        if (it == listeners_.end()) continue;
        const Handler handler = it->second.handler;  // copy: the handler may unlisten itself
        handler(payload);
    }
    emit eventDelivered(QString::fromStdString(event));
}

}  // namespace drovix
