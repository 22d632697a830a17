// The sparkline as a Qt Quick item: the geometry of sparkline.h drawn with
// QPainter (the software scene graph draws it as one texture), stretched from
// its 206 x 54 box to the item's size.
#pragma once

#include <QColor>
#include <QList>
#include <QQmlEngine>
#include <QQuickPaintedItem>

#include "state/tone_colors.h"
#include "panels/minute_detail/sparkline.h"

namespace drovix::panels {

class Sparkline : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<double> values READ values WRITE setValues NOTIFY valuesChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(bool hovered READ hovered WRITE setHovered NOTIFY hoveredChanged)
    // Two points or fewer drawn as the marker of the value alone, for a
    // series that may be no day's course at all (a holding without intraday
    // prices gets its day change twice).
    Q_PROPERTY(bool shortSeriesAsMarker MEMBER shortSeriesAsMarker_ NOTIFY valuesChanged)
    // Where the first point is drawn, so a view can label its level.
    Q_PROPERTY(double startY READ startY NOTIFY startYChanged)
public:
    explicit Sparkline(QQuickItem* parent = nullptr);

    QList<double> values() const { return values_; }
    void setValues(const QList<double>& values);
    QColor color() const { return color_; }
    void setColor(const QColor& color);
    bool hovered() const { return hovered_; }
    void setHovered(bool hovered);
    double startY() const;

    void paint(QPainter* painter) override;

signals:
    void valuesChanged();
    void colorChanged();
    void hoveredChanged();
    void startYChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    QList<double> values_;
    SparklineGeometry geometry_ = sparklineGeometry({});
    QColor color_ = QColor(QString::fromLatin1(core::kRedTone));
    bool hovered_ = false;
    bool shortSeriesAsMarker_ = false;
};

}  // namespace drovix::panels
