#include "host/platform/autostart.h"

#include <cstdlib>

#include "host/commands/atomic_file.h"

namespace drovix::autostart {
namespace {

// An Exec value always quoted, with the four characters the desktop entry
// rules reserve inside quotes escaped, and the backslashes that escape them
// doubled once more for the string value itself.
std::string quotedExec(const std::string& program) {
    std::string quoted = "\"";
    for (const char c : program) {
        if (c == '"' || c == '`' || c == '$') {
            quoted += "\\\\";
        } else if (c == '\\') {
            quoted += "\\\\\\";
        } else if (c == '%') {
            quoted += '%';  // a literal percent is written twice
        }
        quoted += c;
    }
    return quoted + "\"";
}

}  // namespace

std::filesystem::path entryPath() {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    std::filesystem::path base;
    if (configHome && *configHome == '/') {
        base = configHome;
    } else {
        const char* home = std::getenv("HOME");
        base = std::filesystem::path(home ? home : "") / ".config";
    }
    return base / "autostart" / kEntryName;
}

std::string entryText(const std::filesystem::path& program) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=啵啵鲸\n"
           "Comment=登录桌面后自动显示宠物\n"
           "Exec=" + quotedExec(program.string()) + "\n"
           "Icon=cn.quillmoor.drovix\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

Status apply(bool enabled, const std::filesystem::path& entry, const std::filesystem::path& program) {
    if (enabled) return writeFileAtomically(entry, entryText(program));
    std::error_code ec;
    std::filesystem::remove(entry, ec);
    if (ec) return fail("无法移除自动启动项 " + entry.string() + "：" + ec.message());
    return success();
}

}  // namespace drovix::autostart
