// Hair for every style: a back part drawn before the head and a front part
// (fringe, spikes, swoops) drawn over it.
#include "tools/artgen/painters.h"
#include "tools/artgen/style_kit.h"

#include <vector>

namespace artgen {

using namespace style;

namespace {

struct Unit {
    double x, y;  // in head radii from the head's centre
};

QPointF at(const Rig& rig, Unit u) { return rig.headCentre + QPointF(u.x * rig.headRx, u.y * rig.headRy); }

QPainterPath unitPolygon(const Rig& rig, const std::vector<Unit>& points) {
    QPainterPath path;
    for (size_t i = 0; i < points.size(); ++i) {
        if (i == 0) path.moveTo(at(rig, points[i]));
        else path.lineTo(at(rig, points[i]));
    }
    path.closeSubpath();
    return path;
}

// The fringe line, right to left, that the front hair ends on.
std::vector<Unit> fringe(HairStyle style) {
    switch (style) {
    case HairStyle::Bob:
        return {{1.04, 0.62}, {0.9, 0.6}, {0.8, -0.1}, {0.66, -0.3}, {0.5, -0.22}, {0.33, -0.32}, {0.16, -0.22},
                {0, -0.32}, {-0.16, -0.22}, {-0.33, -0.32}, {-0.5, -0.22}, {-0.66, -0.3}, {-0.8, -0.1}, {-0.9, 0.6}, {-1.04, 0.62}};
    case HairStyle::Curtain:
        return {{1.0, 0.2}, {0.82, 0.05}, {0.5, -0.34}, {0.16, -0.52}, {0, -0.72}, {-0.16, -0.52}, {-0.5, -0.34}, {-0.82, 0.05}, {-1.0, 0.2}};
    case HairStyle::Slick:
        return {{1.0, -0.02}, {0.75, -0.36}, {0.35, -0.56}, {-0.1, -0.62}, {-0.3, -0.42}, {-0.5, -0.56}, {-0.8, -0.3}, {-1.0, 0.02}};
    case HairStyle::Buzz:
        return {{0.98, -0.15}, {0.6, -0.5}, {0.2, -0.6}, {-0.2, -0.6}, {-0.6, -0.5}, {-0.98, -0.15}};
    case HairStyle::Swept:
        return {{1.0, 0.0}, {0.7, -0.3}, {0.3, -0.42}, {-0.2, -0.48}, {-0.6, -0.4}, {-0.95, 0.0}};
    case HairStyle::WildUp:
        return {{1.02, 0.1}, {0.8, -0.3}, {0.5, -0.5}, {0.3, -0.38}, {0.0, -0.56}, {-0.3, -0.38}, {-0.5, -0.5}, {-0.8, -0.3}, {-1.02, 0.1}};
    case HairStyle::Messy:
        return {{1.04, 0.3}, {0.86, 0.25}, {0.75, -0.2}, {0.55, -0.18}, {0.45, -0.4}, {0.2, -0.2}, {0.05, -0.42}, {-0.2, -0.22},
                {-0.4, -0.4}, {-0.55, -0.16}, {-0.75, -0.22}, {-0.86, 0.25}, {-1.04, 0.3}};
    default:
        // Long, tied and bunned styles share a soft parted fringe with side locks.
        return {{1.05, 0.5}, {0.9, 0.48}, {0.8, -0.05}, {0.62, -0.28}, {0.46, -0.14}, {0.28, -0.36}, {0.1, -0.5},
                {-0.06, -0.34}, {-0.24, -0.26}, {-0.42, -0.36}, {-0.6, -0.22}, {-0.8, -0.05}, {-0.9, 0.48}, {-1.05, 0.5}};
    }
}

// Points along the top of the head that spiky styles stick out from.
std::vector<Unit> spikes(HairStyle style) {
    switch (style) {
    case HairStyle::Spiky:
        return {{-1.05, -0.2}, {-1.2, -0.55}, {-0.85, -0.6}, {-0.9, -1.05}, {-0.5, -0.85}, {-0.35, -1.35}, {0.0, -1.0},
                {0.3, -1.38}, {0.5, -0.88}, {0.95, -1.05}, {0.85, -0.6}, {1.22, -0.55}, {1.05, -0.2}};
    case HairStyle::WildUp:
        return {{-1.08, -0.1}, {-1.4, -0.45}, {-1.0, -0.65}, {-1.2, -1.15}, {-0.6, -0.95}, {-0.55, -1.55}, {-0.1, -1.05},
                {0.15, -1.7}, {0.45, -1.0}, {0.95, -1.5}, {0.9, -0.85}, {1.42, -0.85}, {1.05, -0.45}, {1.1, -0.1}};
    case HairStyle::Tuft:
        return {{-0.9, -0.45}, {-0.55, -0.95}, {-0.35, -1.4}, {-0.1, -1.0}, {0.15, -1.45}, {0.3, -0.98}, {0.62, -1.3},
                {0.6, -0.9}, {0.9, -0.45}};
    case HairStyle::Swept:
        return {{-0.9, -0.5}, {-0.4, -1.08}, {0.4, -1.12}, {1.0, -1.05}, {1.55, -1.2}, {1.2, -0.7}, {0.95, -0.3}};
    default: return {};
    }
}

QPainterPath frontHair(const Rig& rig, HairStyle style) {
    const double capScale = style == HairStyle::Buzz ? 1.02 : 1.07;
    QPainterPath cap;
    cap.addEllipse(rig.headCentre + QPointF(0, -rig.headRy * 0.06), rig.headRx * capScale, rig.headRy * (capScale - 0.01));
    const std::vector<Unit> edge = fringe(style);
    // The polygon must run once round: top corners first, then the fringe left to right.
    std::vector<Unit> outline{{-1.6, 0.8}, {-1.6, -1.9}, {1.6, -1.9}, {1.6, 0.8}};
    outline.insert(outline.end(), edge.begin(), edge.end());
    QPainterPath hair = cap.intersected(unitPolygon(rig, outline));
    const std::vector<Unit> tips = spikes(style);
    if (!tips.empty()) hair = hair.united(unitPolygon(rig, tips));
    return hair.simplified();
}

void paintTail(QPainter& p, const Rig& rig, Unit root, Unit tip, double width, const QColor& colour) {
    QPainterPath tail(at(rig, root));
    tail.quadTo(at(rig, {root.x * 1.25, (root.y + tip.y) / 2}), at(rig, tip));
    paintStroke(p, tail, width, colour);
}

}  // namespace

void paintHairBehind(QPainter& p, const Rig& rig) {
    const PetDesign& d = rig.design;
    const QColor hair = d.colours.hair;
    const double rx = rig.headRx, ry = rig.headRy;
    const QPointF h = rig.headCentre;
    switch (d.hair) {
    case HairStyle::Long: {
        const QPainterPath back = smoothLoop({h + QPointF(-rx * 1.08, -ry * 0.2), h + QPointF(0, -ry * 1.08), h + QPointF(rx * 1.08, -ry * 0.2),
                                              h + QPointF(rx * 1.14, ry * 1.3), h + QPointF(rx * 0.8, ry * 1.75), h + QPointF(0, ry * 1.5),
                                              h + QPointF(-rx * 0.8, ry * 1.75), h + QPointF(-rx * 1.14, ry * 1.3)},
                                             0.5);
        paintShape(p, back, shadeOf(hair));
        break;
    }
    case HairStyle::Bob: {
        const QPainterPath back = smoothLoop({h + QPointF(-rx * 1.1, -ry * 0.1), h + QPointF(0, -ry * 1.1), h + QPointF(rx * 1.1, -ry * 0.1),
                                              h + QPointF(rx * 1.12, ry * 0.78), h + QPointF(0, ry * 0.9), h + QPointF(-rx * 1.12, ry * 0.78)},
                                             0.5);
        paintShape(p, back, shadeOf(hair));
        break;
    }
    case HairStyle::Pigtails:
        for (double side : {-1.0, 1.0}) {
            const QPainterPath tail = smoothLoop({h + QPointF(side * rx * 0.9, ry * 0.1), h + QPointF(side * rx * 1.32, ry * 0.45),
                                                  h + QPointF(side * rx * 1.12, ry * 1.2), h + QPointF(side * rx * 0.9, ry * 0.6)},
                                                 0.5);
            paintShape(p, tail, hair);
        }
        break;
    case HairStyle::TwinBuns:
        for (double side : {-1.0, 1.0}) {
            paintTail(p, rig, {side * 0.8, -0.7}, {side * 1.3, 1.45}, 13, hair);
            paintShape(p, circle(h + QPointF(side * rx * 0.72, -ry * 0.92), rx * 0.3), hair);
        }
        break;
    case HairStyle::Topknot:
        paintShape(p, circle(h + QPointF(0, -ry * 1.1), rx * 0.28), hair);
        paintShape(p, roundedRect(QRectF(h.x() - 10, h.y() - ry * 0.98, 20, 7), 3), d.colours.accent, Finish::Flat, 2.2);
        break;
    default: break;
    }
}

void paintHairInFront(QPainter& p, const Rig& rig) {
    const PetDesign& d = rig.design;
    if (d.hair == HairStyle::None) return;
    const QColor hair = d.colours.hair;
    paintShape(p, frontHair(rig, d.hair), hair);
    const QPointF h = rig.headCentre;
    if (d.hair == HairStyle::Pigtails) {
        for (double side : {-1.0, 1.0})
            paintShape(p, circle(h + QPointF(side * rig.headRx * 0.98, rig.headRy * 0.18), 6), d.colours.accent, Finish::Flat, 2.2);
    }
}

}  // namespace artgen
