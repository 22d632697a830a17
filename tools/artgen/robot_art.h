// The market robot: no frames, just a cheerful warm image for a rising
// portfolio and a downcast cool one for a falling one.
#pragma once

#include <QImage>

namespace artgen {

enum class RobotMood { Positive, Negative };

QImage renderRobot(RobotMood mood);

}  // namespace artgen
