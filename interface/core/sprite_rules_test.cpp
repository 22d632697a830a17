#include "core/sprite_rules.h"

#include <gtest/gtest.h>

#include "state/pet_catalogue.h"

namespace drovix::core {
namespace {

TEST(SpriteRates, FloorsAndSpeed) {
    EXPECT_EQ(frameIntervalMs("idle", 1), 250);
    EXPECT_EQ(stepDurationMs("idle", 6, 1), 1500);
    EXPECT_EQ(stepDurationMs("waiting", 6, 1), 2308);  // 6 / 2.6 fps
    EXPECT_EQ(stepDurationMs("idle", 6, 3), 550);      // would be 500
    EXPECT_EQ(frameIntervalMs("waiting", 0.25), 1538);  // 0.65 fps
    EXPECT_EQ(frameIntervalMs("run", 3), 56);
    EXPECT_EQ(frameIntervalMs("runright", 10), 55);     // never faster than 55 ms
    EXPECT_DOUBLE_EQ(effectiveFrameRate("idle", 0.001), 0.1);
}

TEST(IdleCycleRule, MissingStepsUseThePrimaryAction) {
    const IdleCycle caishen = idleCycle(findPet("caishen", {}), "idle");
    for (const auto& step : caishen) EXPECT_EQ(step, "idle");
    const IdleCycle full = idleCycle(findPet("capy", {}), "run");
    EXPECT_EQ(full, (IdleCycle{"idle", "waving", "idle", "waiting", "idle", "review"}));
    const IdleCycle robot = idleCycle(findPet("robot", {}), "happy");
    EXPECT_EQ(robot, (IdleCycle{"idle", "happy", "idle", "happy", "idle", "happy"}));
    // A primary action the pet lacks falls back to idle.
    EXPECT_EQ(idleCycle(findPet("caishen", {}), "run")[1], "idle");
}

TEST(ShownActionRule, OverrideThenHoverThenCycle) {
    EXPECT_EQ(shownAction("jump", true, "waving", "idle"), "jump");
    EXPECT_EQ(shownAction("", true, "waving", "idle"), "waving");
    EXPECT_EQ(shownAction("", false, "waving", "review"), "review");
}

TEST(RobotMood, SignOfReturnUnlessCelebrating) {
    EXPECT_TRUE(robotMoodNegative("idle", -0.5));
    EXPECT_FALSE(robotMoodNegative("jump", -0.5));
    EXPECT_FALSE(robotMoodNegative("happy", -0.5));
    EXPECT_TRUE(robotMoodNegative("sad", 3));
    EXPECT_TRUE(robotMoodNegative("failed", 3));
    EXPECT_FALSE(robotMoodNegative("idle", 0));
}

}  // namespace
}  // namespace drovix::core
