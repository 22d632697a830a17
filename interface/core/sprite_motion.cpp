#include "core/sprite_motion.h"

#include <array>
#include <iterator>

#include "state/pet_actions.h"

namespace drovix::core {
namespace {

constexpr SpritePose kRest{};

constexpr SpritePose at(double x, double y, double rotation = 0, double scale = 1, double dim = 0) {
    return {x, y, rotation, scale, dim};
}

// Each list starts and ends at rest unless the motion swings between two poses.
constexpr std::array<MotionKeyframe, 4> kRobotJump{{
    {0, kRest}, {0.48, at(0, -12, -3)}, {0.68, at(0, -6, 3)}, {1, kRest}}};
constexpr std::array<MotionKeyframe, 4> kRobotWaving{{
    {0, kRest}, {0.35, at(-2, -3, -6)}, {0.7, at(2, 0, 5)}, {1, kRest}}};
constexpr std::array<MotionKeyframe, 3> kRobotSad{{
    {0, kRest}, {0.55, at(3, 5, 7, 1, 1)}, {1, kRest}}};
constexpr std::array<MotionKeyframe, 3> kRobotRunRight{{
    {0, at(-4, 0)}, {0.5, at(7, -4)}, {1, at(-4, 0)}}};
constexpr std::array<MotionKeyframe, 3> kRobotRunLeft{{
    {0, at(4, 0)}, {0.5, at(-7, -4)}, {1, at(4, 0)}}};
constexpr std::array<MotionKeyframe, 3> kRobotReview{{
    {0, kRest}, {0.5, at(0, 0, 0, 0.97, -1)}, {1, kRest}}};
constexpr std::array<MotionKeyframe, 3> kPetRunRight{{
    {0, at(-5, 0, -4.5)}, {0.5, at(5, -4, 4.5)}, {1, at(-5, 0, -4.5)}}};
constexpr std::array<MotionKeyframe, 3> kPetRunLeft{{
    {0, at(5, 0, 4.5)}, {0.5, at(-5, -4, -4.5)}, {1, at(5, 0, 4.5)}}};

const SpriteMotion kMotions[] = {
    {900, kRobotJump}, {780, kRobotWaving}, {1050, kRobotSad}, {750, kRobotRunRight},
    {750, kRobotRunLeft}, {1400, kRobotReview}, {630, kPetRunRight}, {630, kPetRunLeft},
};
enum MotionIndex { RobotJump, RobotWaving, RobotSad, RobotRunRight, RobotRunLeft, RobotReview, PetRunRight, PetRunLeft };

double lerp(double from, double to, double t) { return from + (to - from) * t; }

}  // namespace

const SpriteMotion* spriteMotion(std::string_view a, bool robot) {
    if (robot) {
        if (a == pet_actions::kJump || a == pet_actions::kHappy) return &kMotions[RobotJump];
        if (a == pet_actions::kWaving) return &kMotions[RobotWaving];
        if (a == pet_actions::kFailed || a == pet_actions::kSad) return &kMotions[RobotSad];
        if (a == pet_actions::kRunRight || a == pet_actions::kRun) return &kMotions[RobotRunRight];
        if (a == pet_actions::kRunLeft) return &kMotions[RobotRunLeft];
        if (a == pet_actions::kReview) return &kMotions[RobotReview];
        return nullptr;
    }
    if (a == pet_actions::kRunRight || a == pet_actions::kRun) return &kMotions[PetRunRight];
    if (a == pet_actions::kRunLeft) return &kMotions[PetRunLeft];
    return nullptr;
}

SpritePose poseAt(const SpriteMotion& motion, double phase) {
    const auto& f = motion.keyframes;
    if (f.empty()) return kRest;
    for (std::size_t i = 1; i < f.size(); ++i) {
        if (phase > f[i].at) continue;
        const double span = f[i].at - f[i - 1].at;
        const double t = span > 0 ? (phase - f[i - 1].at) / span : 1;
        const SpritePose& a = f[i - 1].pose;
        const SpritePose& b = f[i].pose;
        return {lerp(a.x, b.x, t), lerp(a.y, b.y, t), lerp(a.rotation, b.rotation, t), lerp(a.scale, b.scale, t),
                lerp(a.dim, b.dim, t)};
    }
    return f.back().pose;
}

SpritePose poseAfter(const SpriteMotion& motion, std::int64_t elapsedMs) {
    if (motion.periodMs <= 0) return poseAt(motion, 0);
    const std::int64_t into = ((elapsedMs % motion.periodMs) + motion.periodMs) % motion.periodMs;
    return poseAt(motion, static_cast<double>(into) / motion.periodMs);
}

// The eased curve (1 − cos)/2 × 2 px crosses the half pixels at a sixth, a
// third, two thirds and five sixths of the period; rounding it to whole
// pixels gives 0, 1, 2, 1, 0 between those points.
namespace {
constexpr int kBreathSixth = kBreathPeriodMs / 6;
constexpr int kBreathEdges[] = {kBreathSixth, 2 * kBreathSixth, 4 * kBreathSixth, 5 * kBreathSixth, kBreathPeriodMs};
constexpr int kBreathLifts[] = {0, 1, 2, 1, 0};

int intoBreath(std::int64_t clockMs) {
    return static_cast<int>(((clockMs % kBreathPeriodMs) + kBreathPeriodMs) % kBreathPeriodMs);
}
}  // namespace

int breathLift(std::int64_t clockMs) {
    const int into = intoBreath(clockMs);
    for (std::size_t i = 0; i < std::size(kBreathEdges); ++i) {
        if (into < kBreathEdges[i]) return kBreathLifts[i];
    }
    return 0;
}

int msUntilBreathChange(std::int64_t clockMs) {
    const int into = intoBreath(clockMs);
    for (int edge : kBreathEdges) {
        // The period's end is no change (0 to 0); the next one is a sixth on.
        if (into < edge) return edge == kBreathPeriodMs ? edge - into + kBreathSixth : edge - into;
    }
    return kBreathSixth;
}

}  // namespace drovix::core
