// A desktop notification server for tests: answers, refuses or ignores
// Notify calls, keeps what was shown, and sends the activation signals the
// test asks for. Test code only.
#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <vector>

namespace drovix::pet::testing {

// A notification server on its own connection to the test's session bus, so
// every call and signal really crosses the bus.
class FakeNotificationServer : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    enum class Mode { Answer, Refuse, Silent };
    Mode mode = Mode::Answer;
    QStringList capabilities = {QStringLiteral("body"), QStringLiteral("actions")};

    struct Shown {
        QString app, summary, body;
        QStringList actions;
    };
    std::vector<Shown> shown;

public slots:
    QStringList GetCapabilities() { return capabilities; }

    uint Notify(const QString& app, uint /*replaces*/, const QString& /*icon*/, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& /*hints*/, int /*timeout*/) {
        if (mode == Mode::Refuse) {
            sendErrorReply(QDBusError::AccessDenied, QStringLiteral("notifications are off"));
            return 0;
        }
        if (mode == Mode::Silent) {
            setDelayedReply(true);  // and never answer
            return 0;
        }
        shown.push_back({app, summary, body, actions});
        return static_cast<uint>(shown.size()) + 100;
    }

    // Registers this object as the session's notification server on a
    // connection of its own; the caller unregisters and disconnects it.
    QDBusConnection registerOnSessionBus() {
        QDBusConnection server =
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-notification-server"));
        if (!server.isConnected() ||
            !server.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this,
                                   QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals) ||
            !server.registerService(QStringLiteral("org.freedesktop.Notifications")))
            return QDBusConnection(QString());
        return server;
    }

signals:
    void ActionInvoked(uint id, const QString& action_key);
    void NotificationClosed(uint id, uint reason);
};

}  // namespace drovix::pet::testing
