// Which Qt platform the windows use. On a Wayland session a client may neither
// place its own windows nor keep them on top, so the pet could not sit in its
// corner; when the session also offers an X server (XWayland, which GNOME and
// KDE start) the windows go through it instead. A platform the user chose
// (QT_QPA_PLATFORM or -platform) is always kept.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace drovix {

struct DisplayChoice {
    std::optional<std::string> platform;  // the Qt platform to set, when one is chosen here
    std::string notice;                   // said once on standard error, when not empty
};

using EnvironmentReader = std::function<std::optional<std::string>(const char* name)>;

DisplayChoice chooseDisplayPlatform(const EnvironmentReader& environment, bool platformArgumentGiven);

// Before the application object exists: reads the environment and the
// arguments, sets QT_QPA_PLATFORM when a platform is chosen, prints the notice.
void applyDisplayPlatform(int argc, char** argv);

inline constexpr const char* kNoPlacementNotice =
    "啵啵鲸：当前是 Wayland 会话且没有 X 服务器（XWayland），窗口管理器不允许程序自行摆放或置顶窗口，"
    "宠物的位置和层级将由窗口管理器决定。安装并启用 XWayland 后，宠物会回到屏幕右下角并保持置顶。\n";

}  // namespace drovix
