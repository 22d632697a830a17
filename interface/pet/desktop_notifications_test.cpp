#include "pet/desktop_notifications.h"
#include "pet/fake_notification_server.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <optional>

namespace drovix::pet {
namespace {

using testing::FakeNotificationServer;

bool waitFor(const std::function<bool()>& condition, int ms = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

class DesktopNotificationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!QDBusConnection::sessionBus().isConnected()) GTEST_SKIP() << "no session bus (run under test-session.sh)";
        notifications.emplace();
        notifications->setReplyTimeout(1000);
        notifications->setLinkOpener([this](const QUrl& url) { opened.push_back(url); });
    }
    void TearDown() override {
        if (serverUp) {
            server.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
            QDBusConnection::disconnectFromBus(server.name());
        }
    }

    void startServer() {
        server = fake.registerOnSessionBus();
        ASSERT_TRUE(server.isConnected());
        serverUp = true;
    }

    // Notifies and waits for the answer; nothing when none came.
    std::optional<bool> notify(const DesktopNotice& notice, int waitMs = 5000) {
        std::optional<bool> result;
        notifications->notify(notice, [&](bool shown) { result = shown; });
        EXPECT_FALSE(result.has_value()) << "answered before the bus could";
        waitFor([&] { return result.has_value(); }, waitMs);
        return result;
    }

    // Lets the server's signals cross the bus.
    static void settle() {
        waitFor([] { return false; }, 200);
    }

    FakeNotificationServer fake;
    QDBusConnection server{QString()};
    bool serverUp = false;
    std::optional<DesktopNotifications> notifications;
    std::vector<QUrl> opened;
};

TEST_F(DesktopNotificationsTest, ANewsNoticeOpensItsWebLinkWhenActivated) {
    startServer();
    fake.capabilities << QStringLiteral("body-markup");
    EXPECT_EQ(notify({"贵州茅台 · 最新资讯", "S&P <500> 收涨", "HTTPS://news.example.test/a?b=1"}), true);
    ASSERT_EQ(fake.shown.size(), 1u);
    EXPECT_EQ(fake.shown[0].app, QStringLiteral("啵啵鲸"));
    EXPECT_EQ(fake.shown[0].summary, QStringLiteral("贵州茅台 · 最新资讯"));
    // A server that renders markup gets the title's "<" and "&" as text.
    EXPECT_EQ(fake.shown[0].body, QStringLiteral("S&amp;P &lt;500&gt; 收涨"));
    ASSERT_GE(fake.shown[0].actions.size(), 2);
    EXPECT_EQ(fake.shown[0].actions[0], QStringLiteral("default"));

    emit fake.ActionInvoked(101, QStringLiteral("other"));
    emit fake.ActionInvoked(999, QStringLiteral("default"));  // someone else's notification
    settle();
    EXPECT_TRUE(opened.empty());
    emit fake.ActionInvoked(101, QStringLiteral("default"));
    ASSERT_TRUE(waitFor([&] { return !opened.empty(); }));
    EXPECT_EQ(opened[0], QUrl(QStringLiteral("https://news.example.test/a?b=1")));
}

TEST_F(DesktopNotificationsTest, OnlyHttpLinksAreOpenedAndClosedNoticesAreForgotten) {
    startServer();
    EXPECT_EQ(notify({"t", "plain & simple", "file:///etc/passwd"}), true);   // id 101
    EXPECT_EQ(notify({"t", "b", "javascript:alert(1)"}), true);               // id 102
    EXPECT_EQ(notify({"价格", "no link", ""}), true);                          // id 103
    EXPECT_EQ(notify({"t", "b", "http://news.example.test/closed"}), true);   // id 104
    EXPECT_EQ(fake.shown[0].body, QStringLiteral("plain & simple"));  // no markup: sent as it is
    EXPECT_TRUE(fake.shown[2].actions.isEmpty());

    emit fake.NotificationClosed(104, 2);
    settle();
    for (uint id : {101u, 102u, 103u, 104u}) emit fake.ActionInvoked(id, QStringLiteral("default"));
    settle();
    EXPECT_TRUE(opened.empty());

    // A server that never reports closing cannot make the table grow.
    for (std::size_t i = 0; i < DesktopNotifications::kLinksKept + 6; ++i)
        ASSERT_EQ(notify({"t", "b", "https://news.example.test/" + std::to_string(i)}), true);
    EXPECT_EQ(notifications->trackedLinks(), DesktopNotifications::kLinksKept);

    EXPECT_TRUE(isWebLink("hTTp://x"));
    EXPECT_FALSE(isWebLink("http:/x"));
    EXPECT_FALSE(isWebLink(" https://x"));
}

TEST_F(DesktopNotificationsTest, MissingRefusingOrSlowServersCountAsNotPermitted) {
    EXPECT_EQ(notify({"t", "b", ""}), false);  // nobody owns the name

    startServer();
    fake.mode = FakeNotificationServer::Mode::Refuse;
    EXPECT_EQ(notify({"t", "b", ""}), false);

    fake.mode = FakeNotificationServer::Mode::Silent;
    notifications->setReplyTimeout(300);
    EXPECT_EQ(notify({"t", "b", "https://x.test"}), false);
    EXPECT_EQ(notifications->trackedLinks(), 0u);

    fake.mode = FakeNotificationServer::Mode::Answer;
    EXPECT_EQ(notify({"t", "b", ""}), true);
}

}  // namespace
}  // namespace drovix::pet

