#include "panels/minute_detail/sparkline_item.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace drovix::panels {

Sparkline::Sparkline(QQuickItem* parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void Sparkline::setValues(const QList<double>& values) {
    if (values == values_) return;
    values_ = values;
    geometry_ = sparklineGeometry(std::vector<double>(values.begin(), values.end()));
    emit valuesChanged();
    emit startYChanged();
    update();
}

void Sparkline::setColor(const QColor& color) {
    if (color == color_) return;
    color_ = color;
    emit colorChanged();
    update();
}

void Sparkline::setHovered(bool hovered) {
    if (hovered == hovered_) return;
    hovered_ = hovered;
    emit hoveredChanged();
    update();
}

namespace {

constexpr double kDotRadius = 4;
constexpr double kLineWidth = 3;
// The box is drawn inset by the dot's radius, so the dot at its right edge
// and a line touching its top or bottom are whole.
constexpr double kInset = kDotRadius + 0.5;
// The points span y 4 to 50 of the box.
constexpr double kTopY = 4;
constexpr double kSpanY = kSparklineHeight - 8;

// Long minute series move in price ticks, so drawn one point per minute they
// climb in stairs. Averaging runs of points down to one per few pixels, then
// passing a curve through the midpoints, keeps the day's shape without the
// steps. The last point stays as it is: the dot sits level with it.
QList<QPointF> thinned(const QList<QPointF>& points, double width) {
    const qsizetype wanted = std::max<qsizetype>(2, static_cast<qsizetype>(width / 6));
    if (points.size() <= wanted) return points;
    QList<QPointF> out;
    out.reserve(wanted + 1);
    out << points.front();
    const double step = static_cast<double>(points.size() - 1) / static_cast<double>(wanted - 1);
    for (qsizetype bucket = 1; bucket + 1 < wanted; ++bucket) {
        const qsizetype from = static_cast<qsizetype>((bucket - 0.5) * step) + 1;
        const qsizetype to = std::min(points.size() - 1, static_cast<qsizetype>((bucket + 0.5) * step) + 1);
        QPointF sum;
        for (qsizetype i = from; i < to; ++i) sum += points[i];
        if (to > from) out << sum / static_cast<double>(to - from);
    }
    out << points.back();
    return out;
}

QPainterPath smoothPath(const QList<QPointF>& points) {
    QPainterPath path(points.front());
    if (points.size() == 2) {
        path.lineTo(points.back());
        return path;
    }
    for (qsizetype i = 1; i + 1 < points.size(); ++i) path.quadTo(points[i], (points[i] + points[i + 1]) / 2);
    path.lineTo(points.back());
    return path;
}

}  // namespace

double Sparkline::startY() const {
    const double sy = std::max(1.0, height() - 2 * kInset) / kSpanY;
    return kInset + (geometry_.points.front().y - kTopY) * sy;
}

void Sparkline::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.height() != oldGeometry.height()) emit startYChanged();
}

void Sparkline::paint(QPainter* painter) {
    if (width() <= 0 || height() <= 0) return;
    painter->setRenderHint(QPainter::Antialiasing);
    const double inset = kInset;
    const double drawnWidth = std::max(1.0, width() - 2 * inset);
    const double sx = drawnWidth / kSparklineWidth;
    const double sy = std::max(1.0, height() - 2 * inset) / kSpanY;
    auto map = [&](const SparkPoint& p) { return QPointF(inset + p.x * sx, inset + (p.y - kTopY) * sy); };
    const double midY = inset + (kSparklineMidY - kTopY) * sy;

    QPen mid(QColor(255, 255, 255, 46), 1);
    mid.setDashPattern({4, 5});
    painter->setPen(mid);
    painter->drawLine(QPointF(0, midY), QPointF(width(), midY));

    const QColor tone = hovered_ ? color_.lighter(125) : color_;
    // A line between two made-up points would pass for a day's course: the
    // marker of the value shows alone, on the mid line.
    if (shortSeriesAsMarker_ && geometry_.points.size() <= 2) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(tone);
        painter->drawEllipse(QPointF(inset + kSparklineWidth * sx, midY), kDotRadius, kDotRadius);
        return;
    }
    QList<QPointF> mapped;
    mapped.reserve(static_cast<qsizetype>(geometry_.points.size()));
    for (const auto& point : geometry_.points) mapped << map(point);
    painter->setPen(QPen(tone, kLineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->setBrush(Qt::NoBrush);
    if (mapped.size() > 1) painter->drawPath(smoothPath(thinned(mapped, drawnWidth)));
    painter->setPen(Qt::NoPen);
    painter->setBrush(tone);
    painter->drawEllipse(map(geometry_.dot), kDotRadius, kDotRadius);
}

}  // namespace drovix::panels
