// How a pet holds itself in one frame of one action. Every body plan reads the
// same pose, so an action looks alike across the whole set.
#pragma once

#include "tools/artgen/pet_catalogue.h"

#include <QPointF>

namespace artgen {

enum class EyeState { Open, Blink, Happy, Sad, Dizzy, Wide, Focused };
enum class MouthState { Smile, Open, Grin, Frown, Wobbly, Oh, Flat };

struct Limb {
    double angle = 10;   // degrees away from hanging straight down, outward positive
    double reach = 1.0;  // length factor; below 1 bends the limb (a lifted knee)
};

struct Pose {
    // Whole figure, about the middle of its feet.
    double rise = 0;     // px above the ground
    double squash = 1;   // vertical scale; width keeps the volume
    double lean = 0;     // degrees, clockwise
    double fall = 0;     // 0 standing .. 1 lying on its back
    // Head against the body.
    double headTilt = 0;  // degrees, clockwise
    double headDrop = 0;  // px down
    double faceTurn = 0;  // -1..1: features slide toward where it looks or runs
    Limb armLeft, armRight, legLeft, legRight;  // as seen by the viewer
    double legSwing = 0;  // running legs swing sideways, degrees, left leg positive
    EyeState eyes = EyeState::Open;
    QPointF look;  // pupils, -1..1 each way
    MouthState mouth = MouthState::Smile;
    bool worried = false;  // brows up in the middle
    double earDroop = 0;   // 0..1
    double tailWag = 0;    // -1..1
    bool holdsChart = false;
    bool showDesk = true;  // desk-bound pets leave their desk to move about

    // Effects, each a phase 0..1 of its own little loop, or negative when off.
    double sparkles = -1;
    double tears = -1;
    double rainCloud = -1;
    double dizzyStars = -1;
    double sweat = -1;
    double speedLines = -1;
    int thinking = -1;     // the "..." bubble: how many dots, less one
    double chart = -1;     // how far the chart line has been drawn
    double waveMarks = -1;
    double landingDust = -1;
};

Pose poseFor(Action action, int frame, int frameCount);

}  // namespace artgen
