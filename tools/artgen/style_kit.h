// The one drawing style every pet shares: warm dark outlines, flat fills with a
// soft shade on the lower right and a small highlight on the upper left.
#pragma once

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>

#include <initializer_list>
#include <vector>

namespace artgen::style {

inline const QColor kInk{62, 42, 52};
inline constexpr double kLineWidth = 3.2;

QColor shadeOf(const QColor& fill);
QColor lightOf(const QColor& fill);
QColor mix(const QColor& a, const QColor& b, double t);
QColor withAlpha(QColor c, int alpha);
// A design's optional colour, or the part's own when the design leaves it unset.
inline QColor orElse(const QColor& c, const QColor& fallback) { return c.isValid() ? c : fallback; }

QPainterPath ellipse(QPointF centre, double rx, double ry);
QPainterPath circle(QPointF centre, double r);
// A round-ended bar from a to b, as a closed outline.
QPainterPath capsule(QPointF a, QPointF b, double radius);
QPainterPath roundedRect(const QRectF& rect, double radius);
QPainterPath polygon(std::initializer_list<QPointF> points);
// A closed shape through the points with rounded corners (a loose Catmull-Rom).
QPainterPath smoothLoop(const std::vector<QPointF>& points, double tension = 0.5);

// Little shapes several painters share.
QPainterPath star(QPointF centre, double outer, double inner, double rotationDegrees = -90);
QPainterPath sparkle(QPointF centre, double r);
QPainterPath heart(QPointF centre, double size);
QPainterPath drop(QPointF tip, double r);
// A leaf from its base, pointing angleDegrees clockwise from straight up.
QPainterPath leaf(QPointF base, double length, double angleDegrees, double width);

enum class Finish { Shaded, Flat };

// Fill, shade and outline a shape; the shade keeps overlapping parts readable
// at small display sizes.
void paintShape(QPainter& p, const QPainterPath& shape, const QColor& fill, Finish finish = Finish::Shaded,
                double lineWidth = kLineWidth);
// A limb or strap: an outlined round-ended stroke.
void paintStroke(QPainter& p, const QPainterPath& centreLine, double width, const QColor& fill,
                 double lineWidth = kLineWidth);
void paintSegment(QPainter& p, QPointF a, QPointF b, double width, const QColor& fill,
                  double lineWidth = kLineWidth);
// An ink line with round caps (mouths, brows, closed eyes).
void inkLine(QPainter& p, const QPainterPath& path, double width = 3.0, const QColor& colour = kInk);
void fillOnly(QPainter& p, const QPainterPath& shape, const QColor& fill);

// RAII save/restore so painters can transform freely.
class Saved {
public:
    explicit Saved(QPainter& p) : p_(p) { p_.save(); }
    ~Saved() { p_.restore(); }
    Saved(const Saved&) = delete;
    Saved& operator=(const Saved&) = delete;

private:
    QPainter& p_;
};

}  // namespace artgen::style
