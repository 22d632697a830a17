// Eyes, brows, muzzles, mouths and cheeks: the part of a pet people read first.
#include "tools/artgen/painters.h"
#include "tools/artgen/style_kit.h"

#include <cmath>

namespace artgen {

using namespace style;

namespace {

const QColor kEyeDark{46, 34, 48};
const QColor kMouthInside{150, 52, 66};
const QColor kTongue{255, 132, 140};
const QColor kNose{70, 48, 56};


bool isAnimalMouth(MuzzleStyle m) { return m == MuzzleStyle::Nose || m == MuzzleStyle::Bear || m == MuzzleStyle::Dog; }

struct FaceLayout {
    QPointF leftEye, rightEye, mouth;
    double eyeSize;
};

FaceLayout layoutFor(const Rig& rig) {
    const PetDesign& d = rig.design;
    const QPointF f = rig.faceCentre;
    FaceLayout face{f + QPointF(-rig.eyeSpacing, 0), f + QPointF(rig.eyeSpacing, 0), f + QPointF(0, 20), rig.eyeSize};
    switch (d.muzzle) {
    case MuzzleStyle::Capybara:
        face.leftEye = f + QPointF(-rig.eyeSpacing * 1.3, -14);
        face.rightEye = f + QPointF(rig.eyeSpacing * 1.3, -14);
        face.mouth = f + QPointF(0, 19);
        break;
    case MuzzleStyle::Bear:
    case MuzzleStyle::Dog: face.mouth = f + QPointF(0, 17); break;
    case MuzzleStyle::Nose: face.mouth = f + QPointF(0, 14); break;
    case MuzzleStyle::Beak: face.mouth = f + QPointF(0, 13); break;
    case MuzzleStyle::Bill: face.mouth = f + QPointF(0, 15); break;
    case MuzzleStyle::None: face.mouth = f + QPointF(0, d.plan == BodyPlan::Kid ? 17 : 15); break;
    }
    return face;
}

void paintMuzzle(QPainter& p, const Rig& rig) {
    const PetDesign& d = rig.design;
    const Palette& c = d.colours;
    const QPointF f = rig.faceCentre;
    const QColor belly = orElse(c.belly, c.main);
    switch (d.muzzle) {
    case MuzzleStyle::None: break;
    case MuzzleStyle::Capybara: {
        // A long, blunt, slightly darker snout with a broad nose pad on top:
        // the capybara's whole character.
        paintShape(p, roundedRect(QRectF(f.x() - 29, f.y() - 8, 58, 38), 19), shadeOf(c.main), Finish::Shaded, 2.8);
        paintShape(p, roundedRect(QRectF(f.x() - 13, f.y() - 3, 26, 10), 5), kNose, Finish::Flat, 0);
        inkLine(p, [&] { QPainterPath s(f + QPointF(0, 7)); s.lineTo(f + QPointF(0, 14)); return s; }(), 2.4);
        break;
    }
    case MuzzleStyle::Bear:
        paintShape(p, ellipse(f + QPointF(0, 13), 16, 11.5), belly, Finish::Flat, 2.6);
        paintShape(p, ellipse(f + QPointF(0, 8), 5.8, 4.2), kNose, Finish::Flat, 0);
        break;
    case MuzzleStyle::Dog:
        paintShape(p, ellipse(f + QPointF(0, 13), 18, 12), belly, Finish::Flat, 2.6);
        paintShape(p, smoothLoop({f + QPointF(-7, 5), f + QPointF(7, 5), f + QPointF(0, 12)}, 0.5), kNose, Finish::Flat, 0);
        break;
    case MuzzleStyle::Nose:
        if (belly != c.main) {
            fillOnly(p, circle(f + QPointF(-7, 12), 9.5), belly);
            fillOnly(p, circle(f + QPointF(7, 12), 9.5), belly);
        }
        paintShape(p, smoothLoop({f + QPointF(-4, 7), f + QPointF(4, 7), f + QPointF(0, 11)}, 0.4), QColor(240, 120, 140), Finish::Flat, 1.8);
        break;
    case MuzzleStyle::Beak:
        paintShape(p, smoothLoop({f + QPointF(-8, 5), f + QPointF(8, 5), f + QPointF(0, 15)}, 0.35), orElse(c.accent, QColor(255, 160, 40)),
                   Finish::Flat, 2.4);
        break;
    case MuzzleStyle::Bill:
        paintShape(p, ellipse(f + QPointF(0, 11), 15, 7.5), orElse(c.accent, QColor(255, 160, 40)), Finish::Shaded, 2.4);
        inkLine(p, [&] { QPainterPath s(f + QPointF(-10, 11)); s.quadTo(f + QPointF(0, 13), f + QPointF(10, 11)); return s; }(), 1.8);
        break;
    }
}

void paintOpenEye(QPainter& p, QPointF e, double s, EyeStyle style, QPointF look, const QColor& iris) {
    const QPointF shift(look.x() * s * 0.18, look.y() * s * 0.14);
    switch (style) {
    case EyeStyle::Bead: {
        const QPointF at = e + shift * 0.6;
        fillOnly(p, circle(at, s * 0.46), kEyeDark);
        fillOnly(p, circle(at + QPointF(s * 0.15, -s * 0.16), s * 0.16), Qt::white);
        break;
    }
    case EyeStyle::Anime: {
        const double rx = s * 0.66, ry = s * 0.98;
        const QPointF at = e + shift * 0.5;
        QLinearGradient gradient(at + QPointF(0, -ry), at + QPointF(0, ry));
        gradient.setColorAt(0, mix(iris, kEyeDark, 0.55));
        gradient.setColorAt(1, mix(iris, Qt::white, 0.2));
        p.setPen(QPen(kEyeDark, 1.6));
        p.setBrush(gradient);
        p.drawEllipse(at, rx, ry);
        fillOnly(p, ellipse(at + QPointF(0, -ry * 0.12), rx * 0.45, ry * 0.5), kEyeDark);
        fillOnly(p, circle(at + QPointF(rx * 0.3, -ry * 0.42), s * 0.26), Qt::white);
        fillOnly(p, circle(at + QPointF(-rx * 0.35, ry * 0.45), s * 0.12), withAlpha(Qt::white, 220));
        // The upper lash line gives anime eyes their weight.
        QPainterPath lash(at + QPointF(-rx * 1.15, -ry * 0.55));
        lash.quadTo(at + QPointF(0, -ry * 1.35), at + QPointF(rx * 1.15, -ry * 0.62));
        inkLine(p, lash, 3.4, kEyeDark);
        break;
    }
    case EyeStyle::Round:
    case EyeStyle::Sleepy: {
        const QPointF at = e + shift;
        fillOnly(p, ellipse(at, s * 0.6, s * 0.8), kEyeDark);
        fillOnly(p, circle(at + QPointF(s * 0.2, -s * 0.3), s * 0.26), Qt::white);
        fillOnly(p, circle(at + QPointF(-s * 0.2, s * 0.32), s * 0.11), withAlpha(Qt::white, 200));
        break;
    }
    }
}

// Covers the top of an eye with the skin colour and draws the lid's edge.
void paintLid(QPainter& p, QPointF e, double s, double outerY, double innerY, bool leftEye, const QColor& skin) {
    const double w = s * 1.2;
    const double outerX = leftEye ? -w : w;
    QPainterPath lid;
    lid.moveTo(e + QPointF(outerX, outerY));
    lid.lineTo(e + QPointF(-outerX, innerY));
    lid.lineTo(e + QPointF(-outerX, -s * 1.6));
    lid.lineTo(e + QPointF(outerX, -s * 1.6));
    lid.closeSubpath();
    fillOnly(p, lid, skin);
    QPainterPath edge(e + QPointF(outerX * 0.85, outerY));
    edge.lineTo(e + QPointF(-outerX * 0.85, innerY));
    inkLine(p, edge, 2.8, kEyeDark);
}

void paintEye(QPainter& p, const Rig& rig, QPointF e, double s, bool leftEye) {
    const PetDesign& d = rig.design;
    const Pose& pose = rig.pose;
    const QColor skin = d.plan == BodyPlan::Blob && d.pattern == Pattern::Penguin ? orElse(d.colours.belly, d.colours.main) : d.colours.main;
    const QColor iris = orElse(d.colours.iris, kEyeDark);
    const double w = s * 0.8;
    switch (pose.eyes) {
    case EyeState::Blink: {
        QPainterPath line(e + QPointF(-w, 0));
        line.quadTo(e + QPointF(0, s * 0.45), e + QPointF(w, 0));
        inkLine(p, line, 3.0, kEyeDark);
        return;
    }
    case EyeState::Happy: {
        QPainterPath arc(e + QPointF(-w, s * 0.3));
        arc.quadTo(e + QPointF(0, -s * 0.85), e + QPointF(w, s * 0.3));
        inkLine(p, arc, 3.4, kEyeDark);
        return;
    }
    case EyeState::Dizzy: {
        QPainterPath spiral(e);
        for (int i = 1; i <= 16; ++i) {
            const double a = i * 0.75;
            const double r = s * 0.06 * i;
            spiral.lineTo(e + QPointF(std::cos(a) * r, std::sin(a) * r));
        }
        inkLine(p, spiral, 2.2, kEyeDark);
        return;
    }
    case EyeState::Wide: {
        paintShape(p, circle(e, s * 0.82), Qt::white, Finish::Flat, 2.2);
        fillOnly(p, circle(e + QPointF(pose.look.x() * s * 0.2, 0), s * 0.34), kEyeDark);
        return;
    }
    case EyeState::Sad: {
        paintOpenEye(p, e, s * 1.08, d.eyes == EyeStyle::Bead ? EyeStyle::Round : d.eyes, pose.look, iris);
        fillOnly(p, ellipse(e + QPointF(0, s * 0.55), s * 0.5, s * 0.22), QColor(150, 210, 255, 200));
        paintLid(p, e, s, -s * 0.05, -s * 0.62, leftEye, skin);
        return;
    }
    case EyeState::Focused:
        paintOpenEye(p, e, s, d.eyes, pose.look, iris);
        paintLid(p, e, s, -s * 0.3, -s * 0.3, leftEye, skin);
        return;
    case EyeState::Open:
        paintOpenEye(p, e, s, d.eyes, pose.look, iris);
        if (d.eyes == EyeStyle::Sleepy) paintLid(p, e, s, -s * 0.12, -s * 0.12, leftEye, skin);
        return;
    }
}

void paintBrows(QPainter& p, const Rig& rig, const FaceLayout& face) {
    const Pose& pose = rig.pose;
    const bool thick = rig.design.has(Accessory::Brows);
    if (!thick && !pose.worried) return;
    const double s = face.eyeSize;
    for (bool left : {true, false}) {
        const QPointF e = left ? face.leftEye : face.rightEye;
        const double inward = left ? 1 : -1;
        double innerLift = 0;
        if (pose.worried) innerLift = s * 0.55;
        if (pose.eyes == EyeState::Focused) innerLift = -s * 0.35;
        const QPointF outer = e + QPointF(-inward * s * 0.85, -s * 1.35);
        const QPointF inner = e + QPointF(inward * s * 0.6, -s * 1.35 - innerLift);
        QPainterPath brow(outer);
        brow.lineTo(inner);
        inkLine(p, brow, thick ? 6.0 : 2.8, thick ? QColor(40, 32, 40) : kEyeDark);
    }
}

void paintMouth(QPainter& p, const Rig& rig, QPointF m) {
    const PetDesign& d = rig.design;
    const double k = d.muzzle == MuzzleStyle::Capybara ? 0.8 : 1.0;
    auto pt = [&](double x, double y) { return m + QPointF(x * k, y * k); };
    auto openMouth = [&](double halfWidth, double depth) {
        QPainterPath mouth(pt(-halfWidth, 0));
        mouth.quadTo(pt(0, 2), pt(halfWidth, 0));
        mouth.cubicTo(pt(halfWidth, depth * 0.9), pt(-halfWidth, depth * 0.9), pt(-halfWidth, 0));
        paintShape(p, mouth, kMouthInside, Finish::Flat, 2.4);
        Saved saved(p);
        p.setClipPath(mouth, Qt::IntersectClip);
        fillOnly(p, ellipse(pt(0, depth * 0.78), halfWidth * 0.6, depth * 0.34), kTongue);
    };
    switch (rig.pose.mouth) {
    case MouthState::Smile:
        if (isAnimalMouth(d.muzzle)) {
            QPainterPath w(pt(-7, -1));
            w.quadTo(pt(-3.5, 5), pt(0, 0));
            w.quadTo(pt(3.5, 5), pt(7, -1));
            inkLine(p, w, 2.6);
        } else if (d.muzzle == MuzzleStyle::Beak || d.muzzle == MuzzleStyle::Bill) {
            // the beak is the mouth
        } else {
            QPainterPath smile(pt(-7, 0));
            smile.quadTo(pt(0, 6), pt(7, 0));
            inkLine(p, smile, 2.8);
        }
        break;
    case MouthState::Open: openMouth(7.5, 11); break;
    case MouthState::Grin: openMouth(10, 14); break;
    case MouthState::Frown: {
        QPainterPath frown(pt(-7, 4));
        frown.quadTo(pt(0, -3), pt(7, 4));
        inkLine(p, frown, 2.8);
        break;
    }
    case MouthState::Wobbly: {
        QPainterPath wobble(pt(-9, 2));
        for (int i = 1; i <= 6; ++i) wobble.lineTo(pt(-9 + i * 3, (i % 2) ? -1 : 2));
        inkLine(p, wobble, 2.4);
        break;
    }
    case MouthState::Oh: paintShape(p, ellipse(pt(0, 3), 4.5, 5.5), kMouthInside, Finish::Flat, 2.4); break;
    case MouthState::Flat: {
        QPainterPath flat(pt(-6, 1));
        flat.lineTo(pt(6, 0));
        inkLine(p, flat, 2.6);
        break;
    }
    }
}

}  // namespace

void paintFace(QPainter& p, const Rig& rig) {
    const PetDesign& d = rig.design;
    const FaceLayout face = layoutFor(rig);
    const QColor cheek = orElse(d.colours.cheek, QColor(255, 160, 170));
    const int blush = rig.pose.eyes == EyeState::Happy ? 170 : 120;
    for (QPointF e : {face.leftEye, face.rightEye}) {
        const double outward = e.x() < rig.faceCentre.x() ? -1 : 1;
        fillOnly(p, ellipse(e + QPointF(outward * 7, face.eyeSize * 1.15), face.eyeSize * 0.75, face.eyeSize * 0.42), withAlpha(cheek, blush));
    }
    paintMuzzle(p, rig);
    paintEye(p, rig, face.leftEye, face.eyeSize, true);
    paintEye(p, rig, face.rightEye, face.eyeSize, false);
    paintBrows(p, rig, face);
    paintMouth(p, rig, face.mouth);
}

}  // namespace artgen
