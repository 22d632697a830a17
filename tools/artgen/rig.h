// Where a pet's parts sit in one frame: the body plan's proportions scaled by
// the design and moved by the pose. Figure space has its origin between the
// feet on the ground, y pointing down.
#pragma once

#include "tools/artgen/pet_design.h"
#include "tools/artgen/pose.h"

#include <QPointF>

namespace artgen {

struct Rig {
    const PetDesign& design;
    const Pose& pose;

    QPointF headCentre;
    double headRx = 0, headRy = 0;
    QPointF bodyCentre;
    double bodyRx = 0, bodyRy = 0;
    QPointF shoulderLeft, shoulderRight, hipLeft, hipRight;
    double armLength = 0, armWidth = 0, legLength = 0, legWidth = 0;
    QPointF handLeft, handRight, footLeft, footRight;

    QPointF faceCentre;  // midway between the eyes, already turned
    double eyeSpacing = 0, eyeSize = 0;
    double faceShift = 0;
    double topOfHead = 0;  // y of the crown, before hats

    // The point the head tilts about.
    QPointF neck() const;
    bool raisedLeft() const { return pose.armLeft.angle > 95; }
    bool raisedRight() const { return pose.armRight.angle > 95; }
};

Rig makeRig(const PetDesign& design, const Pose& pose);

}  // namespace artgen
