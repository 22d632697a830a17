// Draws one frame of one pet: the figure in its pose on a transparent canvas
// the size every frame image has.
#pragma once

#include "tools/artgen/pet_catalogue.h"
#include "tools/artgen/pet_design.h"
#include "tools/artgen/pose.h"

#include <QImage>
#include <QSize>

namespace artgen {

inline constexpr QSize kFrameSize{192, 208};

// `density` draws the same picture on a canvas that many times larger, for
// places that show a pet bigger than its frames (the share card's still).
QImage renderPose(const PetDesign& design, const Pose& pose, int density = 1);

// Running left is running right seen in a mirror.
QImage renderFrame(const PetDesign& design, Action action, int frame, int frameCount, int density = 1);

}  // namespace artgen
