/*
 * Turns the event records into payload JSON and back; nlohmann::json finds these functions by
 * argument-dependent lookup, so they must stay in the records' namespace. Each from_json resets
 * the record first, so a reused one keeps nothing from an earlier payload, and then takes just the
 * members whose JSON type fits. A payload that is not an object leaves the defaults.
 */
#include "host/platform/event_names.h"

namespace drovix::events {

void to_json(nlohmann::json& out, const DebugAction& event) {
    // A missing action is written as an explicit null, while a missing token is left out. Null
    // fails is_string on reading, so it comes back as no action.
    out = {{"action", event.action ? nlohmann::json(*event.action) : nlohmann::json(nullptr)}};
    if (event.token) out["token"] = *event.token;
}

void from_json(const nlohmann::json& in, DebugAction& event) {
    event = {};
    if (!in.is_object()) return;
    if (auto it = in.find("action"); it != in.end() && it->is_string()) event.action = it->get<std::string>();
    // is_number accepts integers as well as fractions, so a token sent as 3 reads as 3.0.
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

namespace {
// A missing member, a null and a number all give the empty string, so callers cannot tell them
// apart.
std::string textMember(const nlohmann::json& in, const char* name) {
    const auto it = in.find(name);
    return it != in.end() && it->is_string() ? it->get<std::string>() : std::string();
}
// Just a JSON true counts: 1 and "true" both read as false.
bool flagMember(const nlohmann::json& in, const char* name) {
    const auto it = in.find(name);
    return it != in.end() && it->is_boolean() && it->get<bool>();
}
}  // namespace

void to_json(nlohmann::json& out, const ShellPreferences& event) {
    out = {{"hideAmounts", event.hideAmounts},
           {"quietMode", event.quietMode},
           {"bossKeyShortcut", event.bossKeyShortcut}};
}

void from_json(const nlohmann::json& in, ShellPreferences& event) {
    event = {};
    if (!in.is_object()) return;
    event.hideAmounts = flagMember(in, "hideAmounts");
    event.quietMode = flagMember(in, "quietMode");
    event.bossKeyShortcut = textMember(in, "bossKeyShortcut");
}

void to_json(nlohmann::json& out, const BossKeyStatus& event) { out = {{"state", event.state}, {"text", event.text}}; }

void from_json(const nlohmann::json& in, BossKeyStatus& event) {
    event = {};
    if (!in.is_object()) return;
    event.state = textMember(in, "state");
    event.text = textMember(in, "text");
}

}  // namespace drovix::events
