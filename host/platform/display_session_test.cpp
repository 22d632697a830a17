/*
 * Runs the platform choice over a table of made-up environments, each row giving the expected
 * platform and whether a notice is due. The variables come from a map, so the session the tests
 * run in has no influence.
 */
#include <gtest/gtest.h>

#include <map>

#include "host/platform/display_session.h"

namespace drovix {
namespace {

struct Case {
    const char* name;
    std::map<std::string, std::string> environment;
    bool platformArgument;
    std::optional<std::string> platform;
    // Whether some notice is expected; its wording is not compared.
    bool notice;
};

TEST(DisplayPlatform, WaylandGoesThroughXWaylandAndTheUsersChoiceStands) {
    const Case cases[] = {
        {"X11 session", {{"DISPLAY", ":0"}, {"XDG_SESSION_TYPE", "x11"}}, false, std::nullopt, false},
        {"Wayland with XWayland", {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}}, false, "xcb", false},
        {"session type only", {{"XDG_SESSION_TYPE", "wayland"}, {"DISPLAY", ":1"}}, false, "xcb", false},
        {"Wayland only", {{"WAYLAND_DISPLAY", "wayland-0"}}, false, std::nullopt, true},
        {"empty DISPLAY", {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ""}}, false, std::nullopt, true},
        {"user's QT_QPA_PLATFORM", {{"WAYLAND_DISPLAY", "wayland-0"}, {"QT_QPA_PLATFORM", "wayland"}}, false,
         std::nullopt, false},
        {"user's -platform", {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}}, true, std::nullopt, false},
        {"no display at all", {}, false, std::nullopt, false},
    };
    for (const auto& c : cases) {
        // Called directly rather than through applyDisplayPlatform, so no row alters the process
        // environment for the next.
        const auto choice = chooseDisplayPlatform(
            [&](const char* name) -> std::optional<std::string> {
                const auto it = c.environment.find(name);
                // A missing name gives nullopt, while an entry holding "" gives an empty string,
                // which the "empty DISPLAY" row needs.
                return it == c.environment.end() ? std::nullopt : std::optional<std::string>(it->second);
            },
            c.platformArgument);
        EXPECT_EQ(choice.platform, c.platform) << c.name;
        EXPECT_EQ(!choice.notice.empty(), c.notice) << c.name;
    }
}

}  // namespace
}  // namespace drovix
