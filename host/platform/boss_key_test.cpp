// The boss key on a real X server (the test's own Xvfb): the combination is
// pressed with XTest, as a keyboard would, while another window has the
// focus, and every window hides and comes back where it was.
#include <QGuiApplication>
#include <QRasterWindow>
#include <QSignalSpy>
#include <QTest>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "host/platform/boss_key.h"
#include "host/platform/event_bus.h"
#include "host/platform/window_hider.h"
#include "host/platform/x11_keys.h"

namespace drovix {
namespace {

// A second client of the same server: the "other program" that presses keys
// and holds grabs of its own.
class OtherClient {
public:
    OtherClient() : connection_(xcb_connect(nullptr, nullptr)) {}
    ~OtherClient() { xcb_disconnect(connection_); }
    OtherClient(const OtherClient&) = delete;
    OtherClient& operator=(const OtherClient&) = delete;

    bool usable() const { return xcb_connection_has_error(connection_) == 0; }

    void press(const char* keyName, const Shortcut& modifiers) {
        std::vector<xcb_keycode_t> held;
        auto code = [&](uint32_t keysym) { return *x11KeycodeOf(connection_, keysym); };
        if (modifiers.ctrl) held.push_back(code(0xffe3));   // Control_L
        if (modifiers.alt) held.push_back(code(0xffe9));    // Alt_L
        if (modifiers.shift) held.push_back(code(0xffe1));  // Shift_L
        const xcb_keycode_t key = code(*x11KeysymOf(keyName));
        for (auto k : held) fake(XCB_KEY_PRESS, k);
        fake(XCB_KEY_PRESS, key);
        fake(XCB_KEY_RELEASE, key);
        for (auto it = held.rbegin(); it != held.rend(); ++it) fake(XCB_KEY_RELEASE, *it);
        xcb_flush(connection_);
    }

    void grab(const char* keyName, uint16_t modifiers) {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const auto key = *x11KeycodeOf(connection_, *x11KeysymOf(keyName));
        for (int lock : {0, int(XCB_MOD_MASK_LOCK), int(XCB_MOD_MASK_2), int(XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2)})
            xcb_grab_key(connection_, 1, root, modifiers | lock, key, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        sync();
    }

    // Waits until the server has let the grab go, so the next grab sees it free.
    void release(const char* keyName, uint16_t modifiers) {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const auto key = *x11KeycodeOf(connection_, *x11KeysymOf(keyName));
        for (int lock : {0, int(XCB_MOD_MASK_LOCK), int(XCB_MOD_MASK_2), int(XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2)})
            xcb_ungrab_key(connection_, key, root, modifiers | lock);
        sync();
    }

private:
    void fake(uint8_t type, xcb_keycode_t key) {
        xcb_test_fake_input(connection_, type, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    }
    void sync() { std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr)); }

    xcb_connection_t* connection_;
};

class Painted : public QRasterWindow {
    void paintEvent(QPaintEvent*) override {}
};

TEST(BossKey, XTestPressHidesEveryWindowAndShowsThemWhereTheyWere) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    OtherClient keyboard;
    ASSERT_TRUE(keyboard.usable());

    std::vector<std::unique_ptr<Painted>> windows(3);
    const std::vector<QRect> places = {{100, 120, 200, 180}, {420, 160, 300, 240}, {800, 300, 240, 160}};
    for (std::size_t i = 0; i < windows.size(); ++i) {
        windows[i] = std::make_unique<Painted>();
        windows[i]->setGeometry(places[i]);
    }
    windows[0]->show();
    windows[1]->show();  // the third stays hidden: it must stay so afterwards
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(QTest::qWaitForWindowExposed(windows[i].get()));
    const std::vector<QRect> shownAt = {windows[0]->geometry(), windows[1]->geometry()};

    EventBus bus;
    WindowHider hider;
    std::vector<QWindow*> all;
    for (auto& w : windows) all.push_back(w.get());
    BossKey bossKey(bus, makeGlobalShortcut(), [&] { hider.toggle(all); });
    std::vector<events::BossKeyStatus> statuses;
    bus.listen(events::kBossKeyStatus,
               [&](const nlohmann::json& p) { statuses.push_back(p.get<events::BossKeyStatus>()); });
    bus.emitToAll(events::kShellPreferences, events::ShellPreferences{false, false, "ctrl+alt+h"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return statuses.size() == 1u; }));
    EXPECT_EQ(statuses.back().state, "active");
    EXPECT_EQ(statuses.back().text, "已生效：Ctrl+Alt+H");

    // Without the modifiers, or with others, nothing happens.
    keyboard.press("H", Shortcut{false, true, false, false, "H"});
    QTest::qWait(300);
    EXPECT_TRUE(windows[0]->isVisible());

    keyboard.press("H", Shortcut{true, true, false, false, "H"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !windows[0]->isVisible() && !windows[1]->isVisible(); }));
    EXPECT_FALSE(windows[2]->isVisible());

    QTest::qWait(400);  // apart from the first press, so it is no key repeat
    keyboard.press("H", Shortcut{true, true, false, false, "H"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return windows[0]->isVisible() && windows[1]->isVisible(); }));
    EXPECT_FALSE(windows[2]->isVisible());
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(QTest::qWaitFor([&] { return windows[i]->geometry() == shownAt[i]; }));

    // Switched off: the key is free again and presses do nothing.
    bus.emitToAll(events::kShellPreferences, events::ShellPreferences{});
    ASSERT_TRUE(QTest::qWaitFor([&] { return statuses.back().state == std::string("off"); }));
    QTest::qWait(400);
    keyboard.press("H", Shortcut{true, true, false, false, "H"});
    QTest::qWait(300);
    EXPECT_TRUE(windows[0]->isVisible());
}

TEST(BossKey, CombinationHeldByAnotherProgramIsReportedTakenAndGrabbedOnARetryOnceFree) {
    OtherClient other;
    ASSERT_TRUE(other.usable());
    other.grab("J", XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1);
    EventBus bus;
    BossKey bossKey(bus, makeGlobalShortcut(), [] {});
    std::vector<events::BossKeyStatus> statuses;
    bus.listen(events::kBossKeyStatus,
               [&](const nlohmann::json& p) { statuses.push_back(p.get<events::BossKeyStatus>()); });
    bossKey.setShortcut("Ctrl+Alt+J");
    EXPECT_EQ(bossKey.status().state, "taken");
    EXPECT_EQ(bossKey.status().text, "Ctrl+Alt+J 已被其他程序占用，请换一个");
    ASSERT_TRUE(QTest::qWaitFor([&] { return statuses.size() == 1u; }));

    // The user records the same combination again: each retry grabs anew and
    // says how it went, whether it comes as a retry or as the same text.
    const auto retried = [&](const char* event, const nlohmann::json& payload) {
        const std::size_t before = statuses.size();
        bus.emitToAll(event, payload);
        return QTest::qWaitFor([&] { return statuses.size() > before; }) ? statuses.back().state : std::string("none");
    };
    EXPECT_EQ(retried(events::kBossKeyRetry, nullptr), "taken");
    other.release("J", XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1);  // the other program lets it go
    EXPECT_EQ(retried(events::kBossKeyRetry, nullptr), "active");
    EXPECT_EQ(retried(events::kBossKeyRetry, nullptr), "active");  // a grab that holds is only reported

    bossKey.setShortcut("Ctrl+Alt+K");
    EXPECT_EQ(bossKey.status().state, "active");
    other.grab("L", XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1);
    bossKey.setShortcut("Ctrl+Alt+L");
    EXPECT_EQ(bossKey.status().state, "taken");
    QTest::qWait(100);  // the announcements of both changes
    EXPECT_EQ(retried(events::kShellPreferences, events::ShellPreferences{false, false, "Ctrl+Alt+L"}), "taken");
}

}  // namespace
}  // namespace drovix
