// Drawing the holding page's charts with QPainter: the Qt Quick items paint
// through these, and so does the benchmark, onto a QImage (what the software
// scene graph does too). All texts and colours come in the frame.
#pragma once

#include <QColor>
#include <QPainter>
#include <QRectF>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "chart_math.h"
#include "holding_trades.h"
#include "intraday_series.h"

namespace drovix::panels {

struct ChartStyle {
    QColor rise, fall;
    bool hollowRise = false;  // the quiet look
    QColor averages[4];
    QColor grid{255, 255, 255, 22};
    QColor axisText{168, 176, 190};
    QColor crosshair{255, 255, 255, 110};
    QColor cost{231, 167, 68};
    QColor buy, sell;
    QColor line{105, 169, 255};         // a fund's value line, the intraday price
    QColor averageLine{242, 193, 78};   // the intraday average price
    QColor previousClose{255, 255, 255, 70};
};

// Where a chart's parts sit inside its item: the price pane, the volume pane
// under it, the price labels to the right and the dates below.
struct ChartLayout {
    QRectF price;
    QRectF volume;  // empty without volume
    QRectF axis;
    QRectF dates;
};
ChartLayout chartLayout(const QRectF& bounds, bool withVolume);

using LabelOf = std::function<std::string(double)>;

struct KlineFrame {
    const std::vector<Candle>* candles = nullptr;
    const std::vector<std::vector<std::optional<double>>>* averages = nullptr;
    ChartViewport viewport;
    const std::vector<TradeMark>* marks = nullptr;
    std::optional<double> cost;
    std::string costLabel;                 // "成本 1,650.00"
    std::optional<std::size_t> hoverBar;
    std::optional<double> hoverY;          // in item coordinates
    bool valueLine = false;                // a fund: its published values as a line
    std::optional<double> estimate;        // and the day's estimate it leads on to
    std::string estimateLabel;
    LabelOf priceLabel;                    // the axis texts (masked when amounts are hidden)
};
void paintKline(QPainter& painter, const QRectF& bounds, const KlineFrame& frame, const ChartStyle& style);

struct IntradayFrame {
    const std::vector<IntradayPoint>* points = nullptr;
    const IntradayAxis* axis = nullptr;
    double previousClose = 0;
    std::optional<std::size_t> hoverIndex;
    LabelOf priceLabel;
    LabelOf percentLabel;  // of a change in percent against the previous close
};
void paintIntraday(QPainter& painter, const QRectF& bounds, const IntradayFrame& frame, const ChartStyle& style);

// The intraday slot under x, as the index of the nearest point at or before it.
std::optional<std::size_t> intradayIndexAt(const std::vector<IntradayPoint>& points, const IntradayAxis& axis,
                                           double x, const QRectF& plot);

}  // namespace drovix::panels
