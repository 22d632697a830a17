#include "tools/artgen/pose.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace artgen {

namespace {

constexpr double kTau = 2 * std::numbers::pi;
// Swings start a little off their middle so that no two frames of a loop of up
// to nine frames land on the same point of the swing.
constexpr double kSwingOffset = 0.4;

// Phase of a looping action: frame n of N is n/N of the way round, so the last
// frame leads straight back into the first.
double loopPhase(int frame, int count) { return count > 0 ? double(frame) / count : 0.0; }

Pose idle(double t, int frame, int count) {
    Pose pose;
    const double breath = std::sin(kTau * t);
    pose.squash = 1.0 + 0.022 * breath;
    pose.headDrop = -1.2 * breath;
    pose.armLeft.angle = 14 + 4 * breath;
    pose.armRight.angle = 14 + 4 * breath;
    pose.headTilt = 2.5 * std::sin(kTau * t + 0.6);
    pose.tailWag = std::sin(kTau * t);
    if (frame == count - 1) pose.eyes = EyeState::Blink;
    return pose;
}

Pose waving(double t) {
    Pose pose;
    const double s = std::sin(kTau * t + kSwingOffset);
    pose.armRight.angle = 148 + 24 * s;
    pose.armLeft.angle = 16;
    pose.headTilt = -5 + 3 * s;
    pose.lean = -2 * s;
    pose.mouth = MouthState::Open;
    pose.eyes = EyeState::Happy;
    pose.waveMarks = t;
    pose.tailWag = s;
    return pose;
}

Pose jump(int frame, int count) {
    Pose pose;
    // Crouch, launch, peak, fall, land: spread over however many frames the pet has.
    const double t = loopPhase(frame, count);
    const double height = std::sin(std::numbers::pi * std::clamp((t - 0.12) / 0.78, 0.0, 1.0));
    pose.rise = 34 * height;
    const bool onGround = height < 0.05;
    pose.squash = onGround ? (frame == 0 ? 0.84 : 0.92) : 1.0 + 0.06 * (1 - height);
    pose.armLeft.angle = pose.armRight.angle = onGround ? 34 : 120 + 45 * height;
    const double tuck = height > 0.8 ? 0.62 : 1.0;
    pose.legLeft = {6, tuck};
    pose.legRight = {6, tuck};
    pose.eyes = height > 0.8 ? EyeState::Happy : (frame == 0 ? EyeState::Focused : EyeState::Open);
    pose.mouth = height > 0.3 ? MouthState::Open : MouthState::Smile;
    if (frame == count - 1 || frame == 0) pose.landingDust = frame == 0 ? 0.6 : 0.2;
    pose.showDesk = false;
    pose.earDroop = onGround ? 0.3 : -0.3 * height;
    return pose;
}

Pose failed(int frame, int count) {
    Pose pose;
    // Stumble, topple, lie dazed, and start to get up as the loop closes.
    static constexpr double kFall[] = {0.0, 0.12, 0.45, 0.88, 1.0, 1.0, 1.0, 0.6};
    static constexpr double kLean[] = {9, 18, 0, 0, 0, 0, 0, 0};
    const int step = std::clamp(frame * 8 / std::max(1, count), 0, 7);
    pose.fall = kFall[step];
    pose.lean = -kLean[step];
    // Lying on its left side, the left limbs tuck in against the ground and
    // the right ones flop up into the air.
    pose.armLeft.angle = step < 3 ? 110 : 12;
    pose.armRight.angle = step < 3 ? 70 : 75;
    pose.legLeft.angle = pose.fall > 0.5 ? 2 : 4;
    pose.legRight.angle = pose.fall > 0.5 ? 34 : 14;
    pose.showDesk = false;
    pose.eyes = step < 2 ? EyeState::Wide : (step < 3 ? EyeState::Blink : EyeState::Dizzy);
    pose.mouth = step < 2 ? MouthState::Oh : MouthState::Wobbly;
    pose.worried = true;
    if (step < 2) pose.sweat = 0.3 * step;
    if (step >= 3) pose.dizzyStars = double(step - 3) / 5.0;
    if (step == 3) pose.landingDust = 0.5;
    pose.earDroop = 0.8;
    return pose;
}

Pose sad(double t) {
    Pose pose;
    const double s = std::sin(kTau * t);
    pose.squash = 0.97 + 0.01 * s;
    pose.headDrop = 5 + 1.5 * s;
    pose.headTilt = -7 + 2 * s;
    pose.lean = 1.5 * s;
    pose.armLeft.angle = pose.armRight.angle = 5;
    pose.eyes = EyeState::Sad;
    pose.look = {0, 0.6};
    pose.mouth = MouthState::Frown;
    pose.worried = true;
    pose.earDroop = 1.0;
    pose.tears = t;
    pose.rainCloud = t;
    return pose;
}

Pose happy(double t) {
    Pose pose;
    // Two hops per loop, squashing on every landing.
    const double hop = std::abs(std::sin(kTau * t));
    pose.rise = 18 * hop;
    pose.squash = hop < 0.2 ? 0.92 : 1.0 + 0.04 * hop;
    const double wiggle = std::cos(kTau * t);
    pose.armLeft.angle = 140 + 18 * wiggle;
    pose.armRight.angle = 140 - 18 * wiggle;
    pose.legLeft.reach = pose.legRight.reach = hop > 0.6 ? 0.75 : 1.0;
    pose.headTilt = 6 * wiggle;
    pose.eyes = EyeState::Happy;
    pose.mouth = MouthState::Grin;
    pose.sparkles = t;
    pose.tailWag = wiggle;
    pose.showDesk = false;
    pose.earDroop = -0.3;
    return pose;
}

Pose runRight(double t, bool hurried) {
    Pose pose;
    const double stride = std::sin(kTau * t + kSwingOffset);
    const double lift = std::cos(kTau * t + kSwingOffset);
    pose.faceTurn = 0.55;
    pose.look = {1, 0};
    pose.lean = hurried ? 11 : 7;
    // Never quite on the ground: the leaning stride would push the back foot into it.
    pose.rise = 3 + 5 * std::abs(std::sin(kTau * t));
    pose.legSwing = 34 * stride;
    pose.legLeft.reach = 1.0 - 0.3 * std::max(0.0, lift);
    pose.legRight.reach = 1.0 - 0.3 * std::max(0.0, -lift);
    pose.armLeft.angle = 40 + 30 * stride;
    pose.armRight.angle = 40 - 30 * stride;
    pose.headTilt = 2 * stride;
    pose.mouth = hurried ? MouthState::Oh : MouthState::Open;
    pose.eyes = hurried ? EyeState::Wide : EyeState::Focused;
    pose.speedLines = t;
    pose.tailWag = stride;
    pose.showDesk = false;
    pose.earDroop = 0.4;
    if (hurried) pose.sweat = t;
    return pose;
}

Pose waiting(double t, int frame) {
    Pose pose;
    // Look left, back, right, back: the head turns a little with the eyes.
    const double glance = std::sin(kTau * t + 2 * kSwingOffset);
    pose.look = {glance, -0.2};
    pose.faceTurn = 0.3 * glance;
    pose.headTilt = 5 * glance;
    pose.armLeft.angle = 8;
    pose.armRight.angle = 8;
    // The right foot taps on every other frame.
    pose.legRight.angle = (frame % 2 == 1) ? 26 : 12;
    pose.legRight.reach = (frame % 2 == 1) ? 0.82 : 1.0;
    pose.mouth = MouthState::Flat;
    pose.thinking = frame % 3;
    pose.tailWag = glance;
    return pose;
}

Pose review(double t) {
    Pose pose;
    const double nod = std::sin(kTau * t);
    pose.holdsChart = true;
    pose.armLeft.angle = pose.armRight.angle = 30;
    pose.look = {0.3 * nod, 0.7};
    pose.headTilt = 3 * nod;
    pose.headDrop = 2 + nod;
    pose.eyes = EyeState::Focused;
    pose.mouth = t > 0.6 ? MouthState::Smile : MouthState::Oh;
    pose.chart = t;
    return pose;
}

}  // namespace

Pose poseFor(Action action, int frame, int frameCount) {
    const double t = loopPhase(frame, frameCount);
    switch (action) {
    case Action::Idle: return idle(t, frame, frameCount);
    case Action::Waving: return waving(t);
    case Action::Jump: return jump(frame, frameCount);
    case Action::Failed: return failed(frame, frameCount);
    case Action::Sad: return sad(t);
    case Action::Happy: return happy(t);
    case Action::RunRight:
    case Action::RunLeft: return runRight(t, false);
    case Action::Run: return runRight(t, true);
    case Action::Waiting: return waiting(t, frame);
    case Action::Review: return review(t);
    }
    return idle(t, frame, frameCount);
}

}  // namespace artgen
