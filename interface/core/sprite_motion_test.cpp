#include "core/sprite_motion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace drovix::core {
namespace {

struct PoseCase {
    const char* action;
    bool robot;
    double phase;
    SpritePose expected;
};

TEST(SpriteMotionTable, KeyframesAndTheWayBetweenThem) {
    const PoseCase cases[] = {
        {"jump", true, 0.48, {0, -12, -3, 1, 0}},
        {"happy", true, 0.24, {0, -6, -1.5, 1, 0}},
        {"jump", true, 0.68, {0, -6, 3, 1, 0}},
        {"waving", true, 0.35, {-2, -3, -6, 1, 0}},
        {"sad", true, 0.55, {3, 5, 7, 1, 1}},
        {"failed", true, 1.0, {0, 0, 0, 1, 0}},
        {"run", true, 0.5, {7, -4, 0, 1, 0}},
        {"runleft", true, 0.0, {4, 0, 0, 1, 0}},
        {"review", true, 0.5, {0, 0, 0, 0.97, -1}},
        {"runright", false, 0.0, {-5, 0, -4.5, 1, 0}},
        {"run", false, 0.25, {0, -2, 0, 1, 0}},
        {"runleft", false, 0.5, {-5, -4, -4.5, 1, 0}},
    };
    for (const auto& c : cases) {
        const SpriteMotion* motion = spriteMotion(c.action, c.robot);
        ASSERT_NE(motion, nullptr) << c.action;
        const SpritePose pose = poseAt(*motion, c.phase);
        EXPECT_NEAR(pose.x, c.expected.x, 1e-9) << c.action << " at " << c.phase;
        EXPECT_NEAR(pose.y, c.expected.y, 1e-9) << c.action << " at " << c.phase;
        EXPECT_NEAR(pose.rotation, c.expected.rotation, 1e-9) << c.action << " at " << c.phase;
        EXPECT_NEAR(pose.scale, c.expected.scale, 1e-9) << c.action << " at " << c.phase;
        EXPECT_NEAR(pose.dim, c.expected.dim, 1e-9) << c.action << " at " << c.phase;
    }
}

TEST(SpriteMotionTable, OnlyRunsMovePetsAndTheRobotRestsWhenIdle) {
    EXPECT_EQ(spriteMotion("jump", false), nullptr);
    EXPECT_EQ(spriteMotion("idle", false), nullptr);
    EXPECT_EQ(spriteMotion("idle", true), nullptr);
    EXPECT_EQ(spriteMotion("waiting", true), nullptr);
    EXPECT_EQ(spriteMotion("run", false)->periodMs, 630);
    EXPECT_EQ(spriteMotion("runleft", true)->periodMs, 750);
    EXPECT_EQ(spriteMotion("sad", true)->periodMs, 1050);
}

TEST(SpriteMotionClock, RepeatsEveryPeriod) {
    const SpriteMotion& run = *spriteMotion("runright", false);
    EXPECT_EQ(poseAfter(run, 315), poseAfter(run, 630 + 315));
    EXPECT_NEAR(poseAfter(run, 315).x, 5, 1e-9);
    EXPECT_EQ(poseAfter(run, 630), poseAfter(run, 0));
}

TEST(SpriteBreath, WholePixelsOfTheEasedCurveAndTheirChangeTimes) {
    for (int t = 0; t < 2 * kBreathPeriodMs; ++t) {
        const double eased = (1 - std::cos(2 * std::numbers::pi * (t % kBreathPeriodMs) / kBreathPeriodMs)) / 2;
        const double exact = 2 * eased;
        // Right on a half pixel the float curve may round either way.
        if (std::abs(std::fmod(exact, 1.0) - 0.5) > 1e-6) {
            EXPECT_EQ(breathLift(t), static_cast<int>(std::floor(exact + 0.5))) << t;
        }
        const int wait = msUntilBreathChange(t);
        ASSERT_GT(wait, 0) << t;
        EXPECT_EQ(breathLift(t + wait - 1), breathLift(t)) << t;
        EXPECT_NE(breathLift(t + wait), breathLift(t)) << t;
    }
    EXPECT_EQ(breathLift(0), 0);
    EXPECT_EQ(breathLift(900), 2);
}

}  // namespace
}  // namespace drovix::core
