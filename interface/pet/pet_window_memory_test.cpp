// What the pet window remembers of itself, and when: built once at the
// display's own scale and once at scale factor 2, where physical and logical
// pixels part.
#include <QScreen>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>

#include "state/state_actions.h"
#include "pet/controller_fixture.h"
#include "pet/pet_geometry.h"
#include "pet/pet_placement.h"

#ifdef DROVIX_TEST_SCALE_FACTOR
// Read when the application object is made, which comes after static set-up.
[[maybe_unused]] static const bool kScaled = qputenv("QT_SCALE_FACTOR", DROVIX_TEST_SCALE_FACTOR);
#endif

namespace drovix::pet {
namespace {

using testing::ControllerFixture;

QPoint physical(QPoint logical, double dpr) {
    return {static_cast<int>(std::lround(logical.x() * dpr)), static_cast<int>(std::lround(logical.y() * dpr))};
}

std::optional<std::string> storedText(KeyValueStore& local, const char* key) {
    const auto value = local.get(key);
    if (!value || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
}

TEST_F(ControllerFixture, CompactPositionIsStoredInPhysicalPixelsAfterTheLastMove) {
    core::ManualTimeline time(1'000'000);
    start(&time);
    time.advance(1000);
    const double dpr = window_->devicePixelRatio();
#ifdef DROVIX_TEST_SCALE_FACTOR
    ASSERT_EQ(dpr, 2.0);
#endif
    const auto before = storedText(*local_, kCompactPositionKey);
    window_->setPosition(301, 203);
    time.advance(100);
    window_->setPosition(320, 211);
    time.advance(kRememberDelayMs - 1);
    EXPECT_EQ(storedText(*local_, kCompactPositionKey), before);
    time.advance(1);
    EXPECT_EQ(storedText(*local_, kCompactPositionKey), storedPositionText(physical({320, 211}, dpr)));

    // Expanded, moves are not the compact pet's.
    controller_->expand();
    window_->setPosition(40, 40);
    time.advance(1000);
    EXPECT_EQ(storedText(*local_, kCompactPositionKey), storedPositionText(physical({320, 211}, dpr)));
}

TEST_F(ControllerFixture, ExpandedSizeIsStoredInLogicalPixelsFromItsMinimum) {
    core::ManualTimeline time(1'000'000);
    start(&time);
    controller_->expand();
    time.advance(1000);
    local_->remove(kExpandedSizeKey);

    window_->resize(500, 400);
    time.advance(kRememberDelayMs - 1);
    EXPECT_FALSE(storedText(*local_, kExpandedSizeKey));
    time.advance(1);
    EXPECT_EQ(storedText(*local_, kExpandedSizeKey), storedSizeText({500, 400}));

    window_->resize(360, 280);  // exactly the minimum counts
    time.advance(kRememberDelayMs);
    EXPECT_EQ(storedText(*local_, kExpandedSizeKey), storedSizeText({360, 280}));

    window_->resize(359, 400);
    time.advance(kRememberDelayMs);
    window_->resize(400, 279);
    time.advance(kRememberDelayMs);
    EXPECT_EQ(storedText(*local_, kExpandedSizeKey), storedSizeText({360, 280}));

    // The size comes back on the next expand.
    controller_->collapse();
    controller_->expand();
    EXPECT_EQ(window_->size(), QSize(360, 280));
}

// Unplugging the monitor that holds the window (here the only one, so the
// primary one is what remains when the signal has been handled).
TEST_F(ControllerFixture, ARemovedMonitorSendsThePetToThePrimaryCorner) {
    core::ManualTimeline time(1'000'000);
    start(&time);
    QScreen* screen = window_->screen();
    ASSERT_TRUE(screen);
    const QSize compact = window_->size();
    window_->setPosition(301, 203);
    Q_EMIT qGuiApp->screenRemoved(screen);
    EXPECT_EQ(window_->position(), QPoint(301, 203));  // not before the removal has settled
    time.advance(0);
    EXPECT_EQ(window_->position(), QPoint(screen_.right() + 1 - compact.width() - 34,
                                          screen_.bottom() + 1 - compact.height() - 44));

    // The panel is centred on the primary monitor instead.
    controller_->expand();
    window_->setPosition(5, 5);
    Q_EMIT qGuiApp->screenRemoved(screen);
    time.advance(0);
    EXPECT_LE(std::abs(window_->geometry().center().x() - screen_.center().x()), 1);
    EXPECT_LE(std::abs(window_->geometry().center().y() - screen_.center().y()), 1);
}

TEST_F(ControllerFixture, PinChangedInAnotherWindowIsAppliedWhileExpanded) {
    start();
    controller_->expand();
    ASSERT_FALSE(window_->flags() & Qt::WindowStaysOnTopHint);
    QSignalSpy pinned(controller_.get(), &PetWindowController::pinnedChanged);

    core::DrovixStoreProvider settingsWindow;
    auto announce = [&](bool pin) {
        settingsWindow.update(
            [pin](core::AppState s) { return core::setPreferences(std::move(s), {{"expandedWindowStaysOnTop", pin}}); });
    };
    announce(true);
    EXPECT_TRUE(controller_->pinned());
    EXPECT_TRUE(window_->flags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(window_->flags() & Qt::Window);  // still in the taskbar
    announce(false);
    EXPECT_FALSE(controller_->pinned());
    EXPECT_FALSE(window_->flags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(pinned.count(), 2);

    // Compact, the pet stays on top whatever the pin says.
    controller_->collapse();
    EXPECT_TRUE(window_->flags() & Qt::WindowStaysOnTopHint);
}

}  // namespace
}  // namespace drovix::pet
