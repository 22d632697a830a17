/*
 * Chooses the Qt platform from the environment and the command line, then applies the choice to
 * the process. The decision takes its variables through a reader function and changes nothing
 * itself; applyDisplayPlatform supplies getenv and carries out the result.
 */
#include "host/platform/display_session.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace drovix {
namespace {

// A variable set to an empty string counts as absent.
bool present(const EnvironmentReader& environment, const char* name) {
    const auto value = environment(name);
    return value && !value->empty();
}

}  // namespace

DisplayChoice chooseDisplayPlatform(const EnvironmentReader& environment, bool platformArgumentGiven) {
    if (platformArgumentGiven || present(environment, "QT_QPA_PLATFORM")) return {};
    const auto sessionType = environment("XDG_SESSION_TYPE");
    const bool wayland = present(environment, "WAYLAND_DISPLAY") || (sessionType && *sessionType == "wayland");
    if (!wayland) return {};
    if (present(environment, "DISPLAY")) return {std::string("xcb"), {}};
    return {std::nullopt, kNoPlacementNotice};
}

void applyDisplayPlatform(int argc, char** argv) {
    bool platformArgument = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0 ||
            std::strncmp(argv[i], "-platform=", 10) == 0)
            platformArgument = true;
    }
    const auto choice = chooseDisplayPlatform(
        [](const char* name) -> std::optional<std::string> {
            const char* value = std::getenv(name);
            return value ? std::optional<std::string>(value) : std::nullopt;
        },
        platformArgument);
    // The final 1 overwrites: a QT_QPA_PLATFORM that exists but is empty counts as no choice, and
    // would otherwise stay empty.
    if (choice.platform) ::setenv("QT_QPA_PLATFORM", choice.platform->c_str(), 1);
    if (!choice.notice.empty()) std::fputs(choice.notice.c_str(), stderr);
}

}  // namespace drovix
