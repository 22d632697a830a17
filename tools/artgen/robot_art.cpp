#include "tools/artgen/robot_art.h"

#include "tools/artgen/pet_renderer.h"
#include "tools/artgen/style_kit.h"

#include <QPainter>
#include <QRadialGradient>

namespace artgen {

using namespace style;

namespace {

struct RobotLook {
    QColor shell, trim, screen, glow;
    bool cheerful;
};

RobotLook lookFor(RobotMood mood) {
    if (mood == RobotMood::Positive)
        return {QColor(255, 104, 100), QColor(255, 196, 90), QColor(70, 40, 56), QColor(255, 226, 120), true};
    return {QColor(96, 206, 170), QColor(150, 196, 220), QColor(34, 52, 64), QColor(150, 255, 210), false};
}

void paintScreenFace(QPainter& p, const QRectF& screen, const RobotLook& look) {
    const QPointF c = screen.center();
    const QColor light = look.glow;
    if (look.cheerful) {
        for (double side : {-1.0, 1.0}) {
            QPainterPath eye(c + QPointF(side * 18 - 8, -2));
            eye.quadTo(c + QPointF(side * 18, -14), c + QPointF(side * 18 + 8, -2));
            inkLine(p, eye, 4.5, light);
        }
        QPainterPath smile(c + QPointF(-12, 8));
        smile.quadTo(c + QPointF(0, 20), c + QPointF(12, 8));
        inkLine(p, smile, 4.2, light);
        fillOnly(p, ellipse(c + QPointF(-30, 8), 6, 3.5), QColor(255, 120, 140, 200));
        fillOnly(p, ellipse(c + QPointF(30, 8), 6, 3.5), QColor(255, 120, 140, 200));
    } else {
        for (double side : {-1.0, 1.0}) {
            fillOnly(p, ellipse(c + QPointF(side * 18, 0), 5, 6.5), light);
            QPainterPath brow(c + QPointF(side * 26, -8));
            brow.lineTo(c + QPointF(side * 11, -14));
            inkLine(p, brow, 3.4, light);
        }
        QPainterPath frown(c + QPointF(-10, 17));
        frown.quadTo(c + QPointF(0, 9), c + QPointF(10, 17));
        inkLine(p, frown, 3.6, light);
    }
}

void paintArrow(QPainter& p, QPointF c, bool up, const QColor& colour) {
    const double s = up ? -1 : 1;
    paintShape(p, polygon({c + QPointF(0, s * 12), c + QPointF(11, s * 1), c + QPointF(4, s * 1), c + QPointF(4, -s * 10), c + QPointF(-4, -s * 10),
                           c + QPointF(-4, s * 1), c + QPointF(-11, s * 1)}),
               colour, Finish::Flat, 2.4);
}

}  // namespace

QImage renderRobot(RobotMood mood, int density) {
    const RobotLook look = lookFor(mood);
    QImage image(kFrameSize * density, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(density, density);
    p.translate(96, 0);
    if (!look.cheerful) {
        // Slumped: the whole robot sags a little and leans.
        p.translate(0, 6);
        p.rotate(-4);
    }

    // Wheels and legs
    for (double side : {-1.0, 1.0}) {
        paintSegment(p, QPointF(side * 18, 150), QPointF(side * 20, 178), 12, look.trim);
        paintShape(p, ellipse(QPointF(side * 22, 186), 16, 10), QColor(90, 84, 100));
    }
    // Arms: up and waving when cheerful, hanging when downcast.
    for (double side : {-1.0, 1.0}) {
        const QPointF shoulder(side * 36, 124);
        const QPointF hand = look.cheerful ? shoulder + QPointF(side * 26, -40) : shoulder + QPointF(side * 10, 34);
        paintSegment(p, shoulder, hand, 11, look.trim);
        paintShape(p, circle(hand, 9), look.shell);
    }
    // Body with a little ticker display
    paintShape(p, roundedRect(QRectF(-40, 108, 80, 52), 16), look.shell);
    paintShape(p, roundedRect(QRectF(-22, 118, 44, 30), 7), look.screen, Finish::Flat, 2.6);
    paintArrow(p, QPointF(0, 133), look.cheerful, look.glow);

    // Antenna: perky or drooping
    QPainterPath antenna(QPointF(0, 40));
    if (look.cheerful) antenna.quadTo(QPointF(4, 24), QPointF(0, 14));
    else antenna.quadTo(QPointF(10, 24), QPointF(22, 24));
    inkLine(p, antenna, 4.0);
    const QPointF bulb = look.cheerful ? QPointF(0, 12) : QPointF(24, 26);
    if (look.cheerful) {
        // A halo that fades out, not a flat disc: on a dark card a flat
        // translucent yellow reads as a brown ring.
        QRadialGradient halo(bulb, 14);
        halo.setColorAt(0.45, QColor(255, 230, 120, 150));
        halo.setColorAt(1, QColor(255, 230, 120, 0));
        p.save();
        p.setPen(Qt::NoPen);
        p.setBrush(halo);
        p.drawEllipse(bulb, 14, 14);
        p.restore();
    }
    paintShape(p, circle(bulb, 8), look.glow);

    // Head: a rounded monitor with ear bolts
    for (double side : {-1.0, 1.0}) paintShape(p, roundedRect(QRectF(side * 62 - 8, 62, 16, 30), 6), look.trim);
    paintShape(p, roundedRect(QRectF(-58, 38, 116, 78), 26), look.shell);
    const QRectF screen(-44, 50, 88, 54);
    paintShape(p, roundedRect(screen, 18), look.screen, Finish::Flat, 2.8);
    fillOnly(p, roundedRect(QRectF(screen.left() + 8, screen.top() + 5, 30, 8), 4), QColor(255, 255, 255, 40));
    paintScreenFace(p, screen, look);

    if (look.cheerful) {
        for (QPointF spark : {QPointF(-76, 44), QPointF(74, 30), QPointF(-70, 100)}) {
            paintShape(p, sparkle(spark, 9), QColor(255, 206, 70), Finish::Flat, 1.8);
        }
    } else {
        paintShape(p, drop(QPointF(54, 38), 5), QColor(140, 200, 255), Finish::Flat, 2.0);
    }
    p.end();
    return image;
}

}  // namespace artgen
