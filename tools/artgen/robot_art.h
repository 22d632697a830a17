// The market robot: no frames, just a cheerful warm image for a rising
// portfolio and a downcast cool one for a falling one.
#pragma once

#include <QImage>

namespace artgen {

enum class RobotMood { Positive, Negative };

// `density` as for a pet's still: the same drawing on a larger canvas.
QImage renderRobot(RobotMood mood, int density = 1);

}  // namespace artgen
