// The controller over a real (unshown) window and state provider: where the
// window lands, how the form switch sizes it, the debug action, exit, the
// compact popover following it and the badge over it.
#include "pet/pet_window_controller.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include "state/state_actions.h"
#include "core/timeline.h"
#include "host/platform/key_value_store.h"
#include "feeds/test_instants.h"
#include "pet/compact_popover_link.h"
#include "pet/controller_fixture.h"
#include "pet/pet_badge.h"
#include "pet/pet_placement.h"

namespace drovix::pet {
namespace {

using namespace std::chrono_literals;

using testing::ControllerFixture;

TEST_F(ControllerFixture, FirstStartSitsInTheCornerCompactAndWritesTheForm) {
    start();
    EXPECT_EQ(window_->size(), QSize(208, 220));
    EXPECT_EQ(window_->position(), screen_.bottomRight() + QPoint(1, 1) - QPoint(208 + 34, 220 + 44));
    EXPECT_EQ(window_->minimumSize(), QSize(140, 170));
    EXPECT_EQ(local_->get(kExpandedKey), nlohmann::json("false"));
    EXPECT_TRUE(window_->flags() & Qt::WindowStaysOnTopHint);
}

TEST_F(ControllerFixture, SavedPositionOffEveryMonitorComesBackOnScreen) {
    local_->set(kCompactPositionKey, storedPositionText(screen_.topRight() + QPoint(4000, -300)));
    start();
    EXPECT_EQ(window_->position(), QPoint(screen_.right() + 1 - 208, screen_.top()));
}

TEST_F(ControllerFixture, ExpandCollapseAndScaleKeepTheirSizes) {
    local_->set(kExpandedSizeKey, storedSizeText(QSize(2000, 900)));  // out of range: ignored
    start();
    controller_->expand();
    EXPECT_TRUE(controller_->expanded());
    EXPECT_EQ(window_->size(), QSize(std::min(980, screen_.width() - 24), std::min(700, screen_.height() - 24)));
    EXPECT_EQ(local_->get(kExpandedKey), nlohmann::json("true"));
    EXPECT_FALSE(window_->flags() & Qt::WindowStaysOnTopHint);  // not pinned
    EXPECT_EQ(window_->minimumSize(), QSize(360, 280));

    controller_->togglePin();
    EXPECT_TRUE(window_->flags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(provider_->state().preferences.expandedWindowStaysOnTop);

    controller_->collapse();
    EXPECT_EQ(window_->size(), QSize(208, 220));
    EXPECT_TRUE(window_->flags() & Qt::WindowStaysOnTopHint);

    window_->setPosition(600, 400);
    const QPoint before = centre();
    provider_->update([](core::AppState state) {
        return core::updatePetSettings(std::move(state), "robot", core::Json{{"scale", 2}});
    });
    settle();
    EXPECT_EQ(window_->size(), QSize(324, 336));
    EXPECT_EQ(centre(), before);
}

TEST_F(ControllerFixture, DebugActionOverridesAndEndsWithNull) {
    // A trading morning: no resting look under the actions.
    core::ManualTimeline time(testing::beijing(2026, 5, 20, 10, 0));
    start(&time);
    bus_->emitToAll("drovix-debug-action", {{"action", "review"}, {"token", 7}});
    settle();
    EXPECT_EQ(controller_->spriteAction(), "review");
    EXPECT_EQ(controller_->spriteRestartToken().toDouble(), 7);

    // The drag run gives way to the debug action while one is playing.
    controller_->pointerPressed(50, 50, true, false);
    controller_->pointerMoved(60, 50, true);
    EXPECT_EQ(controller_->spriteAction(), "review");
    bus_->emitToAll("drovix-debug-action", {{"action", nullptr}, {"token", 8}});
    settle();
    EXPECT_EQ(controller_->spriteAction(), "runright");
    controller_->pointerReleased(true, false);
    EXPECT_EQ(controller_->spriteAction(), "");
    EXPECT_FALSE(controller_->expanded());  // a drag is no click
}

TEST_F(ControllerFixture, RestsWhileEveryHeldMarketIsShut) {
    // The sample holdings are mainland and Hong Kong ones. Friday 2027-02-05
    // evening both are shut: the mainland until 15 February, Hong Kong (after
    // its half day) until Wednesday 10 February, which names the reason.
    core::ManualTimeline time(testing::beijing(2027, 2, 5, 20, 0));
    start(&time);
    EXPECT_EQ(controller_->restText(), "休市 · 已收盘 · 2月10日 09:30 开市");
    EXPECT_EQ(controller_->spriteAction(), "waiting");
    time.set(testing::beijing(2027, 2, 8, 10, 0));
    EXPECT_EQ(controller_->restText(), "休市 · 农历年初三 · 2月10日 09:30 开市");
    time.set(testing::beijing(2027, 2, 10, 10, 0));
    EXPECT_EQ(controller_->restText(), "");
    EXPECT_EQ(controller_->spriteAction(), "");
}

TEST_F(ControllerFixture, OnlyTheFirstExitRequestSavesAndExits) {
    start();
    QSignalSpy approved(controller_.get(), &PetWindowController::exitApproved);
    provider_->update([](core::AppState state) {
        state.selectedPetID = "capy";
        return state;
    });
    controller_->requestExit();
    bus_->emitToAll("drovix-exit-requested", nullptr);
    settle();
    controller_->requestExit();
    EXPECT_EQ(approved.count(), 1);
    // Written at once, not 180 ms later.
    KeyValueStore reread(store_->file(), 200ms);
    ASSERT_TRUE(reread.load());
    EXPECT_EQ(reread.get("drovix-state-v1")->at("selectedPetID"), "capy");
}

TEST_F(ControllerFixture, ThePopoverFollowsTheHoverAndGoesWhenThePetExpands) {
    QWindow popover;
    popover.setProperty("label", "compact-popover");
    core::ManualTimeline time(1'000'000);
    start(&time);

    controller_->pointerEntered();
    EXPECT_TRUE(popover.isVisible());
    controller_->pointerExited();
    time.advance(kPopoverHideDelayMs - 1);
    EXPECT_TRUE(popover.isVisible());
    time.advance(1);
    EXPECT_FALSE(popover.isVisible());

    controller_->pointerEntered();
    ASSERT_TRUE(popover.isVisible());
    controller_->expand();  // at once, not after the delay
    EXPECT_FALSE(popover.isVisible());
    controller_->collapse();
    emit controller_->compactPopoverWanted("news");
    EXPECT_TRUE(popover.isVisible());
}

TEST_F(ControllerFixture, TheBadgeFollowsTheReturnTheColourStyleAndTheLook) {
    start();
    PetBadge badge;
    badge.setPet(controller_.get());
    struct Case {
        const char* name;
        core::Json preferences;
        const char* text;
        QColor color;
    };
    const QColor red(0xFF, 0x46, 0x50, 237), deepGreen(0x14, 0x91, 0x4F, 240), plain(0x1B, 0x22, 0x30, 230);
    const Case cases[] = {
        {"rise, red up", {{"priceColorStyle", "redUpGreenDown"}}, "+1.50%", red},
        {"fall, red up", {{"priceColorStyle", "redUpGreenDown"}, {"debugReturnOverrideValue", -1.5}}, "-1.50%",
         deepGreen},
        {"rise, green up", {{"priceColorStyle", "greenUpRedDown"}}, "+1.50%", deepGreen},
        {"quiet look", {{"quietMode", true}}, "▲1.50%", plain},
        {"percentages hidden", {{"hideAmounts", true}, {"hidePercentages", true}}, "", red},
    };
    for (const Case& c : cases) {
        provider_->update([&](core::AppState state) {
            state.preferences = core::Preferences{};
            state.preferences.debugReturnOverrideEnabled = true;
            state.preferences.debugReturnOverrideValue = 1.5;
            return core::setPreferences(std::move(state), c.preferences);
        });
        settle();
        EXPECT_EQ(badge.returnText(), QString::fromUtf8(c.text)) << c.name;
        EXPECT_EQ(badge.color(), c.color) << c.name;
        EXPECT_EQ(badge.quietMode(), c.preferences.contains("quietMode")) << c.name;
        EXPECT_EQ(badge.petScaleFactor(), c.preferences.contains("quietMode") ? 0.75 : 1.0) << c.name;
        EXPECT_EQ(badge.amountsHidden(), c.preferences.contains("hideAmounts")) << c.name;
    }

    // A return resting on a fund's estimate says so in the badge's tip.
    const QString plainLabel = badge.returnLabel();
    EXPECT_FALSE(plainLabel.contains(QString::fromUtf8("估")));
    provider_->update([](core::AppState state) {
        state.positions.push_back({"f", "蓝筹", "OF005827", 1000, std::nullopt});
        state.markets["f"].fundFigure = core::kFundFigureEstimate;
        state.markets["f"].fundEstimate.source = core::kFundEstimateHoldings;
        return state;
    });
    settle();
    EXPECT_EQ(badge.returnLabel(), plainLabel + QString::fromUtf8("（含持仓估算）"));
}

}  // namespace
}  // namespace drovix::pet
