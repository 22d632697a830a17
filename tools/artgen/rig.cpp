#include "tools/artgen/rig.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace artgen {

namespace {

double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

QPointF limbEnd(QPointF root, double angleDegrees, double side, double length) {
    const double a = radians(angleDegrees);
    return root + QPointF(side * std::sin(a), std::cos(a)) * length;
}

// A kid's arms are short against its big head: raised straight up they would
// cover the face, so they open into a V and stretch a little to clear it.
QPointF raisedHand(const Rig& rig, QPointF shoulder, const Limb& arm, double side) {
    if (rig.design.plan == BodyPlan::Kid && arm.angle > 95)
        return limbEnd(shoulder, std::min(arm.angle, 126.0), side, rig.armLength * arm.reach * 1.18);
    return limbEnd(shoulder, arm.angle, side, rig.armLength * arm.reach);
}

}  // namespace

QPointF Rig::neck() const { return {headCentre.x(), headCentre.y() + headRy * 0.8}; }

Rig makeRig(const PetDesign& d, const Pose& pose) {
    Rig rig{d, pose};
    const double hs = d.headScale, bs = d.bodyScale;
    switch (d.plan) {
    case BodyPlan::Critter:
        rig.headRx = 52 * hs;
        rig.headRy = 45 * hs;
        rig.headCentre = {0, -106 - (hs - 1) * 30};
        rig.bodyRx = 36 * bs;
        rig.bodyRy = 33;
        rig.bodyCentre = {0, -40};
        rig.shoulderLeft = {-(rig.bodyRx - 10), -58};
        rig.armLength = 24;
        rig.armWidth = 15;
        rig.hipLeft = {-rig.bodyRx * 0.46, -20};
        rig.legLength = 10;
        rig.legWidth = 19;
        rig.faceCentre = rig.headCentre + QPointF(0, 4);
        rig.eyeSpacing = 20 * hs;
        rig.eyeSize = 10 * hs;
        break;
    case BodyPlan::Kid:
        rig.headRx = 45 * hs;
        rig.headRy = 42 * hs;
        rig.headCentre = {0, -122 - (hs - 1) * 30};
        rig.bodyRx = 22 * bs;
        rig.bodyRy = 24;
        rig.bodyCentre = {0, -57};
        rig.shoulderLeft = {-(rig.bodyRx - 3), -74};
        rig.armLength = 31;
        rig.armWidth = 11;
        rig.hipLeft = {-10 * bs, -36};
        rig.legLength = 28;
        rig.legWidth = 13;
        rig.faceCentre = rig.headCentre + QPointF(0, 10 * hs);
        rig.eyeSpacing = 17 * hs;
        rig.eyeSize = 9 * hs;
        break;
    case BodyPlan::Blob:
        rig.bodyRx = 54 * bs;
        rig.bodyRy = 62;
        rig.bodyCentre = {0, -66};
        rig.headRx = rig.bodyRx * 0.96;
        rig.headRy = 46;
        rig.headCentre = {0, rig.bodyCentre.y() - rig.bodyRy + rig.headRy};
        rig.shoulderLeft = {-(rig.bodyRx - 8), -62};
        rig.armLength = 20;
        rig.armWidth = 15;
        rig.hipLeft = {-20 * bs, -12};
        rig.legLength = 3;
        rig.legWidth = 16;
        rig.faceCentre = rig.headCentre + QPointF(0, 4);
        rig.eyeSpacing = 22 * bs;
        rig.eyeSize = 10;
        break;
    }
    rig.shoulderRight = {-rig.shoulderLeft.x(), rig.shoulderLeft.y()};
    rig.hipRight = {-rig.hipLeft.x(), rig.hipLeft.y()};
    rig.topOfHead = rig.headCentre.y() - rig.headRy;

    rig.faceShift = pose.faceTurn * rig.headRx * 0.22;
    rig.faceCentre += QPointF(rig.faceShift, 0);

    if (pose.holdsChart) {
        // Both hands hold the chart's sides in front of the tummy, below the
        // face on a blob, whose face is its body.
        const double chartHalf = std::max(30.0, d.plan == BodyPlan::Blob ? rig.bodyRx * 0.75 : rig.bodyRx + 6);
        const double chartY = d.plan == BodyPlan::Blob ? rig.bodyCentre.y() + rig.bodyRy * 0.5 : rig.bodyCentre.y() - 4;
        rig.handLeft = {-chartHalf, chartY};
        rig.handRight = {chartHalf, chartY};
    } else {
        rig.handLeft = raisedHand(rig, rig.shoulderLeft, pose.armLeft, -1);
        rig.handRight = raisedHand(rig, rig.shoulderRight, pose.armRight, 1);
    }
    // Stubby legs barely move when they swing; a running stride stretches them.
    const double stride = pose.legSwing != 0 && d.plan != BodyPlan::Kid ? 1.7 : 1.0;
    rig.footLeft = limbEnd(rig.hipLeft, pose.legLeft.angle - pose.legSwing, -1, rig.legLength * pose.legLeft.reach * stride);
    rig.footRight = limbEnd(rig.hipRight, pose.legRight.angle - pose.legSwing, 1, rig.legLength * pose.legRight.reach * stride);
    // Feet rest on the ground and never sink into it, however the leg swings.
    const double lowest = d.plan == BodyPlan::Kid ? -8 : (d.plan == BodyPlan::Blob ? -9 : -10);
    rig.footLeft.setY(std::min(rig.footLeft.y(), lowest));
    rig.footRight.setY(std::min(rig.footRight.y(), lowest));
    return rig;
}

}  // namespace artgen
