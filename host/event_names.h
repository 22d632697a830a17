// The events between windows: their names and, for those C++ sends or reads,
// their payloads as typed records. Reading is lenient (a missing or mistyped
// member reads as absent) because QML and other windows send plain JSON.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace drovix::events {

// {source, state}: a window's whole AppState, announced after each own change.
inline constexpr char kStateChanged[] = "drovix-state-changed";
// {action, token}: the debug window plays an action on the pet (null ends it).
inline constexpr char kDebugAction[] = "drovix-debug-action";
// No payload: the tray or another window asks the pet window to end the program.
inline constexpr char kExitRequested[] = "drovix-exit-requested";
// {mode}: the pet window shows the compact popover in "positions" or "news".
inline constexpr char kCompactPopoverMode[] = "drovix-compact-popover-mode";
// {hovering}: the compact popover tells the pet window the pointer entered or left it.
inline constexpr char kCompactPopoverHover[] = "drovix-compact-popover-hover";

struct StateChanged {
    std::string source;
    nlohmann::json state;  // the stored form of the AppState
};

struct DebugAction {
    std::optional<std::string> action;  // none: back to the pet's own actions
    std::optional<double> token;        // restarts the same action when it changes
};

struct CompactPopoverMode {
    std::string mode;  // empty when the payload had none
};

struct CompactPopoverHover {
    bool hovering = false;
};

void to_json(nlohmann::json& out, const StateChanged& event);
void from_json(const nlohmann::json& in, StateChanged& event);
void to_json(nlohmann::json& out, const DebugAction& event);
void from_json(const nlohmann::json& in, DebugAction& event);
void to_json(nlohmann::json& out, const CompactPopoverMode& event);
void from_json(const nlohmann::json& in, CompactPopoverMode& event);
void to_json(nlohmann::json& out, const CompactPopoverHover& event);
void from_json(const nlohmann::json& in, CompactPopoverHover& event);

}  // namespace drovix::events
