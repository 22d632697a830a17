#include "tools/artgen/style_kit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace artgen::style {

QColor mix(const QColor& a, const QColor& b, double t) {
    auto lerp = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return QColor(lerp(a.red(), b.red()), lerp(a.green(), b.green()), lerp(a.blue(), b.blue()),
                  lerp(a.alpha(), b.alpha()));
}

QColor shadeOf(const QColor& fill) {
    // Shade toward a cool violet rather than black so shadows stay soft.
    return mix(fill, QColor(70, 52, 110), 0.22);
}

QColor lightOf(const QColor& fill) { return mix(fill, QColor(255, 255, 255), 0.45); }

QColor withAlpha(QColor c, int alpha) {
    c.setAlpha(alpha);
    return c;
}

QPainterPath ellipse(QPointF centre, double rx, double ry) {
    QPainterPath path;
    path.addEllipse(centre, rx, ry);
    return path;
}

QPainterPath circle(QPointF centre, double r) { return ellipse(centre, r, r); }

QPainterPath capsule(QPointF a, QPointF b, double radius) {
    QPainterPathStroker stroker;
    stroker.setWidth(radius * 2);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    QPainterPath line(a);
    line.lineTo(b == a ? b + QPointF(0.01, 0) : b);
    return stroker.createStroke(line).simplified();
}

QPainterPath roundedRect(const QRectF& rect, double radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

QPainterPath polygon(std::initializer_list<QPointF> points) {
    QPainterPath path;
    bool first = true;
    for (const QPointF& pt : points) {
        if (first) path.moveTo(pt);
        else path.lineTo(pt);
        first = false;
    }
    path.closeSubpath();
    return path;
}

QPainterPath smoothLoop(const std::vector<QPointF>& pts, double tension) {
    QPainterPath path;
    const size_t n = pts.size();
    if (n < 3) return path;
    path.moveTo(pts[0]);
    for (size_t i = 0; i < n; ++i) {
        const QPointF& p0 = pts[(i + n - 1) % n];
        const QPointF& p1 = pts[i];
        const QPointF& p2 = pts[(i + 1) % n];
        const QPointF& p3 = pts[(i + 2) % n];
        const double k = tension / 3.0;
        path.cubicTo(p1 + (p2 - p0) * k, p2 - (p3 - p1) * k, p2);
    }
    path.closeSubpath();
    return path;
}

QPainterPath star(QPointF c, double outer, double inner, double rotationDegrees) {
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        const double a = (rotationDegrees + i * 36) * std::numbers::pi / 180;
        const double r = i % 2 ? inner : outer;
        const QPointF pt = c + QPointF(std::cos(a) * r, std::sin(a) * r);
        if (i == 0) path.moveTo(pt);
        else path.lineTo(pt);
    }
    path.closeSubpath();
    return path;
}

QPainterPath sparkle(QPointF c, double r) {
    QPainterPath path(c + QPointF(0, -r));
    path.quadTo(c, c + QPointF(r, 0));
    path.quadTo(c, c + QPointF(0, r));
    path.quadTo(c, c + QPointF(-r, 0));
    path.quadTo(c, c + QPointF(0, -r));
    return path;
}

QPainterPath heart(QPointF c, double s) {
    QPainterPath path(c + QPointF(0, s * 0.9));
    path.cubicTo(c + QPointF(-s * 1.4, -s * 0.1), c + QPointF(-s * 0.7, -s * 1.2), c + QPointF(0, -s * 0.4));
    path.cubicTo(c + QPointF(s * 0.7, -s * 1.2), c + QPointF(s * 1.4, -s * 0.1), c + QPointF(0, s * 0.9));
    return path;
}

QPainterPath drop(QPointF tip, double r) {
    QPainterPath path(tip);
    path.cubicTo(tip + QPointF(r * 1.1, r * 1.2), tip + QPointF(r * 1.1, r * 2.6), tip + QPointF(0, r * 2.6));
    path.cubicTo(tip + QPointF(-r * 1.1, r * 2.6), tip + QPointF(-r * 1.1, r * 1.2), tip);
    return path;
}

QPainterPath leaf(QPointF base, double length, double angleDegrees, double width) {
    const double a = angleDegrees * std::numbers::pi / 180;
    const QPointF dir(std::sin(a), -std::cos(a));
    const QPointF normal(-dir.y(), dir.x());
    QPainterPath path(base);
    path.quadTo(base + dir * length * 0.5 + normal * width, base + dir * length);
    path.quadTo(base + dir * length * 0.5 - normal * width, base);
    return path;
}

void paintShape(QPainter& p, const QPainterPath& shape, const QColor& fill, Finish finish, double lineWidth) {
    p.setPen(Qt::NoPen);
    if (finish == Finish::Flat) {
        p.setBrush(fill);
        p.drawPath(shape);
    } else {
        const QRectF box = shape.boundingRect();
        const double dx = std::clamp(box.width() * 0.10, 1.5, 7.0);
        const double dy = std::clamp(box.height() * 0.10, 1.5, 7.0);
        Saved saved(p);
        p.setClipPath(shape, Qt::IntersectClip);
        p.setBrush(shadeOf(fill));
        p.drawPath(shape);
        p.setBrush(fill);
        p.drawPath(shape.translated(-dx, -dy));
        const double hr = std::min(box.width(), box.height()) * 0.16;
        if (hr > 2.5) {
            p.setBrush(withAlpha(QColor(255, 255, 255), 70));
            p.drawEllipse(QPointF(box.left() + box.width() * 0.30, box.top() + box.height() * 0.24), hr * 1.2, hr * 0.8);
        }
    }
    if (lineWidth > 0) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(kInk, lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(shape);
    }
}

void paintStroke(QPainter& p, const QPainterPath& centreLine, double width, const QColor& fill, double lineWidth) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kInk, width + lineWidth * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(centreLine);
    p.setPen(QPen(fill, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(centreLine);
}

void paintSegment(QPainter& p, QPointF a, QPointF b, double width, const QColor& fill, double lineWidth) {
    QPainterPath line(a);
    line.lineTo(b);
    paintStroke(p, line, width, fill, lineWidth);
}

void inkLine(QPainter& p, const QPainterPath& path, double width, const QColor& colour) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
}

void fillOnly(QPainter& p, const QPainterPath& shape, const QColor& fill) {
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(shape);
}

}  // namespace artgen::style
