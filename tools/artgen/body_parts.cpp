// Tails, legs, bodies, arms, ears and heads for every body plan.
#include "tools/artgen/painters.h"
#include "tools/artgen/style_kit.h"

#include <cmath>
#include <numbers>

namespace artgen {

using namespace style;

namespace {

const QColor kShoe{74, 62, 78};
const QColor kPinkInner{255, 182, 190};


bool isBird(const PetDesign& d) { return d.muzzle == MuzzleStyle::Beak || d.muzzle == MuzzleStyle::Bill; }

bool hasShortSleeves(Outfit o) {
    return o == Outfit::Tee || o == Outfit::Polo || o == Outfit::Dress || o == Outfit::Sailor || o == Outfit::Explorer;
}

bool wearsTrousers(Outfit o) {
    return o == Outfit::Suit || o == Outfit::Jumpsuit || o == Outfit::Pajama || o == Outfit::Polo ||
           o == Outfit::Hoodie || o == Outfit::LabCoat || o == Outfit::Maid;
}

// A torso or skirt: flat top with rounded shoulders, widening to a rounded hem.
QPainterPath trapezoid(double topY, double bottomY, double halfTop, double halfBottom, double radius) {
    QPainterPath path;
    path.moveTo(-halfTop, topY + radius);
    path.quadTo(-halfTop, topY, -halfTop + radius, topY);
    path.lineTo(halfTop - radius, topY);
    path.quadTo(halfTop, topY, halfTop, topY + radius);
    path.lineTo(halfBottom, bottomY - radius * 0.6);
    path.quadTo(halfBottom, bottomY, halfBottom - radius, bottomY);
    path.quadTo(0, bottomY + 3, -halfBottom + radius, bottomY);
    path.quadTo(-halfBottom, bottomY, -halfBottom, bottomY - radius * 0.6);
    path.closeSubpath();
    return path;
}

QPainterPath headShape(const Rig& rig) {
    const QPointF c = rig.headCentre;
    const double rx = rig.headRx, ry = rig.headRy;
    // Wider at the cheeks than an ellipse: the soft "mochi" head of the set.
    return smoothLoop({c + QPointF(0, -ry), c + QPointF(rx * 0.78, -ry * 0.74), c + QPointF(rx, ry * 0.08),
                       c + QPointF(rx * 0.74, ry * 0.8), c + QPointF(0, ry), c + QPointF(-rx * 0.74, ry * 0.8),
                       c + QPointF(-rx, ry * 0.08), c + QPointF(-rx * 0.78, -ry * 0.74)},
                      0.62);
}

QPainterPath blobShape(const Rig& rig) {
    const QPointF c = rig.bodyCentre;
    const double rx = rig.bodyRx, ry = rig.bodyRy;
    return smoothLoop({c + QPointF(0, -ry), c + QPointF(rx * 0.72, -ry * 0.8), c + QPointF(rx, ry * 0.1),
                       c + QPointF(rx * 0.8, ry * 0.82), c + QPointF(0, ry), c + QPointF(-rx * 0.8, ry * 0.82),
                       c + QPointF(-rx, ry * 0.1), c + QPointF(-rx * 0.72, -ry * 0.8)},
                      0.6);
}

// A ring of puffs, for wool and clouds.
QPainterPath puffRing(QPointF centre, double rx, double ry, int puffs, double puffRadius) {
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addEllipse(centre, rx, ry);
    for (int i = 0; i < puffs; ++i) {
        const double a = 2 * std::numbers::pi * i / puffs;
        path.addEllipse(centre + QPointF(std::cos(a) * rx, std::sin(a) * ry), puffRadius, puffRadius);
    }
    return path.simplified();
}

void paintStripesInside(QPainter& p, const QPainterPath& shape, const QColor& colour, double spacing, double width) {
    Saved saved(p);
    p.setClipPath(shape, Qt::IntersectClip);
    const QRectF box = shape.boundingRect();
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap));
    for (double y = box.top() + spacing * 0.7; y < box.bottom(); y += spacing) p.drawLine(QPointF(box.left(), y), QPointF(box.right(), y));
}

void paintKidTorso(QPainter& p, const Rig& rig) {
    const PetDesign& d = rig.design;
    const Palette& c = d.colours;
    const double w = rig.bodyRx;
    const double top = -82, waist = -40;
    const QColor topColour = orElse(c.top, QColor(240, 240, 240));
    const QColor bottomColour = orElse(c.bottom, topColour);

    switch (d.outfit) {
    case Outfit::Robe: {
        const QPainterPath robe = trapezoid(top, -12, w * 0.9, w * 1.55, 10);
        paintShape(p, robe, topColour);
        QPainterPath trim(QPointF(0, top + 6));
        trim.lineTo(0, -14);
        inkLine(p, trim, 5, orElse(c.accent2, kInk));
        paintShape(p, roundedRect(QRectF(-w * 1.05, -52, w * 2.1, 9), 4), orElse(c.accent2, bottomColour), Finish::Flat, 2.4);
        QPainterPath collar(QPointF(-12, top));
        collar.lineTo(0, top + 14);
        collar.lineTo(12, top);
        inkLine(p, collar, 2.6);
        return;
    }
    case Outfit::Dress:
    case Outfit::Sailor:
    case Outfit::Maid: {
        const QPainterPath skirt = trapezoid(-50, -24, w * 0.95, w * 1.6, 8);
        paintShape(p, skirt, bottomColour);
        paintShape(p, trapezoid(top, -46, w * 0.85, w * 0.95, 9), topColour);
        if (d.outfit == Outfit::Maid) {
            paintShape(p, trapezoid(-58, -27, w * 0.55, w * 1.0, 6), orElse(c.accent, Qt::white), Finish::Flat, 2.4);
            paintShape(p, trapezoid(top + 4, -58, w * 0.42, w * 0.5, 4), orElse(c.accent, Qt::white), Finish::Flat, 2.4);
        }
        if (d.outfit == Outfit::Sailor) {
            paintShape(p, polygon({{-w * 0.85, top + 2}, {0, top + 20}, {w * 0.85, top + 2}, {w * 0.5, top - 1}, {0, top + 10}, {-w * 0.5, top - 1}}),
                       bottomColour, Finish::Flat, 2.4);
            paintShape(p, circle({0, top + 19}, 5), orElse(c.accent, kInk), Finish::Flat, 2.2);
            paintShape(p, polygon({{0, top + 19}, {-9, top + 29}, {-3, top + 30}}), orElse(c.accent, kInk), Finish::Flat, 2.0);
            paintShape(p, polygon({{0, top + 19}, {9, top + 29}, {3, top + 30}}), orElse(c.accent, kInk), Finish::Flat, 2.0);
        }
        if (d.outfit == Outfit::Dress) {
            paintShape(p, roundedRect(QRectF(-w * 0.95, -52, w * 1.9, 7), 3), orElse(c.accent, bottomColour), Finish::Flat, 2.2);
        }
        return;
    }
    case Outfit::LabCoat: {
        paintShape(p, trapezoid(top, -24, w * 0.9, w * 1.3, 9), topColour);
        paintShape(p, polygon({{-8, top}, {8, top}, {6, -44}, {-6, -44}}), orElse(c.accent, QColor(120, 170, 230)), Finish::Flat, 2.2);
        QPainterPath lapels(QPointF(-8, top));
        lapels.lineTo(-3, -40);
        lapels.moveTo(8, top);
        lapels.lineTo(3, -40);
        lapels.moveTo(0, -40);
        lapels.lineTo(0, -25);
        inkLine(p, lapels, 2.4);
        paintShape(p, roundedRect(QRectF(w * 0.35, -56, 12, 9), 2), topColour, Finish::Flat, 2.0);
        return;
    }
    default: break;
    }

    const bool shorts = d.outfit == Outfit::Tee || d.outfit == Outfit::Explorer;
    if (shorts) paintShape(p, trapezoid(-50, -28, w * 0.95, w * 1.12, 6), bottomColour);
    paintShape(p, trapezoid(top, waist, w * 0.88, w * 1.02, 10), topColour);

    switch (d.outfit) {
    case Outfit::Suit:
        paintShape(p, polygon({{-9, top}, {9, top}, {0, top + 22}}), orElse(c.accent2, Qt::white), Finish::Flat, 2.2);
        {
            QPainterPath lapel(QPointF(-11, top));
            lapel.lineTo(0, top + 26);
            lapel.lineTo(11, top);
            lapel.moveTo(0, top + 26);
            lapel.lineTo(0, waist);
            inkLine(p, lapel, 2.4);
        }
        break;
    case Outfit::Hoodie:
        paintShape(p, roundedRect(QRectF(-w * 0.6, -56, w * 1.2, 13), 5), shadeOf(topColour), Finish::Flat, 2.2);
        inkLine(p, [] { QPainterPath s(QPointF(-6, -80)); s.lineTo(-7, -66); s.moveTo(6, -80); s.lineTo(7, -66); return s; }(), 2.2);
        break;
    case Outfit::Jumpsuit:
        paintShape(p, roundedRect(QRectF(-w * 1.02, -48, w * 2.04, 7), 3), orElse(c.accent, kInk), Finish::Flat, 2.2);
        paintShape(p, circle({0, -64}, 6), orElse(c.accent2, Qt::white), Finish::Flat, 2.2);
        break;
    case Outfit::Pajama:
        for (QPointF dot : {QPointF(-10, -70), QPointF(8, -62), QPointF(-4, -52), QPointF(12, -76)})
            fillOnly(p, circle(dot, 2.6), QColor(255, 255, 255, 220));
        break;
    case Outfit::Polo:
        paintShape(p, polygon({{-12, top}, {0, top + 8}, {-5, top + 13}}), orElse(c.accent, Qt::white), Finish::Flat, 2.0);
        paintShape(p, polygon({{12, top}, {0, top + 8}, {5, top + 13}}), orElse(c.accent, Qt::white), Finish::Flat, 2.0);
        break;
    case Outfit::Explorer:
        paintShape(p, roundedRect(QRectF(-w * 0.7, -72, 11, 10), 2), topColour, Finish::Flat, 2.0);
        paintShape(p, roundedRect(QRectF(w * 0.7 - 11, -72, 11, 10), 2), topColour, Finish::Flat, 2.0);
        paintShape(p, roundedRect(QRectF(-w * 1.02, -46, w * 2.04, 6), 3), orElse(c.accent2, kInk), Finish::Flat, 2.0);
        break;
    case Outfit::Tee:
        if (d.id == "gian" || d.id == "nimbus") {
            // A chest emblem so the shirt reads as a favourite.
            paintShape(p, circle({0, -64}, 7.5), orElse(c.accent, Qt::white), Finish::Flat, 2.2);
        }
        break;
    default: break;
    }
}

void paintCritterBody(QPainter& p, const Rig& rig) {
    const PetDesign& d = rig.design;
    const Palette& c = d.colours;
    const QPainterPath body = ellipse(rig.bodyCentre, rig.bodyRx, rig.bodyRy);
    if (d.outfit == Outfit::None) {
        if (d.pattern == Pattern::WoolHead) {
            paintShape(p, puffRing(rig.bodyCentre, rig.bodyRx * 0.9, rig.bodyRy * 0.86, 10, 9), c.belly);
            return;
        }
        paintShape(p, body, c.main);
        if (d.pattern == Pattern::Belly || c.belly != c.main) {
            paintShape(p, ellipse(rig.bodyCentre + QPointF(0, 6), rig.bodyRx * 0.62, rig.bodyRy * 0.66), orElse(c.belly, c.main),
                       Finish::Flat, 0);
        }
        if (d.pattern == Pattern::Calico) {
            Saved saved(p);
            p.setClipPath(body, Qt::IntersectClip);
            fillOnly(p, circle(rig.bodyCentre + QPointF(rig.bodyRx * 0.7, -10), 16), QColor(240, 160, 80));
        }
        inkLine(p, body, kLineWidth);
        return;
    }
    const QColor top = orElse(c.top, c.main);
    paintShape(p, body, top);
    const QPointF neck(0, rig.bodyCentre.y() - rig.bodyRy + 6);
    switch (d.outfit) {
    case Outfit::Stripes: {
        paintStripesInside(p, body, orElse(c.accent2, kInk), 11, 5);
        inkLine(p, body, kLineWidth);
        break;
    }
    case Outfit::Shirt:
        paintShape(p, polygon({neck + QPointF(-14, -2), neck + QPointF(0, 8), neck + QPointF(-4, 14)}), top, Finish::Flat, 2.2);
        paintShape(p, polygon({neck + QPointF(14, -2), neck + QPointF(0, 8), neck + QPointF(4, 14)}), top, Finish::Flat, 2.2);
        break;
    case Outfit::Hoodie:
        paintShape(p, roundedRect(QRectF(-rig.bodyRx * 0.55, rig.bodyCentre.y() + 4, rig.bodyRx * 1.1, 14), 6), shadeOf(top),
                   Finish::Flat, 2.2);
        break;
    case Outfit::Robe:
        paintShape(p, roundedRect(QRectF(-13, rig.bodyCentre.y() - 12, 26, 24), 3), orElse(c.accent2, Qt::white), Finish::Flat, 2.2);
        paintShape(p, circle(rig.bodyCentre, 5.5), top, Finish::Flat, 2.0);
        break;
    case Outfit::LabCoat: {
        QPainterPath seam(neck);
        seam.lineTo(0, rig.bodyCentre.y() + rig.bodyRy);
        inkLine(p, seam, 2.4);
        for (double y : {-6.0, 8.0}) fillOnly(p, circle(rig.bodyCentre + QPointF(6, y), 2.6), orElse(c.accent, kInk));
        break;
    }
    default: break;
    }
}

}  // namespace

void paintTail(QPainter& p, const Rig& rig) {
    const PetDesign& d = rig.design;
    const QColor fur = d.colours.main;
    const double side = 1;  // tails peek out on the viewer's right
    const QPointF base(side * rig.bodyRx * 0.7, rig.bodyCentre.y() + rig.bodyRy * 0.35);
    Saved saved(p);
    p.translate(base);
    p.rotate(rig.pose.tailWag * 10);
    switch (d.tail) {
    case TailStyle::None: break;
    case TailStyle::Stub: paintShape(p, circle({10, -2}, 10), fur); break;
    case TailStyle::Cat: {
        QPainterPath tail(QPointF(0, 0));
        tail.cubicTo(QPointF(30, 6), QPointF(40, -10), QPointF(30, -34));
        paintStroke(p, tail, 11, fur);
        if (d.pattern == Pattern::Tabby) {
            Saved s2(p);
            p.setPen(QPen(shadeOf(shadeOf(fur)), 3, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(33, -8), QPointF(40, -12));
            p.drawLine(QPointF(33, -20), QPointF(40, -20));
        }
        break;
    }
    case TailStyle::Curl: paintShape(p, circle({12, -8}, 11), fur); break;
    case TailStyle::Dragon: {
        const QPainterPath tail = smoothLoop({{-4, -14}, {26, -10}, {46, -30}, {40, -4}, {22, 10}, {-4, 8}}, 0.45);
        paintShape(p, tail, fur);
        paintShape(p, polygon({{18, -12}, {22, -22}, {27, -11}}), orElse(d.colours.accent, fur), Finish::Flat, 2.2);
        paintShape(p, polygon({{30, -16}, {36, -27}, {38, -14}}), orElse(d.colours.accent, fur), Finish::Flat, 2.2);
        break;
    }
    case TailStyle::Otter: {
        const QPainterPath tail = smoothLoop({{-6, -8}, {20, -6}, {38, 6}, {36, 14}, {16, 12}, {-6, 10}}, 0.5);
        paintShape(p, tail, shadeOf(fur));
        break;
    }
    case TailStyle::Fluffy: {
        const QPainterPath tail = smoothLoop({{-4, 0}, {14, -30}, {34, -50}, {44, -30}, {34, -14}, {12, 6}}, 0.55);
        paintShape(p, tail, fur);
        break;
    }
    }
}

void paintLegs(QPainter& p, const Rig& rig) {
    const PetDesign& d = rig.design;
    const Palette& c = d.colours;
    if (d.has(Accessory::Cloud)) return;  // riding its cloud; the cloud hides the legs
    for (bool left : {true, false}) {
        const QPointF hip = left ? rig.hipLeft : rig.hipRight;
        const QPointF foot = left ? rig.footLeft : rig.footRight;
        switch (d.plan) {
        case BodyPlan::Kid: {
            if (d.outfit != Outfit::Robe) {
                const QColor leg = wearsTrousers(d.outfit) ? orElse(c.bottom, c.main) : c.main;
                paintSegment(p, hip, foot, rig.legWidth, leg);
            }
            const QColor shoe = d.outfit == Outfit::Jumpsuit ? orElse(c.accent, kShoe)
                                : d.plan == BodyPlan::Kid && (d.outfit == Outfit::Dress || d.outfit == Outfit::Sailor)
                                    ? orElse(c.accent, kShoe)
                                    : kShoe;
            paintShape(p, ellipse(foot + QPointF(left ? -2 : 2, 1), 10.5, 6.5), shoe);
            break;
        }
        case BodyPlan::Critter: {
            const QColor fur = d.pattern == Pattern::WoolHead ? shadeOf(shadeOf(c.main)) : c.main;
            paintSegment(p, hip, foot, rig.legWidth, fur);
            paintShape(p, ellipse(foot + QPointF(left ? -2 : 2, 0), 12.5, 8.5), fur);
            break;
        }
        case BodyPlan::Blob: {
            const QColor feet = isBird(d) ? orElse(c.accent, c.main) : shadeOf(c.main);
            paintShape(p, ellipse(foot + QPointF(left ? -3 : 3, -1), 13, 7.5), feet);
            break;
        }
        }
    }
}

void paintBody(QPainter& p, const Rig& rig) {
    const PetDesign& d = rig.design;
    const Palette& c = d.colours;
    switch (d.plan) {
    case BodyPlan::Kid: paintKidTorso(p, rig); break;
    case BodyPlan::Critter: paintCritterBody(p, rig); break;
    case BodyPlan::Blob: {
        const QPainterPath body = blobShape(rig);
        paintShape(p, body, c.main);
        Saved saved(p);
        p.setClipPath(body, Qt::IntersectClip);
        if (d.pattern == Pattern::Belly) {
            fillOnly(p, ellipse(rig.bodyCentre + QPointF(0, rig.bodyRy * 0.42), rig.bodyRx * 0.66, rig.bodyRy * 0.5), c.belly);
        } else if (d.pattern == Pattern::Penguin) {
            QPainterPath mask;
            mask.setFillRule(Qt::WindingFill);
            mask.addEllipse(rig.bodyCentre + QPointF(0, rig.bodyRy * 0.3), rig.bodyRx * 0.7, rig.bodyRy * 0.66);
            mask.addEllipse(rig.faceCentre + QPointF(-rig.eyeSpacing * 0.75, 0), rig.bodyRx * 0.42, rig.bodyRy * 0.36);
            mask.addEllipse(rig.faceCentre + QPointF(rig.eyeSpacing * 0.75, 0), rig.bodyRx * 0.42, rig.bodyRy * 0.36);
            fillOnly(p, mask.simplified(), c.belly);
        } else if (d.pattern == Pattern::Dimples) {
            for (QPointF dot : {QPointF(-30, -40), QPointF(-18, -28), QPointF(26, -36), QPointF(36, -54), QPointF(8, -20),
                                QPointF(-40, -62), QPointF(20, -104), QPointF(-24, -110)})
                fillOnly(p, circle(dot + QPointF(0, rig.bodyCentre.y() + 66), 1.8), shadeOf(c.main));
        }
        p.setClipping(false);
        inkLine(p, body, kLineWidth);
        break;
    }
    }
}

void paintArm(QPainter& p, const Rig& rig, bool left) {
    const PetDesign& d = rig.design;
    const Palette& c = d.colours;
    const QPointF shoulder = left ? rig.shoulderLeft : rig.shoulderRight;
    const QPointF hand = left ? rig.handLeft : rig.handRight;
    switch (d.plan) {
    case BodyPlan::Kid: {
        const bool shortSleeve = hasShortSleeves(d.outfit);
        const QColor sleeve = orElse(c.top, c.main);
        if (shortSleeve) {
            paintSegment(p, shoulder, hand, rig.armWidth - 1, c.main);
            paintSegment(p, shoulder, shoulder + (hand - shoulder) * 0.32, rig.armWidth + 3, sleeve);
        } else {
            const double width = d.outfit == Outfit::Robe ? rig.armWidth + 5 : rig.armWidth;
            paintSegment(p, shoulder, shoulder + (hand - shoulder) * 0.86, width, sleeve);
        }
        paintShape(p, circle(hand, 6.8), c.main, Finish::Flat);
        break;
    }
    case BodyPlan::Critter: {
        const QColor fur = d.outfit != Outfit::None && d.outfit != Outfit::Stripes ? orElse(c.top, c.main) : c.main;
        paintSegment(p, shoulder, hand, rig.armWidth, d.outfit == Outfit::Stripes ? c.top : fur);
        paintShape(p, circle(hand, rig.armWidth * 0.62), c.main, Finish::Flat);
        break;
    }
    case BodyPlan::Blob: {
        paintSegment(p, shoulder, hand, rig.armWidth, c.main);
        break;
    }
    }
}

void paintEarsBehind(QPainter& p, const Rig& rig) {
    const PetDesign& d = rig.design;
    const Palette& c = d.colours;
    const QPointF h = rig.headCentre;
    const double rx = rig.headRx, ry = rig.headRy;
    const double droop = rig.pose.earDroop;
    const QColor inner = kPinkInner;

    if (d.pattern == Pattern::WoolHead) paintShape(p, puffRing(h + QPointF(0, -6), rx * 0.98, ry * 0.92, 12, 13), c.belly);

    for (double side : {-1.0, 1.0}) {
        Saved saved(p);
        switch (d.ears) {
        case EarStyle::Round:
        case EarStyle::Mouse: {
            const double r = d.ears == EarStyle::Mouse ? rx * 0.36 : rx * 0.28;
            const QPointF at = h + QPointF(side * rx * 0.66, -ry * 0.74 + droop * 4);
            paintShape(p, circle(at, r), c.main);
            fillOnly(p, circle(at + QPointF(side * -1.5, 2), r * 0.55), d.ears == EarStyle::Mouse ? kPinkInner : shadeOf(c.main));
            break;
        }
        case EarStyle::Small: {
            const QPointF at = h + QPointF(side * rx * 0.56, -ry * 0.82 + droop * 3);
            paintShape(p, circle(at, rx * 0.19), c.main);
            break;
        }
        case EarStyle::Tiny: {
            const QPointF at = h + QPointF(side * rx * 0.5, -ry * 0.84);
            paintShape(p, ellipse(at, rx * 0.14, rx * 0.11), shadeOf(c.main));
            break;
        }
        case EarStyle::Cat:
        case EarStyle::Dog:
        case EarStyle::Pointed: {
            const double tall = d.ears == EarStyle::Pointed ? 1.35 : (d.ears == EarStyle::Dog ? 1.05 : 1.0);
            p.translate(h + QPointF(side * rx * 0.58, -ry * 0.62));
            p.rotate(side * (18 + droop * 28));
            const double w = rx * 0.3, t = ry * 0.62 * tall;
            const QPainterPath ear = smoothLoop({{-w, 6}, {-w * 0.2, -t}, {w * 0.2, -t}, {w, 6}}, 0.35);
            paintShape(p, ear, c.main);
            fillOnly(p, smoothLoop({{-w * 0.5, 2}, {-w * 0.1, -t * 0.66}, {w * 0.1, -t * 0.66}, {w * 0.5, 2}}, 0.35),
                     d.ears == EarStyle::Pointed ? shadeOf(c.main) : inner);
            break;
        }
        case EarStyle::Rabbit: {
            p.translate(h + QPointF(side * rx * 0.34, -ry * 0.7));
            p.rotate(side * (8 + droop * 60));
            const QPainterPath ear = ellipse({0, -30}, rx * 0.2, 34);
            paintShape(p, ear, c.main);
            fillOnly(p, ellipse({0, -28}, rx * 0.09, 24), kPinkInner);
            break;
        }
        case EarStyle::Horns: {
            const QPointF at = h + QPointF(side * rx * 0.38, -ry * 0.9);
            const QPainterPath horn = smoothLoop({at + QPointF(-7, 8), at + QPointF(side * 4, -16), at + QPointF(7, 8)}, 0.4);
            paintShape(p, horn, orElse(c.accent, c.main));
            break;
        }
        default: break;
        }
    }
}

void paintEarsInFront(QPainter& p, const Rig& rig) {
    const PetDesign& d = rig.design;
    if (d.ears != EarStyle::Floppy) return;
    for (double side : {-1.0, 1.0}) {
        Saved saved(p);
        p.translate(rig.headCentre + QPointF(side * rig.headRx * 0.86, -rig.headRy * 0.18));
        p.rotate(side * (-30 + rig.pose.earDroop * 25));
        paintShape(p, ellipse({side * 8, 6}, 16, 9), shadeOf(d.colours.main));
    }
}

void paintHead(QPainter& p, const Rig& rig) {
    const PetDesign& d = rig.design;
    const Palette& c = d.colours;
    if (d.plan == BodyPlan::Blob) return;  // the face sits on the body itself
    const QPainterPath head = headShape(rig);
    paintShape(p, head, c.main);
    Saved saved(p);
    p.setClipPath(head, Qt::IntersectClip);
    const QPointF h = rig.headCentre;
    switch (d.pattern) {
    case Pattern::Tabby: {
        p.setPen(QPen(shadeOf(shadeOf(c.main)), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(h + QPointF(0, -rig.headRy), h + QPointF(0, -rig.headRy * 0.62));
        p.drawLine(h + QPointF(-12, -rig.headRy * 0.98), h + QPointF(-9, -rig.headRy * 0.7));
        p.drawLine(h + QPointF(12, -rig.headRy * 0.98), h + QPointF(9, -rig.headRy * 0.7));
        p.drawLine(h + QPointF(-rig.headRx, 2), h + QPointF(-rig.headRx * 0.8, 4));
        p.drawLine(h + QPointF(rig.headRx, 2), h + QPointF(rig.headRx * 0.8, 4));
        break;
    }
    case Pattern::Calico:
        fillOnly(p, circle(h + QPointF(-rig.headRx * 0.7, -rig.headRy * 0.6), 22), QColor(240, 160, 80));
        fillOnly(p, circle(h + QPointF(rig.headRx * 0.75, -rig.headRy * 0.7), 17), QColor(60, 54, 60));
        break;
    case Pattern::Stitches: {
        QPainterPath stitch(h + QPointF(12, -rig.headRy * 0.5));
        stitch.lineTo(h + QPointF(32, -rig.headRy * 0.3));
        for (int i = 0; i < 3; ++i) {
            const QPointF m = h + QPointF(16 + i * 6.5, -rig.headRy * 0.46 + i * 3);
            stitch.moveTo(m + QPointF(-3, -4));
            stitch.lineTo(m + QPointF(3, 4));
        }
        inkLine(p, stitch, 2.0, QColor(90, 110, 80));
        break;
    }
    default: break;
    }
    p.setClipping(false);
    inkLine(p, head, kLineWidth);
}

}  // namespace artgen
