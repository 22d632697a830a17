// The events between windows (the state is not one of them: every window
// reads the one store): their names and, for those C++ sends or reads,
// their payloads as typed records. Reading is lenient (a missing or mistyped
// member reads as absent) because QML and other windows send plain JSON.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace drovix::events {

// {action, token}: the debug window plays an action on the pet (null ends it).
inline constexpr char kDebugAction[] = "drovix-debug-action";
// No payload: the tray or another window asks the pet window to end the program.
inline constexpr char kExitRequested[] = "drovix-exit-requested";
// {mode}: the pet window shows the compact popover in "positions" or "news".
inline constexpr char kCompactPopoverMode[] = "drovix-compact-popover-mode";
// {hovering}: the compact popover tells the pet window the pointer entered or left it.
inline constexpr char kCompactPopoverHover[] = "drovix-compact-popover-hover";
// {hideAmounts, quietMode, bossKeyShortcut}: the pet window tells the shell
// (tray, global shortcut) the preferences it acts on, once hydrated and after
// each change of them.
inline constexpr char kShellPreferences[] = "drovix-shell-preferences";
// {key}: the tray flips a switch among the preferences ("hideAmounts", …);
// the pet window applies it to the state.
inline constexpr char kTogglePreference[] = "drovix-toggle-preference";
// {state, text}: where the "老板键" stands ("off", "active", "taken",
// "pending", "unsupported") and what the settings row says about it.
inline constexpr char kBossKeyStatus[] = "drovix-boss-key-status";
// No payload: a window asks the shell to say kBossKeyStatus again.
inline constexpr char kBossKeyStatusWanted[] = "drovix-boss-key-status-wanted";
// No payload: the settings window asks the shell to grab the stored shortcut
// again (the user recorded it anew after another program held it).
inline constexpr char kBossKeyRetry[] = "drovix-boss-key-retry";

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

struct ShellPreferences {
    bool hideAmounts = false;
    bool quietMode = false;
    std::string bossKeyShortcut;
    bool operator==(const ShellPreferences&) const = default;
};

struct BossKeyStatus {
    std::string state;
    std::string text;
};

void to_json(nlohmann::json& out, const ShellPreferences& event);
void from_json(const nlohmann::json& in, ShellPreferences& event);
void to_json(nlohmann::json& out, const BossKeyStatus& event);
void from_json(const nlohmann::json& in, BossKeyStatus& event);
void to_json(nlohmann::json& out, const DebugAction& event);
void from_json(const nlohmann::json& in, DebugAction& event);
void to_json(nlohmann::json& out, const CompactPopoverMode& event);
void from_json(const nlohmann::json& in, CompactPopoverMode& event);
void to_json(nlohmann::json& out, const CompactPopoverHover& event);
void from_json(const nlohmann::json& in, CompactPopoverHover& event);

}  // namespace drovix::events
