// The Wayland backend of the global shortcut: the desktop portal's
// org.freedesktop.portal.GlobalShortcuts over the session bus. Each binding
// is a session of its own: the portal keeps a session's triggers once bound,
// so a new combination starts a new session and closes the old one.
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

#include "host/platform/global_shortcut.h"

namespace drovix {

// "CTRL+ALT+h": the trigger as the XDG shortcuts convention writes it.
QString portalTrigger(const Shortcut& shortcut);

class PortalGlobalShortcut final : public GlobalShortcut {
    Q_OBJECT
public:
    PortalGlobalShortcut(QDBusConnection bus, QObject* parent = nullptr);
    ~PortalGlobalShortcut() override;

    void bind(const std::optional<Shortcut>& shortcut) override;
    State state() const override { return state_; }
    std::string backendName() const override { return "桌面门户"; }

    static constexpr char kService[] = "org.freedesktop.portal.Desktop";
    static constexpr char kPath[] = "/org/freedesktop/portal/desktop";
    static constexpr char kInterface[] = "org.freedesktop.portal.GlobalShortcuts";
    static constexpr char kShortcutId[] = "boss-key";

private slots:
    void onCreateSessionResponse(uint response, const QVariantMap& results);
    void onBindResponse(uint response, const QVariantMap& results);
    void onActivated(const QDBusMessage& message);

private:
    // The request object a call will answer on, listened to before the call
    // is made so a quick answer is not missed.
    QString expectResponse(const QString& token, const char* slot);
    void forgetResponse();
    void closeSession();
    void setState(State state);
    void sendBind();

    QDBusConnection bus_;
    State state_ = State::Off;
    std::optional<Shortcut> wanted_;
    QString session_;
    QString pendingRequest_;
    const char* pendingSlot_ = nullptr;
    int serial_ = 0;
};

// None when the session bus has no portal offering GlobalShortcuts.
std::unique_ptr<GlobalShortcut> makePortalGlobalShortcut(QObject* parent = nullptr);

}  // namespace drovix
