// A key combination the program hears whichever program has the focus: the
// "老板键". Each desktop offers it its own way, so each way is a backend:
// a passive key grab on the X root window (X11, and XWayland windows), the
// desktop portal's GlobalShortcuts on a Wayland session, or none.
#pragma once

#include <QObject>

#include <memory>
#include <optional>
#include <string>

#include "host/commands/shortcut_text.h"

namespace drovix {

class GlobalShortcut : public QObject {
    Q_OBJECT
public:
    enum class State {
        Off,          // nothing bound
        Active,       // bound and heard
        Pending,      // asked for; the desktop has not answered yet
        Taken,        // another program holds the combination
        Unsupported,  // this session offers no way to bind it
        Failed,       // the desktop refused for another reason
    };

    using QObject::QObject;

    // Binds `shortcut` in place of the one before; none unbinds. The state
    // is known on return, except Pending, which stateChanged ends.
    virtual void bind(const std::optional<Shortcut>& shortcut) = 0;
    virtual State state() const = 0;
    // The backend's word for the settings row ("X11", "桌面门户").
    virtual std::string backendName() const = 0;

signals:
    void activated();
    void stateChanged();
};

// The backend this session offers: X11 when Qt runs on xcb, else the portal
// when the session bus has one offering GlobalShortcuts, else one that only
// ever says Unsupported.
std::unique_ptr<GlobalShortcut> makeGlobalShortcut(QObject* parent = nullptr);

std::unique_ptr<GlobalShortcut> makeX11GlobalShortcut(QObject* parent = nullptr);
std::unique_ptr<GlobalShortcut> makeUnsupportedGlobalShortcut(QObject* parent = nullptr);

// What the settings row says about a state ("已生效：Ctrl+Alt+H", …) and its
// short name on the event bus ("active", …).
std::string globalShortcutStatusText(GlobalShortcut::State state, const std::string& shortcutText);
std::string globalShortcutStateName(GlobalShortcut::State state);

}  // namespace drovix
