#include "tools/artgen/app_icon.h"

#include "tools/artgen/style_kit.h"

#include <QLinearGradient>

namespace artgen {

using namespace style;

void paintAppIcon(QPainter& p, double size) {
    Saved saved(p);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 256.0, size / 256.0);
    const bool detailed = size >= 32;
    const double line = size >= 48 ? 7.0 : 11.0;

    QLinearGradient sky(QPointF(0, 0), QPointF(0, 256));
    sky.setColorAt(0, QColor(120, 214, 255));
    sky.setColorAt(1, QColor(64, 140, 240));
    p.setPen(Qt::NoPen);
    p.setBrush(sky);
    p.drawRoundedRect(QRectF(8, 8, 240, 240), 56, 56);

    // Tail, then the body over it.
    const QColor whale(70, 110, 220);
    const QColor belly(236, 246, 255);
    const QPainterPath tail = smoothLoop({{176, 150}, {214, 112}, {234, 92}, {226, 128}, {240, 150}, {204, 148}}, 0.45);
    paintShape(p, tail, whale, Finish::Flat, line);
    const QPainterPath body = smoothLoop({{38, 150}, {70, 92}, {130, 78}, {188, 104}, {206, 160}, {160, 204}, {84, 206}, {40, 184}}, 0.6);
    paintShape(p, body, whale, Finish::Flat, line);
    {
        Saved clip(p);
        p.setClipPath(body, Qt::IntersectClip);
        fillOnly(p, ellipse(QPointF(118, 206), 92, 44), belly);
    }
    inkLine(p, body, line);
    // Face: a big eye with a highlight and a rosy cheek.
    fillOnly(p, ellipse(QPointF(84, 140), 13, 16), QColor(40, 40, 70));
    if (detailed) fillOnly(p, circle(QPointF(89, 134), 5.5), Qt::white);
    fillOnly(p, ellipse(QPointF(70, 166), 13, 7), QColor(255, 140, 160, 200));
    if (detailed) {
        QPainterPath smile(QPointF(100, 166));
        smile.quadTo(QPointF(112, 176), QPointF(124, 164));
        inkLine(p, smile, 6);
    }
    // The bubbles the name is about.
    paintShape(p, circle(QPointF(118, 52), 18), QColor(220, 244, 255, 230), Finish::Flat, line * 0.8);
    if (detailed) {
        paintShape(p, circle(QPointF(150, 30), 11), QColor(220, 244, 255, 230), Finish::Flat, line * 0.7);
        paintShape(p, circle(QPointF(92, 24), 7), QColor(220, 244, 255, 230), Finish::Flat, line * 0.6);
        fillOnly(p, circle(QPointF(112, 46), 5), Qt::white);
    }
}

}  // namespace artgen
