#include "panels/minute_detail/sparkline_item.h"

#include <QPainter>
#include <QPainterPath>

namespace drovix::panels {

Sparkline::Sparkline(QQuickItem* parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void Sparkline::setValues(const QList<double>& values) {
    if (values == values_) return;
    values_ = values;
    geometry_ = sparklineGeometry(std::vector<double>(values.begin(), values.end()));
    emit valuesChanged();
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

void Sparkline::paint(QPainter* painter) {
    if (width() <= 0 || height() <= 0) return;
    painter->setRenderHint(QPainter::Antialiasing);
    const double sx = width() / kSparklineWidth;
    const double sy = height() / kSparklineHeight;
    auto map = [&](const SparkPoint& p) { return QPointF(p.x * sx, p.y * sy); };

    // Pens are cosmetic so the strokes keep their width however the box is stretched.
    QPen mid(QColor(255, 255, 255, 46), 1);
    mid.setDashPattern({4, 5});
    painter->setPen(mid);
    painter->drawLine(QPointF(0, kSparklineMidY * sy), QPointF(width(), kSparklineMidY * sy));

    const QColor tone = hovered_ ? color_.lighter(125) : color_;
    QPen line(tone, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter->setPen(line);
    if (geometry_.points.size() > 1) {
        QPolygonF polyline;
        polyline.reserve(static_cast<qsizetype>(geometry_.points.size()));
        for (const auto& point : geometry_.points) polyline << map(point);
        painter->drawPolyline(polyline);
    }
    painter->setPen(Qt::NoPen);
    painter->setBrush(tone);
    painter->drawEllipse(map(geometry_.dot), 4, 4);
}

}  // namespace drovix::panels
