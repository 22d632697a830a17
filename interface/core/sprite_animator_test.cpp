#include "core/sprite_animator.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>

#include "core/frame_manifest.h"
#include "state/pet_catalogue.h"
#include "core/sprite_motion.h"
#include "state/state_actions.h"
#include "core/store_provider.h"
#include "host/platform/app_context.h"
#include "host/platform/data_paths.h"

namespace drovix::core {
namespace {

// A provider with no services (no store, no bus) and an animator on a manual clock.
class AnimatorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        AppContext::install(nullptr);
        ASSERT_TRUE(assets_.isValid());
        paths::setAssetRootForTesting(assets_.path().toStdString());
        reloadSharedFrameManifestForTesting();
        provider_.hydrate();
        animator_.setAutoAdvance(false);
        animator_.setStore(&provider_);
    }
    void TearDown() override { reloadSharedFrameManifestForTesting(); }

    void select(const std::string& pet) {
        provider_.update([&](AppState s) { return core::selectPet(std::move(s), pet); });
    }
    void setSpeed(double speed) {
        provider_.update([&](AppState s) { return core::setPreferences(std::move(s), {{"animationSpeedMultiplier", speed}}); });
    }
    void writeManifest(const std::string& text) {
        std::ofstream(assets_.path().toStdString() + "/pet-manifest.json") << text;
        reloadSharedFrameManifestForTesting();
    }

    QTemporaryDir assets_;
    DrovixStoreProvider provider_{nullptr, Timeline::system()};  // no store, no bus
    SpriteAnimator animator_;
};

TEST_F(AnimatorFixture, IdleCycleStepsAtTheirDurations) {
    select("capy");
    EXPECT_EQ(animator_.shownActionName(), "idle");
    animator_.advance(249);
    EXPECT_EQ(animator_.frameIndex(), 0);
    animator_.advance(1);
    EXPECT_EQ(animator_.frameIndex(), 1);
    animator_.advance(1250);  // 1.5 s: idle step done
    EXPECT_EQ(animator_.cycleStep(), 1);
    EXPECT_EQ(animator_.shownActionName(), "waving");
    EXPECT_EQ(animator_.frameIndex(), 0);
    animator_.advance(2000);  // waving: 8 frames at 4 fps
    EXPECT_EQ(animator_.shownActionName(), "idle");
    animator_.advance(1500);
    EXPECT_EQ(animator_.shownActionName(), "waiting");
    animator_.advance(3076);  // waiting lasts 8 / 2.6 s = 3.077 s without a manifest
    EXPECT_EQ(animator_.shownActionName(), "waiting");
    animator_.advance(1);
    EXPECT_EQ(animator_.shownActionName(), "idle");
}

TEST_F(AnimatorFixture, ManifestCountsShapeFramesAndSteps) {
    writeManifest(R"({"capy": {"idle": 2, "waving": 4}})");
    select("capy");
    animator_.restart();
    EXPECT_EQ(animator_.framesOfShownAction(), 2);
    animator_.advance(500);
    EXPECT_EQ(animator_.frameIndex(), 0);  // wrapped after two frames
    animator_.advance(50);                 // step lasts max(550, 500)
    EXPECT_EQ(animator_.shownActionName(), "waving");
}

TEST_F(AnimatorFixture, SpeedScalesRatesWithFloors) {
    select("capy");
    setSpeed(3);
    EXPECT_EQ(animator_.frameIntervalMs(), 83);
    EXPECT_EQ(animator_.stepDurationMs(), 550);
    animator_.advance(549);
    EXPECT_EQ(animator_.cycleStep(), 0);
    animator_.advance(1);
    EXPECT_EQ(animator_.cycleStep(), 1);
}

TEST_F(AnimatorFixture, HoverStopsTheCycleAndLeavingRestartsIt) {
    select("capy");
    animator_.advance(1500);
    ASSERT_EQ(animator_.cycleStep(), 1);
    animator_.setHovered(true);
    EXPECT_EQ(animator_.shownActionName(), "waving");
    animator_.advance(10'000);
    EXPECT_EQ(animator_.shownActionName(), "waving");
    EXPECT_EQ(animator_.cycleStep(), 0);
    animator_.setHovered(false);
    EXPECT_EQ(animator_.shownActionName(), "idle");
    EXPECT_EQ(animator_.cycleStep(), 0);
    EXPECT_EQ(animator_.frameIndex(), 0);
}

TEST_F(AnimatorFixture, OverrideAndRestartToken) {
    select("capy");
    animator_.setActionOverride("jump");
    EXPECT_EQ(animator_.shownActionName(), "jump");
    animator_.advance(400);  // 5 fps
    EXPECT_EQ(animator_.frameIndex(), 2);
    animator_.setRestartToken(1);
    EXPECT_EQ(animator_.frameIndex(), 0);
    animator_.advance(20'000);
    EXPECT_EQ(animator_.shownActionName(), "jump");  // no cycle under an override
}

TEST_F(AnimatorFixture, RobotShowsItsMoodAndDoesNotAnimate) {
    provider_.update([](AppState s) {
        return core::setPreferences(std::move(s), {{"debugReturnOverrideEnabled", true},
                                                   {"debugReturnOverrideValue", -0.5}});
    });
    select("robot");
    EXPECT_TRUE(animator_.isRobot());
    EXPECT_TRUE(animator_.robotNegative());
    EXPECT_TRUE(animator_.currentFrameSource().toLocalFile().endsWith("generated/drovix_robot_negative.png"));
    animator_.setActionOverride("jump");
    EXPECT_FALSE(animator_.robotNegative());
    EXPECT_TRUE(animator_.currentFrameSource().toLocalFile().endsWith("generated/drovix_robot_positive.png"));
    animator_.advance(5000);
    EXPECT_EQ(animator_.frameIndex(), 0);
}

TEST_F(AnimatorFixture, ImageFallbackUntilPetOrActionChanges) {
    select("capy");
    EXPECT_TRUE(animator_.currentFrameSource().toLocalFile().endsWith("open-pets/skin_capy_idle_0.png"));
    animator_.reportImageError();
    EXPECT_TRUE(animator_.imageFallbackActive());
    EXPECT_TRUE(animator_.currentFrameSource().toLocalFile().endsWith("pets/skin_capy_idle_0.png"));
    EXPECT_FALSE(animator_.currentFrameSource().toLocalFile().contains("open-pets"));
    animator_.setActionOverride("run");
    EXPECT_FALSE(animator_.imageFallbackActive());
    EXPECT_TRUE(animator_.currentFrameSource().toLocalFile().endsWith("open-pets/skin_capy_run_0.png"));
}

TEST_F(AnimatorFixture, ImportedPetUsesSheetCells) {
    provider_.update([](AppState s) {
        return core::addImportedPet(std::move(s), importedPetDefinition({{"id", "cat"}, {"name", "猫"}}));
    });
    EXPECT_TRUE(animator_.isImported());
    EXPECT_TRUE(animator_.currentFrameSource().isEmpty());
    animator_.setActionOverride("happy");
    animator_.advance(5 * 250);
    EXPECT_EQ(animator_.sheetRow(), 4);
    EXPECT_EQ(animator_.sheetColumn(), 1);
}

TEST_F(AnimatorFixture, ExplicitPetIdWinsOverTheSelection) {
    select("capy");
    animator_.setPetId("caishen");
    EXPECT_EQ(animator_.shownPetId(), "caishen");
    for (const auto& step : animator_.cycle()) EXPECT_EQ(step, "idle");
    animator_.setPetId("no-such-pet");
    EXPECT_EQ(animator_.shownPetId(), "robot");
}

TEST_F(AnimatorFixture, RobotMovesByItsMotionOnTheInjectedClock) {
    select("robot");
    animator_.setActionOverride("jump");
    EXPECT_TRUE(animator_.moving());
    EXPECT_EQ(animator_.pose(), SpritePose{});
    animator_.advance(432);  // 48 % of 0.9 s: the top of the jump
    EXPECT_NEAR(animator_.pose().y, -12, 1e-9);
    EXPECT_NEAR(animator_.pose().rotation, -3, 1e-9);
    animator_.advance(468);
    EXPECT_EQ(animator_.pose(), (SpritePose{.lift = 2}));

    // Another action starts its own motion from its beginning.
    animator_.advance(200);
    animator_.setActionOverride("waving");
    EXPECT_EQ(animator_.pose(), (SpritePose{.lift = 2}));
    animator_.advance(273);  // 35 % of 0.78 s
    EXPECT_NEAR(animator_.pose().x, -2, 1e-9);
    EXPECT_NEAR(animator_.pose().y, -3, 1e-9);
    EXPECT_NEAR(animator_.pose().rotation, -6, 1e-9);

    animator_.setActionOverride("");
    EXPECT_FALSE(animator_.moving());
    EXPECT_EQ(animator_.pose(), (SpritePose{.lift = 1}));
}

TEST_F(AnimatorFixture, FramedPetRunsWithATiltAndBreathesAtRest) {
    select("capy");
    EXPECT_FALSE(animator_.moving());
    // Idle frames every 250 ms: the breath is read on them, so its edge at
    // 300 ms shows with the frame at 500 ms, and nothing moves between frames.
    QSignalSpy poses(&animator_, &SpriteAnimator::poseChanged);
    QSignalSpy frames(&animator_, &SpriteAnimator::frameChanged);
    animator_.advance(499);
    EXPECT_EQ(animator_.pose().lift, 0);
    EXPECT_EQ(poses.count(), 0);
    animator_.advance(1);
    EXPECT_EQ(animator_.pose().lift, 1);
    animator_.advance(250);
    EXPECT_EQ(animator_.pose().lift, 2);
    EXPECT_EQ(poses.count(), 2);  // only when the lift changes
    EXPECT_EQ(frames.count(), 3);
    EXPECT_EQ(animator_.pose(), (SpritePose{.lift = 2}));

    animator_.setActionOverride("runleft");
    animator_.advance(315);  // half of 0.63 s
    EXPECT_NEAR(animator_.pose().x, -5, 1e-9);
    EXPECT_NEAR(animator_.pose().y, -4, 1e-9);
    EXPECT_NEAR(animator_.pose().rotation, -4.5, 1e-9);
}

TEST_F(AnimatorFixture, WallClockMovesThePoseOnlyWhilePlaying) {
    select("robot");
    animator_.setActionOverride("run");
    animator_.setAutoAdvance(true);
    QSignalSpy poses(&animator_, &SpriteAnimator::poseChanged);
    EXPECT_TRUE(poses.wait(500));
    animator_.setPlaying(false);
    poses.clear();
    EXPECT_FALSE(poses.wait(400));
}

}  // namespace
}  // namespace drovix::core
