#include "core/window_sync.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "host/event_names.h"

namespace drovix::core {
namespace {

// The process's syncs, for a restore to reach them all (GUI thread only).
std::vector<WindowSync*>& liveSyncs() {
    static std::vector<WindowSync*> syncs;
    return syncs;
}

}  // namespace

WindowSync::WindowSync(EventBus* bus, std::string sourceId) : bus_(bus), sourceId_(std::move(sourceId)) {
    liveSyncs().push_back(this);
}

WindowSync::~WindowSync() {
    auto& syncs = liveSyncs();
    syncs.erase(std::remove(syncs.begin(), syncs.end(), this), syncs.end());
    if (listener_ && bus_) bus_->unlisten(*listener_);
}

void WindowSync::adoptEverywhere(EventBus* bus, const Json& state) {
    if (!bus) return;
    static std::uint64_t restores = 0;
    const std::string marker = "restore-" + std::to_string(++restores);
    // A window adopting may open or close others: walk a copy, skip the gone.
    const std::vector<WindowSync*> syncs = liveSyncs();
    for (WindowSync* sync : syncs) {
        const auto& live = liveSyncs();
        if (std::find(live.begin(), live.end(), sync) == live.end()) continue;
        if (sync->bus_ != bus || !sync->adopt_) continue;
        sync->barrier_ = marker;
        sync->adopt_(state);
    }
    bus->emitToAll(events::kStateChanged, events::StateChanged{marker, nlohmann::json(state)});
}

void WindowSync::listen(std::function<void(const Json& state)> adopt) {
    if (!bus_ || listener_) return;
    adopt_ = std::move(adopt);
    listener_ = bus_->listen(events::kStateChanged, [this](const nlohmann::json& payload) {
        if (!payload.is_object() || !payload.contains("state")) return;
        const auto event = payload.get<events::StateChanged>();
        if (event.source == sourceId_) return;
        if (barrier_) {
            // Announced before the restore, or the restore's own (adopted already).
            if (event.source == *barrier_) barrier_.reset();
            return;
        }
        adopt_(Json(event.state));
    });
}

void WindowSync::announce(const Json& state) {
    if (bus_) bus_->emitToAll(events::kStateChanged, events::StateChanged{sourceId_, nlohmann::json(state)});
}

}  // namespace drovix::core
