// The motions laid over a sprite's frames: a resting breath for every sprite,
// runs for every pet and the robot's moods, which move it instead of frames.
// Pure functions of the shown action and a clock reading, so the animator
// steps them and tests check them without a window.
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <span>
#include <string_view>

namespace drovix::core {

// Offsets in pixels, rotation in degrees about the middle of the bottom edge,
// a scale factor, a dimming level (1 dims the colours, −1 brightens them) and
// the resting breath's lift in whole pixels (up; the motions leave it at 0).
// Views read it as one value, so a change of pose is one notification.
struct SpritePose {
    Q_GADGET
    QML_VALUE_TYPE(spritePose)
    Q_PROPERTY(double x MEMBER x)
    Q_PROPERTY(double y MEMBER y)
    Q_PROPERTY(double rotation MEMBER rotation)
    Q_PROPERTY(double scale MEMBER scale)
    Q_PROPERTY(double dim MEMBER dim)
    Q_PROPERTY(int lift MEMBER lift)

public:
    double x = 0;
    double y = 0;
    double rotation = 0;
    double scale = 1;
    double dim = 0;
    int lift = 0;
    bool operator==(const SpritePose&) const = default;
};

struct MotionKeyframe {
    double at;  // point of the period, 0 to 1
    SpritePose pose;
};

struct SpriteMotion {
    int periodMs;
    std::span<const MotionKeyframe> keyframes;
};

// The motion of a shown action, or none (the sprite rests in place).
const SpriteMotion* spriteMotion(std::string_view shownAction, bool robot);

// Linear between the keyframes around `phase` (0 to 1).
SpritePose poseAt(const SpriteMotion& motion, double phase);

// The pose `elapsedMs` after the motion started; it repeats every period.
SpritePose poseAfter(const SpriteMotion& motion, std::int64_t elapsedMs);

// The resting breath: up 2 px and back over 1.8 s, eased in and out, in
// whole pixels so a resting sprite repaints only when it actually moves.
inline constexpr int kBreathPeriodMs = 1800;
int breathLift(std::int64_t clockMs);
// Milliseconds from `clockMs` until the lift next changes, so a resting
// sprite wakes only when it has something to draw.
int msUntilBreathChange(std::int64_t clockMs);

// How often the clock reads the time during a motion: often enough to look
// smooth, no more (a pet sits on the desktop all day).
inline constexpr int kMotionTickMs = 40;

}  // namespace drovix::core
