/*
 * Picks the backend for the global shortcut and words its state for people and for the event bus.
 * The X11 and portal factories return null when their way is not available, so the choice falls
 * through to a last backend that can be built in any session, and callers get an object in each
 * case.
 */
#include "host/platform/global_shortcut.h"

#include <QGuiApplication>

#include "host/platform/portal_global_shortcut.h"

namespace drovix {
namespace {

// Binds nothing and so does not emit activated; it just tells a wanted shortcut from none.
class UnsupportedGlobalShortcut final : public GlobalShortcut {
public:
    using GlobalShortcut::GlobalShortcut;
    void bind(const std::optional<Shortcut>& shortcut) override {
        const State next = shortcut ? State::Unsupported : State::Off;
        // Changing one shortcut for another stays Unsupported, so listeners get no repeated
        // signal.
        if (next == state_) return;
        state_ = next;
        emit stateChanged();
    }
    State state() const override { return state_; }
    std::string backendName() const override { return {}; }

private:
    State state_ = State::Off;
};

}  // namespace

std::unique_ptr<GlobalShortcut> makeUnsupportedGlobalShortcut(QObject* parent) {
    return std::make_unique<UnsupportedGlobalShortcut>(parent);
}

std::unique_ptr<GlobalShortcut> makeGlobalShortcut(QObject* parent) {
    // The X11 grab works on Qt's own xcb connection, so it is tried just on that platform. If its
    // factory returns null there, the portal is still asked.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        if (auto x11 = makeX11GlobalShortcut(parent)) return x11;
    }
    if (auto portal = makePortalGlobalShortcut(parent)) return portal;
    return makeUnsupportedGlobalShortcut(parent);
}

// shortcutText is used for Active and Taken alone; the other states ignore it.
std::string globalShortcutStatusText(GlobalShortcut::State state, const std::string& shortcutText) {
    switch (state) {
        case GlobalShortcut::State::Off: return "未开启";
        case GlobalShortcut::State::Active: return "已生效：" + shortcutText;
        case GlobalShortcut::State::Pending: return "等待桌面确认快捷键…";
        case GlobalShortcut::State::Taken: return shortcutText + " 已被其他程序占用，请换一个";
        case GlobalShortcut::State::Unsupported:
            return "当前桌面不支持全局快捷键，可在托盘菜单中隐藏全部窗口";
        case GlobalShortcut::State::Failed: return "桌面未接受这个快捷键，可在托盘菜单中隐藏全部窗口";
    }
    return {};
}

std::string globalShortcutStateName(GlobalShortcut::State state) {
    switch (state) {
        case GlobalShortcut::State::Off: return "off";
        case GlobalShortcut::State::Active: return "active";
        case GlobalShortcut::State::Pending: return "pending";
        case GlobalShortcut::State::Taken: return "taken";
        case GlobalShortcut::State::Unsupported: return "unsupported";
        case GlobalShortcut::State::Failed: return "failed";
    }
    return {};
}

}  // namespace drovix
