#include "event_names.h"

namespace drovix::events {

void to_json(nlohmann::json& out, const StateChanged& event) {
    out = {{"source", event.source}, {"state", event.state}};
}

void from_json(const nlohmann::json& in, StateChanged& event) {
    event = {};
    if (!in.is_object()) return;
    if (auto it = in.find("source"); it != in.end() && it->is_string()) event.source = it->get<std::string>();
    if (auto it = in.find("state"); it != in.end()) event.state = *it;
}

void to_json(nlohmann::json& out, const DebugAction& event) {
    out = {{"action", event.action ? nlohmann::json(*event.action) : nlohmann::json(nullptr)}};
    if (event.token) out["token"] = *event.token;
}

void from_json(const nlohmann::json& in, DebugAction& event) {
    event = {};
    if (!in.is_object()) return;
    if (auto it = in.find("action"); it != in.end() && it->is_string()) event.action = it->get<std::string>();
    if (auto it = in.find("token"); it != in.end() && it->is_number()) event.token = it->get<double>();
}

void to_json(nlohmann::json& out, const CompactPopoverMode& event) { out = {{"mode", event.mode}}; }

void from_json(const nlohmann::json& in, CompactPopoverMode& event) {
    event = {};
    if (!in.is_object()) return;
    if (auto it = in.find("mode"); it != in.end() && it->is_string()) event.mode = it->get<std::string>();
}

void to_json(nlohmann::json& out, const CompactPopoverHover& event) { out = {{"hovering", event.hovering}}; }

void from_json(const nlohmann::json& in, CompactPopoverHover& event) {
    event = {};
    if (!in.is_object()) return;
    if (auto it = in.find("hovering"); it != in.end() && it->is_boolean()) event.hovering = it->get<bool>();
}

}  // namespace drovix::events
