// Hats, glasses, ties, bells, desks, clouds and the things pets hold. Each is
// drawn from the rig's anchors in the design's own colours.
#include "tools/artgen/painters.h"
#include "tools/artgen/style_kit.h"

#include <cmath>
#include <numbers>

namespace artgen {

using namespace style;

namespace {

using A = Accessory;

const QColor kGoldFill{255, 200, 70};
const QColor kSilver{214, 222, 232};
const QColor kWood{196, 142, 92};
const QColor kLeaf{110, 190, 90};


QPointF crown(const Rig& rig) { return rig.headCentre + QPointF(0, -rig.headRy); }

QPointF neckPoint(const Rig& rig) {
    if (rig.design.plan == BodyPlan::Kid) return {0, -82};
    if (rig.design.plan == BodyPlan::Blob) return rig.faceCentre + QPointF(-rig.faceShift, 30);
    return {0, rig.headCentre.y() + rig.headRy - 4};
}

// ---- behind the body ----

void paintCape(QPainter& p, const Rig& rig) {
    const QColor outside = orElse(rig.design.colours.accent, Qt::white);
    const QColor lining = orElse(rig.design.colours.accent2, QColor(200, 50, 60));
    const double sway = rig.pose.legSwing * 0.3 + rig.pose.lean;
    const QPainterPath cape = smoothLoop({{-20, -82}, {20, -82}, {46 - sway, -20}, {40 - sway, -6}, {0, -10}, {-40 - sway, -6}, {-46 - sway, -20}}, 0.4);
    paintShape(p, cape, outside);
    fillOnly(p, smoothLoop({{-14, -70}, {14, -70}, {34 - sway, -16}, {0, -14}, {-34 - sway, -16}}, 0.4), withAlpha(lining, 200));
}

void paintBackpack(QPainter& p, const Rig& rig) {
    const QColor bag = orElse(rig.design.colours.accent2, kWood);
    paintShape(p, roundedRect(QRectF(-30, -82, 60, 50), 12), bag);
    paintShape(p, roundedRect(QRectF(-34, -60, 12, 22), 5), shadeOf(bag), Finish::Flat, 2.2);
}

void paintFlowingScarf(QPainter& p, const Rig& rig) {
    const QColor scarf = orElse(rig.design.colours.accent2, QColor(220, 60, 60));
    const double flap = std::sin(rig.pose.legSwing * 0.05 + rig.pose.headTilt * 0.2 + rig.pose.rise * 0.1) * 6;
    QPainterPath tail(QPointF(-6, -84));
    tail.cubicTo(QPointF(-30, -86 + flap), QPointF(-44, -70 - flap), QPointF(-64, -78 + flap));
    paintStroke(p, tail, 10, scarf);
}

// ---- on the body ----

void paintTie(QPainter& p, const Rig& rig) {
    const QPointF n = neckPoint(rig);
    const QColor tie = orElse(rig.design.colours.accent, QColor(60, 100, 200));
    const double length = rig.design.plan == BodyPlan::Kid ? 30 : 34;
    paintShape(p, polygon({n + QPointF(-5, 2), n + QPointF(5, 2), n + QPointF(7, length - 6), n + QPointF(0, length), n + QPointF(-7, length - 6)}),
               tie, Finish::Flat, 2.2);
    paintShape(p, roundedRect(QRectF(n.x() - 6, n.y() - 3, 12, 9), 3), tie, Finish::Flat, 2.2);
}

void paintScarf(QPainter& p, const Rig& rig) {
    const QPointF n = neckPoint(rig);
    const QColor scarf = orElse(rig.design.colours.accent, QColor(220, 60, 60));
    const QColor stripe = orElse(rig.design.colours.accent2, Qt::white);
    const double w = rig.design.plan == BodyPlan::Critter ? rig.bodyRx * 1.05 : rig.bodyRx * 0.8;
    const QPainterPath band = roundedRect(QRectF(n.x() - w, n.y() - 6, w * 2, 15), 7);
    const QPainterPath tail = roundedRect(QRectF(n.x() + w * 0.3, n.y() + 2, 14, 30), 5);
    for (const QPainterPath& piece : {tail, band}) {
        paintShape(p, piece, scarf);
        Saved saved(p);
        p.setClipPath(piece, Qt::IntersectClip);
        p.setPen(QPen(stripe, 3.5));
        for (double x = n.x() - w; x < n.x() + w + 20; x += 9) p.drawLine(QPointF(x, n.y() - 10), QPointF(x - 6, n.y() + 36));
        p.setClipping(false);
        inkLine(p, piece, kLineWidth);
    }
}

void paintBell(QPainter& p, const Rig& rig) {
    const QPointF n = neckPoint(rig);
    paintShape(p, roundedRect(QRectF(n.x() - 26, n.y() - 4, 52, 10), 5), orElse(rig.design.colours.accent, QColor(220, 60, 60)), Finish::Flat);
    const QPointF b = n + QPointF(0, 14 + rig.pose.tailWag * 1.5);
    paintShape(p, circle(b, 10), orElse(rig.design.colours.accent2, kGoldFill));
    inkLine(p, [&] { QPainterPath s(b + QPointF(-6, 2)); s.lineTo(b + QPointF(6, 2)); return s; }(), 2.2);
    fillOnly(p, circle(b + QPointF(0, 6), 2.4), QColor(90, 60, 40));
}

void paintLanyard(QPainter& p, const Rig& rig) {
    const QPointF n = neckPoint(rig);
    QPainterPath strap(n + QPointF(-12, 0));
    strap.lineTo(n + QPointF(-3, 26));
    strap.moveTo(n + QPointF(12, 0));
    strap.lineTo(n + QPointF(3, 26));
    inkLine(p, strap, 3.0, QColor(220, 60, 70));
    const QRectF card(n.x() + 2, n.y() + 22, 18, 22);
    paintShape(p, roundedRect(card, 3), Qt::white, Finish::Flat, 2.2);
    fillOnly(p, roundedRect(QRectF(card.left() + 2, card.top() + 2, card.width() - 4, 6), 2), QColor(70, 120, 210));
    fillOnly(p, circle(QPointF(card.center().x(), card.top() + 14), 3), QColor(200, 200, 210));
}

void paintSuspenders(QPainter& p, const Rig& rig) {
    const QColor strap = orElse(rig.design.colours.top, QColor(60, 60, 70));
    const double y0 = rig.bodyCentre.y() - rig.bodyRy * 0.2, y1 = rig.bodyCentre.y() + rig.bodyRy * 0.85;
    for (double side : {-1.0, 1.0}) {
        QPainterPath band(QPointF(side * 26, y0));
        band.lineTo(side * 18, y1);
        paintStroke(p, band, 6, strap, 2.0);
        fillOnly(p, circle({side * 25, y0 + 10}, 2.8), kGoldFill);
    }
    paintShape(p, polygon({{-12, y0 - 8}, {0, y0 - 3}, {-12, y0 + 2}}), strap, Finish::Flat, 2.0);
    paintShape(p, polygon({{12, y0 - 8}, {0, y0 - 3}, {12, y0 + 2}}), strap, Finish::Flat, 2.0);
}

void paintBoltBadge(QPainter& p, const Rig& rig) {
    const QPointF c = rig.bodyCentre + QPointF(0, 4);
    paintShape(p, polygon({c + QPointF(3, -16), c + QPointF(-9, 2), c + QPointF(-1, 2), c + QPointF(-4, 16), c + QPointF(9, -3), c + QPointF(1, -3)}),
               orElse(rig.design.colours.accent, QColor(255, 140, 40)), Finish::Flat, 2.4);
}

void paintBellyHeart(QPainter& p, const Rig& rig) {
    paintShape(p, heart(rig.bodyCentre + QPointF(0, 6), 10), orElse(rig.design.colours.accent, QColor(255, 96, 120)), Finish::Flat, 2.4);
}

void paintGoldChain(QPainter& p) {
    QPainterPath chain(QPointF(-14, -81));
    chain.quadTo(QPointF(0, -56), QPointF(14, -81));
    inkLine(p, chain, 3.2, QColor(200, 150, 30));
    paintShape(p, circle({0, -66}, 5.5), kGoldFill, Finish::Flat, 2.0);
}

// ---- on the face ----

QPointF eyeAt(const Rig& rig, double side) { return rig.faceCentre + QPointF(side * rig.eyeSpacing, 0); }

void paintGlasses(QPainter& p, const Rig& rig) {
    const double r = rig.eyeSize * 1.15;
    QPainterPath frame;
    frame.addEllipse(eyeAt(rig, -1), r, r);
    frame.addEllipse(eyeAt(rig, 1), r, r);
    fillOnly(p, frame, QColor(200, 230, 255, 60));
    QPainterPath bridge(eyeAt(rig, -1) + QPointF(r, 0));
    bridge.quadTo(rig.faceCentre + QPointF(0, -4), eyeAt(rig, 1) + QPointF(-r, 0));
    frame.addPath(bridge);
    inkLine(p, frame, 2.6, orElse(rig.design.colours.accent, QColor(70, 80, 96)));
}

void paintMonocle(QPainter& p, const Rig& rig) {
    const QPointF e = eyeAt(rig, 1);
    const double r = rig.eyeSize * 1.25;
    fillOnly(p, circle(e, r), QColor(210, 235, 255, 70));
    inkLine(p, circle(e, r), 2.4, QColor(180, 140, 40));
    QPainterPath chain(e + QPointF(r * 0.7, r * 0.7));
    chain.quadTo(e + QPointF(r * 1.4, r * 3), e + QPointF(r * 0.5, r * 4.2));
    inkLine(p, chain, 1.6, QColor(180, 140, 40));
}

void paintMoustache(QPainter& p, const Rig& rig) {
    const QColor hair = orElse(rig.design.colours.hair, QColor(90, 64, 52));
    const QPointF m = rig.faceCentre + QPointF(0, rig.design.plan == BodyPlan::Kid ? 11 : 10);
    QPainterPath tache;
    tache.moveTo(m);
    tache.cubicTo(m + QPointF(-8, -7), m + QPointF(-22, -3), m + QPointF(-24, 4));
    tache.cubicTo(m + QPointF(-16, 2), m + QPointF(-8, 6), m);
    tache.cubicTo(m + QPointF(8, 6), m + QPointF(16, 2), m + QPointF(24, 4));
    tache.cubicTo(m + QPointF(22, -3), m + QPointF(8, -7), m);
    paintShape(p, tache, hair, Finish::Flat, 2.4);
}

void paintBeard(QPainter& p, const Rig& rig) {
    const QColor hair = orElse(rig.design.colours.hair, QColor(40, 34, 40));
    const QPointF m = rig.faceCentre + QPointF(0, 18);
    const QPainterPath beard = smoothLoop({m + QPointF(-9, 4), m + QPointF(-4, 30), m + QPointF(0, 40), m + QPointF(4, 30), m + QPointF(9, 4)}, 0.45);
    paintShape(p, beard, hair, Finish::Flat, 2.2);
    QPainterPath whiskers(m + QPointF(-2, -6));
    whiskers.cubicTo(m + QPointF(-12, -10), m + QPointF(-20, -2), m + QPointF(-26, 12));
    whiskers.moveTo(m + QPointF(2, -6));
    whiskers.cubicTo(m + QPointF(12, -10), m + QPointF(20, -2), m + QPointF(26, 12));
    inkLine(p, whiskers, 3.2, hair);
}

void paintClownNose(QPainter& p, const Rig& rig) {
    paintShape(p, circle(rig.faceCentre + QPointF(0, 8), 7), orElse(rig.design.colours.accent, QColor(240, 60, 60)));
}

void paintTearTracks(QPainter& p, const Rig& rig) {
    if (rig.pose.eyes == EyeState::Happy) return;  // a crybaby smiles through it
    for (double side : {-1.0, 1.0}) {
        const QPointF e = eyeAt(rig, side) + QPointF(side * 3, rig.eyeSize * 0.9);
        QPainterPath track(e);
        track.quadTo(e + QPointF(side * 3, 8), e + QPointF(side * 1, 14));
        inkLine(p, track, 3.2, QColor(140, 200, 255, 210));
    }
}

// ---- on and above the head ----

void paintTopHat(QPainter& p, const Rig& rig) {
    const QPointF c = crown(rig) + QPointF(rig.headRx * 0.1, 8);
    const QColor hat = orElse(rig.design.colours.accent, QColor(40, 40, 50));
    Saved saved(p);
    p.translate(c);
    p.rotate(10);
    const double w = rig.headRx * 0.55;
    paintShape(p, roundedRect(QRectF(-w, -32, w * 2, 30), 5), hat);
    fillOnly(p, QPainterPath([&] { QPainterPath b; b.addRect(QRectF(-w + 1.5, -12, w * 2 - 3, 7)); return b; }()),
             orElse(rig.design.colours.accent2, QColor(200, 50, 60)));
    paintShape(p, ellipse({0, -2}, w * 1.6, 7), hat);
}

void paintBeret(QPainter& p, const Rig& rig) {
    const QPointF c = crown(rig) + QPointF(6, 6);
    const QColor beret = orElse(rig.design.colours.accent, QColor(210, 60, 70));
    const QPainterPath shape = smoothLoop({c + QPointF(-rig.headRx * 0.9, 6), c + QPointF(-rig.headRx * 0.5, -16), c + QPointF(rig.headRx * 0.4, -20),
                                           c + QPointF(rig.headRx * 1.0, -2), c + QPointF(rig.headRx * 0.7, 8), c + QPointF(0, 8)},
                                          0.5);
    paintShape(p, shape, beret);
    paintShape(p, roundedRect(QRectF(c.x() - 2, c.y() - 26, 5, 8), 2), beret, Finish::Flat, 2.0);
}

void paintOfficialHat(QPainter& p, const Rig& rig) {
    const QPointF c = crown(rig) + QPointF(0, 10);
    const QColor hat = orElse(rig.design.colours.top, QColor(210, 40, 50));
    const QColor dark = orElse(rig.design.colours.accent, QColor(40, 34, 40));
    for (double side : {-1.0, 1.0})
        paintShape(p, ellipse(c + QPointF(side * rig.headRx * 0.95, -8), 16, 6), dark, Finish::Flat, 2.2);
    paintShape(p, smoothLoop({c + QPointF(-rig.headRx * 0.8, 4), c + QPointF(-rig.headRx * 0.7, -30), c + QPointF(0, -38),
                              c + QPointF(rig.headRx * 0.7, -30), c + QPointF(rig.headRx * 0.8, 4)},
                             0.35),
               hat);
    paintShape(p, roundedRect(QRectF(c.x() - rig.headRx * 0.82, c.y() - 6, rig.headRx * 1.64, 10), 4), kGoldFill, Finish::Flat, 2.2);
    paintShape(p, circle(c + QPointF(0, -20), 6), kGoldFill, Finish::Flat, 2.2);
}

void paintWingedHat(QPainter& p, const Rig& rig) {
    const QPointF c = crown(rig) + QPointF(0, 12);
    const QColor dark = orElse(rig.design.colours.accent, QColor(40, 36, 48));
    for (double side : {-1.0, 1.0}) {
        QPainterPath wing(c + QPointF(side * rig.headRx * 0.4, -14));
        wing.lineTo(c + QPointF(side * rig.headRx * 1.35, -18 + rig.pose.tailWag * 2));
        paintStroke(p, wing, 7, dark, 2.4);
    }
    paintShape(p, smoothLoop({c + QPointF(-rig.headRx * 0.7, 4), c + QPointF(-rig.headRx * 0.6, -26), c + QPointF(0, -32),
                              c + QPointF(rig.headRx * 0.6, -26), c + QPointF(rig.headRx * 0.7, 4)},
                             0.4),
               dark);
    fillOnly(p, roundedRect(QRectF(c.x() - rig.headRx * 0.62, c.y() - 8, rig.headRx * 1.24, 5), 2),
             orElse(rig.design.colours.accent2, kGoldFill));
}

void paintExplorerHat(QPainter& p, const Rig& rig) {
    const QPointF c = crown(rig) + QPointF(0, 10);
    const QColor hat = orElse(rig.design.colours.accent, QColor(226, 206, 156));
    paintShape(p, ellipse(c + QPointF(0, 2), rig.headRx * 1.15, 9), hat);
    paintShape(p, smoothLoop({c + QPointF(-rig.headRx * 0.78, 2), c + QPointF(-rig.headRx * 0.6, -22), c + QPointF(0, -32),
                              c + QPointF(rig.headRx * 0.6, -22), c + QPointF(rig.headRx * 0.78, 2)},
                             0.45),
               hat);
    fillOnly(p, roundedRect(QRectF(c.x() - rig.headRx * 0.74, c.y() - 6, rig.headRx * 1.48, 6), 2), QColor(130, 90, 60));
}

void paintBeanie(QPainter& p, const Rig& rig) {
    const QPointF c = crown(rig) + QPointF(0, 14);
    const QColor knit = orElse(rig.design.colours.accent2, QColor(230, 60, 70));
    paintShape(p, circle(c + QPointF(0, -36), 8), Qt::white);
    paintShape(p, smoothLoop({c + QPointF(-rig.headRx * 0.78, 4), c + QPointF(-rig.headRx * 0.55, -24), c + QPointF(0, -32),
                              c + QPointF(rig.headRx * 0.55, -24), c + QPointF(rig.headRx * 0.78, 4)},
                             0.45),
               knit);
    paintShape(p, roundedRect(QRectF(c.x() - rig.headRx * 0.82, c.y() - 6, rig.headRx * 1.64, 12), 6), lightOf(knit), Finish::Flat);
}

void paintBonnet(QPainter& p, const Rig& rig) {
    const QColor cloth = orElse(rig.design.colours.accent, QColor(255, 180, 200));
    const QPointF h = rig.headCentre;
    const double rx = rig.headRx, ry = rig.headRy;
    QPainterPath cap = smoothLoop({h + QPointF(-rx * 1.08, ry * 0.1), h + QPointF(-rx * 0.85, -ry * 0.9), h + QPointF(0, -ry * 1.16),
                                   h + QPointF(rx * 0.85, -ry * 0.9), h + QPointF(rx * 1.08, ry * 0.1), h + QPointF(rx * 0.8, -ry * 0.2),
                                   h + QPointF(0, -ry * 0.6), h + QPointF(-rx * 0.8, -ry * 0.2)},
                                  0.5);
    paintShape(p, cap, cloth);
    for (double side : {-1.0, 1.0}) paintShape(p, circle(h + QPointF(side * rx * 0.95, ry * 0.25), 7), cloth, Finish::Flat, 2.2);
}

void paintTiara(QPainter& p, const Rig& rig) {
    const QPointF c = crown(rig) + QPointF(0, rig.headRy * 0.42);
    QPainterPath band(c + QPointF(-rig.headRx * 0.7, 6));
    band.quadTo(c + QPointF(0, -6), c + QPointF(rig.headRx * 0.7, 6));
    inkLine(p, band, 5, QColor(200, 150, 40));
    inkLine(p, band, 2.6, kGoldFill);
    paintShape(p, star(c + QPointF(0, -2), 9, 4), kGoldFill, Finish::Flat, 2.0);
    fillOnly(p, circle(c + QPointF(0, -2), 2.6), orElse(rig.design.colours.accent, QColor(230, 60, 90)));
}

void paintMaidHeadband(QPainter& p, const Rig& rig) {
    const QPointF c = crown(rig) + QPointF(0, 8);
    QPainterPath frill;
    for (int i = 0; i < 5; ++i) frill.addEllipse(c + QPointF(-24 + i * 12, -std::abs(i - 2) * -3.0 - 4), 8, 7);
    paintShape(p, frill.simplified(), Qt::white, Finish::Flat, 2.4);
    paintShape(p, roundedRect(QRectF(c.x() - 30, c.y() - 2, 60, 7), 3), orElse(rig.design.colours.accent2, QColor(230, 90, 120)), Finish::Flat, 2.0);
}

void paintLaurel(QPainter& p, const Rig& rig) {
    const QPointF h = rig.headCentre;
    for (double side : {-1.0, 1.0}) {
        for (int i = 0; i < 5; ++i) {
            const double a = (200 + i * 24) * std::numbers::pi / 180;
            const QPointF at = h + QPointF(side * -std::cos(a) * rig.headRx * 0.98, std::sin(a) * rig.headRy * 0.92 + 4);
            paintShape(p, leaf(at, 11, side * (50 - i * 26), 4), QColor(240, 196, 70), Finish::Flat, 1.8);
        }
    }
}

void paintStarCrown(QPainter& p, const Rig& rig) {
    const QPointF c = crown(rig) + QPointF(0, 2);
    paintShape(p, roundedRect(QRectF(c.x() - 12, c.y() - 8, 24, 12), 4), kGoldFill, Finish::Flat, 2.2);
    paintShape(p, star(c + QPointF(0, -16), 11, 5), kGoldFill, Finish::Flat, 2.2);
    QPainterPath moon;
    moon.addEllipse(c + QPointF(-20, -12), 7, 7);
    QPainterPath bite;
    bite.addEllipse(c + QPointF(-17, -14), 6, 6);
    paintShape(p, moon.subtracted(bite), QColor(220, 230, 255), Finish::Flat, 2.0);
}

void paintOrange(QPainter& p, const Rig& rig) {
    const QPointF c = crown(rig) + QPointF(4, -10);
    paintShape(p, circle(c, 16), orElse(rig.design.colours.accent, QColor(255, 150, 30)));
    paintShape(p, leaf(c + QPointF(2, -14), 16, 55, 6), orElse(rig.design.colours.accent2, kLeaf), Finish::Flat, 2.2);
}

void paintDuckling(QPainter& p, const Rig& rig) {
    const QPointF c = crown(rig) + QPointF(-6, -6);
    const QColor yellow = orElse(rig.design.colours.accent, QColor(255, 214, 70));
    paintShape(p, ellipse(c + QPointF(0, 0), 16, 11), yellow);
    paintShape(p, circle(c + QPointF(6, -13), 10), yellow);
    paintShape(p, ellipse(c + QPointF(16, -12), 5.5, 3.2), orElse(rig.design.colours.accent2, QColor(255, 150, 40)), Finish::Flat, 1.8);
    fillOnly(p, circle(c + QPointF(9, -15), 2.2), QColor(46, 34, 48));
    paintShape(p, leaf(c + QPointF(-8, 0), 8, -60, 4), yellow, Finish::Flat, 1.8);
}

void paintSprout(QPainter& p, const Rig& rig) {
    const QPointF c = crown(rig) + QPointF(0, 4);
    const QColor green = orElse(rig.design.colours.accent, kLeaf);
    inkLine(p, [&] { QPainterPath s(c); s.lineTo(c + QPointF(0, -14)); return s; }(), 3.4, QColor(90, 130, 60));
    const double sway = rig.pose.tailWag * 6;
    paintShape(p, leaf(c + QPointF(0, -12), 20, -60 + sway, 8), green, Finish::Flat, 2.2);
    paintShape(p, leaf(c + QPointF(0, -12), 20, 60 + sway, 8), green, Finish::Flat, 2.2);
}

void paintStem(QPainter& p, const Rig& rig) {
    const QPointF c = crown(rig) + QPointF(0, 3);
    paintShape(p, roundedRect(QRectF(c.x() - 3, c.y() - 12, 6, 13), 3), orElse(rig.design.colours.accent2, QColor(120, 90, 50)), Finish::Flat, 2.0);
    paintShape(p, leaf(c + QPointF(2, -8), 24, 62 + rig.pose.tailWag * 8, 9), orElse(rig.design.colours.accent, kLeaf), Finish::Shaded, 2.2);
}

void paintHairClip(QPainter& p, const Rig& rig) {
    const QPointF c = rig.headCentre + QPointF(rig.headRx * 0.62, -rig.headRy * 0.55);
    QPainterPath knot;
    for (int i = 0; i < 6; ++i) knot.addEllipse(c + QPointF(std::cos(i * std::numbers::pi / 3) * 5, std::sin(i * std::numbers::pi / 3) * 5), 4.5, 4.5);
    paintShape(p, knot.simplified(), Qt::white, Finish::Flat, 2.2);
    fillOnly(p, circle(c, 2.5), orElse(rig.design.colours.accent, QColor(20, 140, 115)));
}

void paintRibbon(QPainter& p, const Rig& rig) {
    const QPointF c = rig.headCentre + QPointF(rig.headRx * 0.55, -rig.headRy * 0.86);
    const QColor ribbon = orElse(rig.design.colours.accent, QColor(30, 30, 40));
    paintShape(p, smoothLoop({c, c + QPointF(-20, -12), c + QPointF(-18, 8)}, 0.4), ribbon, Finish::Flat, 2.2);
    paintShape(p, smoothLoop({c, c + QPointF(20, -14), c + QPointF(20, 6)}, 0.4), ribbon, Finish::Flat, 2.2);
    paintShape(p, circle(c, 5), ribbon, Finish::Flat, 2.2);
}

void paintFeather(QPainter& p, const Rig& rig) {
    const QPointF c = crown(rig) + QPointF(0, 4);
    QPainterPath tuft(c);
    tuft.quadTo(c + QPointF(-4, -14), c + QPointF(-12, -16));
    tuft.moveTo(c);
    tuft.quadTo(c + QPointF(2, -16), c + QPointF(2, -22));
    tuft.moveTo(c);
    tuft.quadTo(c + QPointF(6, -12), c + QPointF(14, -14));
    inkLine(p, tuft, 3.0);
}

void paintHeadphones(QPainter& p, const Rig& rig, bool withMic) {
    const QPointF h = rig.headCentre;
    const QColor band = orElse(rig.design.colours.accent, QColor(60, 64, 80));
    QPainterPath arc(h + QPointF(-rig.headRx * 0.98, -4));
    arc.cubicTo(h + QPointF(-rig.headRx * 0.9, -rig.headRy * 1.45), h + QPointF(rig.headRx * 0.9, -rig.headRy * 1.45), h + QPointF(rig.headRx * 0.98, -4));
    paintStroke(p, arc, 6, band, 2.2);
    for (double side : {-1.0, 1.0})
        paintShape(p, roundedRect(QRectF(h.x() + side * rig.headRx * 0.98 - 9, h.y() - 14, 18, 26), 8), band);
    if (withMic) {
        QPainterPath boom(h + QPointF(rig.headRx * 0.95, 8));
        boom.quadTo(h + QPointF(rig.headRx * 0.8, rig.headRy * 0.7), rig.faceCentre + QPointF(14, 18));
        inkLine(p, boom, 3.2, band);
        paintShape(p, circle(rig.faceCentre + QPointF(12, 18), 4), band, Finish::Flat, 1.8);
    }
}

void paintGoggles(QPainter& p, const Rig& rig) {
    const QPointF c = crown(rig) + QPointF(0, rig.headRy * 0.38);
    const QColor strap = orElse(rig.design.colours.accent, QColor(200, 150, 60));
    QPainterPath band(c + QPointF(-rig.headRx * 1.0, 8));
    band.quadTo(c + QPointF(0, -6), c + QPointF(rig.headRx * 1.0, 8));
    paintStroke(p, band, 6, strap, 2.2);
    for (double side : {-1.0, 1.0}) {
        paintShape(p, circle(c + QPointF(side * 13, 1), 10.5), QColor(150, 150, 160), Finish::Flat, 2.4);
        fillOnly(p, circle(c + QPointF(side * 13, 1), 7), orElse(rig.design.colours.accent2, QColor(140, 220, 250)));
        fillOnly(p, circle(c + QPointF(side * 13 - 2, -2), 2.4), Qt::white);
    }
}

// ---- in front of everything ----

void paintDesk(QPainter& p, const Rig& rig) {
    if (!rig.pose.showDesk) return;
    const QColor wood = orElse(rig.design.colours.accent2, kWood);
    const double top = -34;
    paintShape(p, roundedRect(QRectF(-62, top + 8, 10, 26), 3), shadeOf(wood));
    paintShape(p, roundedRect(QRectF(52, top + 8, 10, 26), 3), shadeOf(wood));
    if (!rig.pose.holdsChart) {
        // The laptop faces the otter, so we see its lid.
        paintShape(p, roundedRect(QRectF(-26, top - 30, 52, 32), 4), QColor(190, 198, 210));
        paintShape(p, leaf(QPointF(0, top - 10), 10, 20, 4), QColor(250, 250, 250), Finish::Flat, 1.6);
    }
    paintShape(p, roundedRect(QRectF(-70, top, 140, 11), 4), wood);
    paintShape(p, roundedRect(QRectF(36, top - 18, 14, 18), 3), Qt::white, Finish::Flat, 2.4);
    inkLine(p, [&] { QPainterPath s(QPointF(50, top - 14)); s.quadTo(QPointF(57, top - 10), QPointF(50, top - 5)); return s; }(), 2.4);
}

void paintCloud(QPainter& p, const Rig& rig) {
    const QColor cloud = orElse(rig.design.colours.accent, QColor(250, 226, 120));
    QPainterPath puffs;
    puffs.setFillRule(Qt::WindingFill);
    for (QPointF c : {QPointF(-46, -24), QPointF(-22, -34), QPointF(6, -36), QPointF(32, -30), QPointF(50, -20), QPointF(-8, -16), QPointF(24, -14)})
        puffs.addEllipse(c, 20, 16);
    puffs.addEllipse(QPointF(-68, -14), 12, 8);
    paintShape(p, puffs.simplified(), cloud);
    QPainterPath swirl(QPointF(-10, -24));
    swirl.quadTo(QPointF(0, -32), QPointF(10, -24));
    inkLine(p, swirl, 2.2, shadeOf(cloud));
}

// ---- held props ----

void paintHeldProp(QPainter& p, const Rig& rig, QPointF hand) {
    const Palette& c = rig.design.colours;
    Saved saved(p);
    p.translate(hand);
    switch (rig.design.prop) {
    case Prop::None: return;
    case Prop::MoneyBag: {
        const QPainterPath bag = smoothLoop({{-6, 2}, {-17, 16}, {-13, 32}, {13, 32}, {17, 16}, {6, 2}}, 0.5);
        paintShape(p, bag, QColor(236, 200, 120));
        paintShape(p, roundedRect(QRectF(-8, -2, 16, 6), 3), QColor(200, 60, 60), Finish::Flat, 2.0);
        QPainterPath yen(QPointF(-5, 12));
        yen.lineTo(0, 18);
        yen.lineTo(5, 12);
        yen.moveTo(0, 18);
        yen.lineTo(0, 27);
        yen.moveTo(-5, 20);
        yen.lineTo(5, 20);
        yen.moveTo(-5, 24);
        yen.lineTo(5, 24);
        inkLine(p, yen, 2.4, QColor(180, 120, 30));
        break;
    }
    case Prop::CoffeeCup: {
        paintShape(p, polygon({{-9, -14}, {9, -14}, {7, 12}, {-7, 12}}), Qt::white);
        fillOnly(p, polygon({{-8.2, -6}, {8.2, -6}, {7.6, 4}, {-7.6, 4}}), QColor(150, 100, 70));
        paintShape(p, roundedRect(QRectF(-11, -19, 22, 6), 3), QColor(120, 80, 60), Finish::Flat, 2.2);
        QPainterPath steam(QPointF(-2, -24));
        steam.cubicTo(QPointF(-7, -29), QPointF(3, -32), QPointF(-2, -38));
        steam.moveTo(5, -24);
        steam.cubicTo(QPointF(0, -29), QPointF(10, -32), QPointF(5, -37));
        inkLine(p, steam, 2.2, QColor(180, 170, 170, 200));
        break;
    }
    case Prop::Crayon: {
        p.rotate(-30);
        paintShape(p, roundedRect(QRectF(-5, -26, 10, 34), 3), QColor(240, 80, 70));
        paintShape(p, polygon({{-5, -26}, {5, -26}, {0, -36}}), QColor(240, 80, 70), Finish::Flat, 2.2);
        fillOnly(p, QPainterPath([] { QPainterPath b; b.addRect(QRectF(-4, -14, 8, 6)); return b; }()), Qt::white);
        break;
    }
    case Prop::Sword: {
        p.rotate(-20);
        paintShape(p, polygon({{-3.5, -10}, {3.5, -10}, {3.5, -52}, {0, -60}, {-3.5, -52}}), kSilver);
        paintShape(p, roundedRect(QRectF(-10, -12, 20, 5), 2), kGoldFill, Finish::Flat, 2.2);
        paintShape(p, roundedRect(QRectF(-3, -7, 6, 14), 2), QColor(110, 70, 50), Finish::Flat, 2.0);
        inkLine(p, [] { QPainterPath s(QPointF(0, 8)); s.quadTo(QPointF(-4, 16), QPointF(2, 22)); return s; }(), 3.2, QColor(220, 60, 60));
        break;
    }
    case Prop::Ingot: {
        const QPointF o(0, -6);
        paintShape(p, ellipse(o + QPointF(0, -6), 9, 8), kGoldFill);
        paintShape(p, smoothLoop({o + QPointF(-20, -8), o + QPointF(0, 0), o + QPointF(20, -8), o + QPointF(14, 8), o + QPointF(-14, 8)}, 0.4),
                   kGoldFill);
        break;
    }
    case Prop::Basketball: {
        const QPointF o(0, -8);
        paintShape(p, circle(o, 14), QColor(240, 130, 50));
        QPainterPath seams(o + QPointF(-14, 0));
        seams.lineTo(o + QPointF(14, 0));
        seams.moveTo(o + QPointF(0, -14));
        seams.lineTo(o + QPointF(0, 14));
        seams.moveTo(o + QPointF(-9, -11));
        seams.quadTo(o + QPointF(-3, 0), o + QPointF(-9, 11));
        seams.moveTo(o + QPointF(9, -11));
        seams.quadTo(o + QPointF(3, 0), o + QPointF(9, 11));
        inkLine(p, seams, 1.8);
        break;
    }
    case Prop::Briefcase: {
        inkLine(p, [] { QPainterPath s(QPointF(-6, 6)); s.quadTo(QPointF(0, -4), QPointF(6, 6)); return s; }(), 3.0);
        paintShape(p, roundedRect(QRectF(-16, 6, 32, 22), 4), orElse(c.accent2, QColor(130, 90, 60)));
        fillOnly(p, roundedRect(QRectF(-3, 13, 6, 5), 1.5), kGoldFill);
        break;
    }
    case Prop::Microphone: {
        p.rotate(-20);
        paintShape(p, roundedRect(QRectF(-3.5, -10, 7, 20), 3), QColor(60, 60, 70), Finish::Flat);
        paintShape(p, circle({0, -16}, 8), kSilver);
        break;
    }
    case Prop::StarWand: {
        p.rotate(-25);
        paintSegment(p, {0, 8}, {0, -34}, 4, QColor(255, 170, 200), 2.2);
        paintShape(p, star({0, -40}, 13, 6), kGoldFill, Finish::Shaded, 2.4);
        fillOnly(p, circle({0, -40}, 2.8), QColor(240, 80, 120));
        break;
    }
    case Prop::ArcheryBow: {
        QPainterPath bow(QPointF(4, -34));
        bow.quadTo(QPointF(-22, 0), QPointF(4, 34));
        paintStroke(p, bow, 5, orElse(c.accent2, QColor(160, 110, 70)), 2.2);
        inkLine(p, [] { QPainterPath s(QPointF(4, -34)); s.lineTo(4, 34); return s; }(), 1.4);
        break;
    }
    case Prop::Wrench: {
        p.rotate(-35);
        paintShape(p, roundedRect(QRectF(-3.5, -30, 7, 38), 3), QColor(170, 176, 190));
        QPainterPath head;
        head.addEllipse(QPointF(0, -34), 9, 9);
        QPainterPath slot;
        slot.addRect(QRectF(-3.5, -46, 7, 12));
        paintShape(p, head.subtracted(slot), QColor(170, 176, 190));
        break;
    }
    case Prop::StarOrb: {
        const QPointF o(0, -22 - rig.pose.headDrop);
        QRadialGradient glow(o, 22);
        glow.setColorAt(0, QColor(200, 230, 255, 170));
        glow.setColorAt(1, QColor(200, 230, 255, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(o, 22, 22);
        paintShape(p, circle(o, 12), orElse(c.accent2, QColor(160, 200, 255)));
        paintShape(p, star(o, 6, 2.6), Qt::white, Finish::Flat, 0);
        break;
    }
    case Prop::Teacup: {
        paintShape(p, ellipse({0, 0}, 16, 4), Qt::white, Finish::Flat, 2.2);
        paintShape(p, smoothLoop({{-11, -12}, {11, -12}, {8, -2}, {-8, -2}}, 0.3), Qt::white);
        inkLine(p, [] { QPainterPath s(QPointF(10, -10)); s.cubicTo(QPointF(18, -10), QPointF(18, -3), QPointF(8, -4)); return s; }(), 2.4);
        fillOnly(p, roundedRect(QRectF(-8, -10, 16, 2.5), 1), orElse(c.accent2, QColor(230, 90, 120)));
        break;
    }
    case Prop::Flask: {
        const QPointF o(0, -10);
        paintShape(p, roundedRect(QRectF(o.x() - 4, o.y() - 22, 8, 12), 2), QColor(220, 240, 250));
        paintShape(p, circle(o, 12), QColor(220, 240, 250));
        Saved s2(p);
        p.setClipPath(circle(o, 12), Qt::IntersectClip);
        fillOnly(p, QPainterPath([&] { QPainterPath b; b.addRect(QRectF(o.x() - 14, o.y() - 2, 28, 16)); return b; }()),
                 orElse(c.accent2, QColor(120, 250, 120)));
        p.setClipping(false);
        inkLine(p, circle(o, 12), kLineWidth);
        fillOnly(p, circle(o + QPointF(4, -16 - rig.pose.squash * 4), 2.4), orElse(c.accent2, QColor(120, 250, 120)));
        break;
    }
    case Prop::Acorn: {
        paintShape(p, ellipse({0, -4}, 9, 11), QColor(190, 130, 70));
        paintShape(p, smoothLoop({{-11, -10}, {0, -18}, {11, -10}, {0, -6}}, 0.4), QColor(130, 90, 50), Finish::Flat, 2.2);
        break;
    }
    case Prop::Plush: {
        const QColor plush(255, 240, 246);
        paintShape(p, ellipse({-4, -22}, 4, 10), plush, Finish::Flat, 2.0);
        paintShape(p, ellipse({4, -22}, 4, 10), plush, Finish::Flat, 2.0);
        paintShape(p, circle({0, -8}, 10), plush);
        fillOnly(p, circle({-3.5, -9}, 1.6), QColor(46, 34, 48));
        fillOnly(p, circle({3.5, -9}, 1.6), QColor(46, 34, 48));
        break;
    }
    case Prop::Lyre: {
        QPainterPath frame(QPointF(-12, -34));
        frame.quadTo(QPointF(-16, -6), QPointF(0, 2));
        frame.quadTo(QPointF(16, -6), QPointF(12, -34));
        paintStroke(p, frame, 5, kGoldFill, 2.2);
        QPainterPath strings;
        for (double x : {-5.0, 0.0, 5.0}) {
            strings.moveTo(x, -26);
            strings.lineTo(x, -4);
        }
        inkLine(p, strings, 1.2, QColor(120, 100, 60));
        paintSegment(p, {-14, -30}, {14, -30}, 4, kGoldFill, 2.0);
        break;
    }
    }
}

}  // namespace

void paintAccessoriesBehind(QPainter& p, const Rig& rig) {
    for (Accessory a : rig.design.accessories) {
        switch (a) {
        case A::Cape: paintCape(p, rig); break;
        case A::Backpack: paintBackpack(p, rig); break;
        case A::FlowingScarf: paintFlowingScarf(p, rig); break;
        default: break;
        }
    }
}

void paintAccessoriesOnBody(QPainter& p, const Rig& rig) {
    for (Accessory a : rig.design.accessories) {
        switch (a) {
        case A::Tie: paintTie(p, rig); break;
        case A::Scarf:
            if (rig.design.plan != BodyPlan::Critter) paintScarf(p, rig);
            break;
        case A::Bell: paintBell(p, rig); break;
        case A::Lanyard: paintLanyard(p, rig); break;
        case A::Suspenders: paintSuspenders(p, rig); break;
        case A::BoltBadge: paintBoltBadge(p, rig); break;
        case A::BellyHeart: paintBellyHeart(p, rig); break;
        case A::GoldChain: paintGoldChain(p); break;
        default: break;
        }
    }
}

void paintAccessoriesOnFace(QPainter& p, const Rig& rig) {
    for (Accessory a : rig.design.accessories) {
        switch (a) {
        case A::Glasses: paintGlasses(p, rig); break;
        case A::Monocle: paintMonocle(p, rig); break;
        case A::Moustache: paintMoustache(p, rig); break;
        case A::Beard: paintBeard(p, rig); break;
        case A::ClownNose: paintClownNose(p, rig); break;
        case A::Scarf:
            // A critter's big head hides its neck, so the scarf wraps over the chin.
            if (rig.design.plan == BodyPlan::Critter) paintScarf(p, rig);
            break;
        case A::TearTracks: paintTearTracks(p, rig); break;
        default: break;
        }
    }
}

void paintAccessoriesOnHead(QPainter& p, const Rig& rig) {
    for (Accessory a : rig.design.accessories) {
        switch (a) {
        case A::TopHat: paintTopHat(p, rig); break;
        case A::Beret: paintBeret(p, rig); break;
        case A::OfficialHat: paintOfficialHat(p, rig); break;
        case A::WingedHat: paintWingedHat(p, rig); break;
        case A::ExplorerHat: paintExplorerHat(p, rig); break;
        case A::Beanie: paintBeanie(p, rig); break;
        case A::Bonnet: paintBonnet(p, rig); break;
        case A::Tiara: paintTiara(p, rig); break;
        case A::MaidHeadband: paintMaidHeadband(p, rig); break;
        case A::Laurel: paintLaurel(p, rig); break;
        case A::StarCrown: paintStarCrown(p, rig); break;
        case A::Orange: paintOrange(p, rig); break;
        case A::Duckling: paintDuckling(p, rig); break;
        case A::Sprout: paintSprout(p, rig); break;
        case A::Stem: paintStem(p, rig); break;
        case A::HairClip: paintHairClip(p, rig); break;
        case A::Ribbon: paintRibbon(p, rig); break;
        case A::Feather: paintFeather(p, rig); break;
        case A::Headphones: paintHeadphones(p, rig, false); break;
        case A::Headset: paintHeadphones(p, rig, true); break;
        case A::Goggles: paintGoggles(p, rig); break;
        default: break;
        }
    }
}

void paintAccessoriesInFront(QPainter& p, const Rig& rig) {
    for (Accessory a : rig.design.accessories) {
        if (a == A::Desk) paintDesk(p, rig);
        if (a == A::Cloud) paintCloud(p, rig);
    }
}

void paintProp(QPainter& p, const Rig& rig) {
    if (rig.design.prop == Prop::None || rig.pose.holdsChart) return;
    paintHeldProp(p, rig, rig.handLeft);
    // The hand closes over the handle.
    if (rig.design.plan != BodyPlan::Blob)
        paintShape(p, circle(rig.handLeft, rig.design.plan == BodyPlan::Kid ? 6.8 : rig.armWidth * 0.62), rig.design.colours.main, Finish::Flat);
}

}  // namespace artgen
