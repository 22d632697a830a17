// The portal path of the boss key against a fake portal on the test's
// session bus: it answers CreateSession and BindShortcuts the way the
// desktop portal does (a request object's Response signal) and sends
// Activated as if the user pressed the combination.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QMutex>
#include <QRasterWindow>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "host/platform/boss_key.h"
#include "host/platform/event_bus.h"
#include "host/platform/portal_global_shortcut.h"
#include "host/platform/window_hider.h"

struct BoundShortcut {
    QString id;
    QVariantMap properties;
};
Q_DECLARE_METATYPE(BoundShortcut)

QDBusArgument& operator<<(QDBusArgument& out, const BoundShortcut& entry) {
    out.beginStructure();
    out << entry.id << entry.properties;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, BoundShortcut& entry) {
    in.beginStructure();
    in >> entry.id >> entry.properties;
    in.endStructure();
    return in;
}

namespace drovix {
namespace {

// Serves org.freedesktop.portal.GlobalShortcuts from a thread of its own, so
// the backend under test may wait on it from the main thread.
class FakePortal : public QDBusVirtualObject {
public:
    explicit FakePortal(bool refuseBinding) : refuseBinding_(refuseBinding) {
        qDBusRegisterMetaType<BoundShortcut>();
        qDBusRegisterMetaType<QList<BoundShortcut>>();
    }

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        const QString member = message.member();
        if (member == QLatin1String("Get")) {
            connection.send(message.createReply(QVariant::fromValue(QDBusVariant(uint(1)))));
            return true;
        }
        const QString sender = QString(message.service()).remove(0, 1).replace(QLatin1Char('.'), QLatin1Char('_'));
        auto requestPath = [&](const QVariantMap& options) {
            return QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2")
                .arg(sender, options.value(QStringLiteral("handle_token")).toString());
        };
        auto respond = [&](const QString& path, uint code, const QVariantMap& results) {
            connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(path))));
            QDBusMessage response =
                QDBusMessage::createSignal(path, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
            response << code << results;
            connection.send(response);
        };
        if (member == QLatin1String("CreateSession")) {
            const auto options = qdbus_cast<QVariantMap>(message.arguments().value(0));
            const QString session = QStringLiteral("/org/freedesktop/portal/desktop/session/%1/%2")
                                        .arg(sender, options.value(QStringLiteral("session_handle_token")).toString());
            {
                QMutexLocker lock(&mutex_);
                session_ = session;
            }
            respond(requestPath(options), 0, {{QStringLiteral("session_handle"), session}});
            return true;
        }
        if (member == QLatin1String("BindShortcuts")) {
            // a(sa{sv}): read by hand, as the portal would.
            const QDBusArgument shortcuts = message.arguments().value(1).value<QDBusArgument>();
            QString id;
            QVariantMap properties;
            shortcuts.beginArray();
            while (!shortcuts.atEnd()) {
                shortcuts.beginStructure();
                shortcuts >> id >> properties;
                shortcuts.endStructure();
            }
            shortcuts.endArray();
            {
                QMutexLocker lock(&mutex_);
                trigger_ = properties.value(QStringLiteral("preferred_trigger")).toString();
                boundSession_ = message.arguments().value(0).value<QDBusObjectPath>().path();
            }
            const auto options = qdbus_cast<QVariantMap>(message.arguments().value(3));
            if (refuseBinding_) {
                respond(requestPath(options), 1, {});
            } else {
                // The bound list as the portal sends it: a(sa{sv}) with our id.
                const QList<BoundShortcut> bound = {
                    {id, {{QStringLiteral("trigger_description"), QStringLiteral("Ctrl+Alt+H")}}}};
                respond(requestPath(options), 0, {{QStringLiteral("shortcuts"), QVariant::fromValue(bound)}});
            }
            return true;
        }
        if (member == QLatin1String("Close")) {
            closes_++;
            connection.send(message.createReply());
            return true;
        }
        return false;
    }

    QString trigger() const {
        QMutexLocker lock(&mutex_);
        return trigger_;
    }
    QString boundSession() const {
        QMutexLocker lock(&mutex_);
        return boundSession_;
    }
    int closes() const { return closes_; }

private:
    bool refuseBinding_;
    mutable QMutex mutex_;
    QString session_;
    QString boundSession_;
    QString trigger_;
    std::atomic<int> closes_{0};
};

class PortalOnTheBus {
public:
    explicit PortalOnTheBus(bool refuseBinding = false) : portal_(std::make_unique<FakePortal>(refuseBinding)) {
        thread_.start();
        portal_->moveToThread(&thread_);
        QMetaObject::invokeMethod(
            portal_.get(),
            [this] {
                connection_ = std::make_unique<QDBusConnection>(
                    QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-portal")));
                connection_->registerVirtualObject(QStringLiteral("/org/freedesktop/portal/desktop"), portal_.get(),
                                                   QDBusConnection::SubPath);
                registered_ = connection_->registerService(QStringLiteral("org.freedesktop.portal.Desktop"));
            },
            Qt::BlockingQueuedConnection);
    }
    ~PortalOnTheBus() {
        QMetaObject::invokeMethod(
            portal_.get(),
            [this] {
                connection_->unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
                connection_->unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"),
                                              QDBusConnection::UnregisterTree);
                connection_.reset();
                QDBusConnection::disconnectFromBus(QStringLiteral("fake-portal"));
            },
            Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }

    bool registered() const { return registered_; }
    FakePortal& portal() { return *portal_; }

    // As the portal does when the user presses the bound trigger.
    void press(const QString& session) {
        QMetaObject::invokeMethod(
            portal_.get(),
            [this, session] {
                QDBusMessage activated =
                    QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/portal/desktop"),
                                               QStringLiteral("org.freedesktop.portal.GlobalShortcuts"),
                                               QStringLiteral("Activated"));
                activated << QVariant::fromValue(QDBusObjectPath(session)) << QStringLiteral("boss-key")
                          << qulonglong(0) << QVariantMap();
                connection_->send(activated);
            },
            Qt::BlockingQueuedConnection);
    }

private:
    QThread thread_;
    std::unique_ptr<FakePortal> portal_;
    std::unique_ptr<QDBusConnection> connection_;
    bool registered_ = false;
};

class Painted : public QRasterWindow {
    void paintEvent(QPaintEvent*) override {}
};

TEST(PortalShortcut, NoPortalOnTheBusMeansNoBackend) { EXPECT_EQ(makePortalGlobalShortcut(), nullptr); }

TEST(PortalShortcut, TriggerFollowsTheShortcutsConvention) {
    EXPECT_EQ(portalTrigger(*parseShortcut("Ctrl+Alt+H")), "CTRL+ALT+h");
    EXPECT_EQ(portalTrigger(*parseShortcut("Shift+Meta+PageDown")), "SHIFT+LOGO+Page_Down");
    EXPECT_EQ(portalTrigger(*parseShortcut("Ctrl+F9")), "CTRL+F9");
}

TEST(PortalShortcut, BindsThroughThePortalAndActivationTogglesTheWindows) {
    PortalOnTheBus bus;
    ASSERT_TRUE(bus.registered());
    auto backend = makePortalGlobalShortcut();
    ASSERT_NE(backend, nullptr);

    Painted window;
    window.setGeometry(200, 200, 160, 120);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    WindowHider hider;
    EventBus events;
    BossKey bossKey(events, std::move(backend), [&] { hider.toggle({&window}); });
    bossKey.setShortcut("Ctrl+Alt+H");
    EXPECT_EQ(bossKey.status().state, "pending");
    ASSERT_TRUE(QTest::qWaitFor([&] { return bossKey.status().state == std::string("active"); }));
    EXPECT_EQ(bossKey.status().text, "已生效：Ctrl+Alt+H");
    EXPECT_EQ(bus.portal().trigger(), "CTRL+ALT+h");

    bus.press(bus.portal().boundSession());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }));
    bus.press(bus.portal().boundSession());
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isVisible(); }));
    // An activation of another session (an older binding) is not ours.
    bus.press(QStringLiteral("/org/freedesktop/portal/desktop/session/other/x"));
    QTest::qWait(200);
    EXPECT_TRUE(window.isVisible());

    // A new combination closes the old session and binds anew.
    bossKey.setShortcut("Ctrl+Shift+F9");
    ASSERT_TRUE(QTest::qWaitFor([&] { return bus.portal().trigger() == QStringLiteral("CTRL+SHIFT+F9"); }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return bossKey.status().state == std::string("active"); }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return bus.portal().closes() == 1; }));
}

TEST(PortalShortcut, RefusedBindingIsReported) {
    PortalOnTheBus bus(true);
    ASSERT_TRUE(bus.registered());
    EventBus events;
    BossKey bossKey(events, makePortalGlobalShortcut(), [] {});
    bossKey.setShortcut("Ctrl+Alt+H");
    ASSERT_TRUE(QTest::qWaitFor([&] { return bossKey.status().state == std::string("failed"); }));
    EXPECT_EQ(bossKey.status().text, "桌面未接受这个快捷键，可在托盘菜单中隐藏全部窗口");
}

}  // namespace
}  // namespace drovix
