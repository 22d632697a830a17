#include "window_sync.h"

#include "event_names.h"

namespace drovix::core {

WindowSync::WindowSync(EventBus* bus, std::string sourceId) : bus_(bus), sourceId_(std::move(sourceId)) {}

WindowSync::~WindowSync() {
    if (listener_ && bus_) bus_->unlisten(*listener_);
}

void WindowSync::listen(std::function<void(const Json& state)> adopt) {
    if (!bus_ || listener_) return;
    listener_ = bus_->listen(events::kStateChanged, [this, adopt = std::move(adopt)](const nlohmann::json& payload) {
        if (!payload.is_object() || !payload.contains("state")) return;
        const auto event = payload.get<events::StateChanged>();
        if (event.source == sourceId_) return;
        adopt(Json(event.state));
    });
}

void WindowSync::announce(const Json& state) {
    if (bus_) bus_->emitToAll(events::kStateChanged, events::StateChanged{sourceId_, nlohmann::json(state)});
}

}  // namespace drovix::core
