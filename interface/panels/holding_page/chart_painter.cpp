#include "chart_painter.h"

#include <QFont>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace drovix::panels {
namespace {

constexpr double kAxisWidth = 64;
constexpr double kDatesHeight = 18;
constexpr double kPaneGap = 10;

QString q(const std::string& text) { return QString::fromStdString(text); }

void drawGrid(QPainter& painter, const QRectF& pane, int rows, const ChartStyle& style) {
    painter.setPen(QPen(style.grid, 1));
    for (int i = 0; i <= rows; ++i) {
        const double y = std::round(pane.top() + pane.height() * i / rows) + 0.5;
        painter.drawLine(QPointF(pane.left(), y), QPointF(pane.right(), y));
    }
}

void drawAxisLabels(QPainter& painter, const ChartLayout& layout, const PriceSpan& span, int rows,
                    const LabelOf& label, const ChartStyle& style) {
    if (!label) return;
    painter.setPen(style.axisText);
    for (int i = 0; i <= rows; ++i) {
        const double y = layout.price.top() + layout.price.height() * i / rows;
        const double price = span.priceAt(y, layout.price.top(), layout.price.height());
        // The top and bottom labels sit inside the pane rather than half outside it.
        const double top = i == 0 ? y : i == rows ? y - 18 : y - 9;
        painter.drawText(QRectF(layout.axis.left() + 6, top, layout.axis.width() - 6, 18),
                         Qt::AlignLeft | Qt::AlignVCenter, q(label(price)));
    }
}

void drawHoverLines(QPainter& painter, const ChartLayout& layout, double x, std::optional<double> y,
                    const ChartStyle& style) {
    QPen pen(style.crosshair, 1, Qt::DashLine);
    painter.setPen(pen);
    const double bottom = layout.volume.isEmpty() ? layout.price.bottom() : layout.volume.bottom();
    painter.drawLine(QPointF(x, layout.price.top()), QPointF(x, bottom));
    if (y && *y >= layout.price.top() && *y <= layout.price.bottom())
        painter.drawLine(QPointF(layout.price.left(), *y), QPointF(layout.price.right(), *y));
}

void drawPriceTag(QPainter& painter, const ChartLayout& layout, double y, const QString& text, const QColor& fill,
                  const QColor& ink) {
    const QRectF tag(layout.axis.left() + 2, y - 9, layout.axis.width() - 2, 18);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(tag, 3, 3);
    painter.setPen(ink);
    painter.drawText(tag.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
}

}  // namespace

ChartLayout chartLayout(const QRectF& bounds, bool withVolume) {
    ChartLayout layout;
    const double plotWidth = std::max(10.0, bounds.width() - kAxisWidth);
    const double plotHeight = std::max(20.0, bounds.height() - kDatesHeight);
    const double priceHeight = withVolume ? (plotHeight - kPaneGap) * 0.74 : plotHeight;
    layout.price = QRectF(bounds.left(), bounds.top(), plotWidth, priceHeight);
    if (withVolume)
        layout.volume = QRectF(bounds.left(), layout.price.bottom() + kPaneGap, plotWidth,
                               plotHeight - priceHeight - kPaneGap);
    layout.axis = QRectF(bounds.left() + plotWidth, bounds.top(), kAxisWidth, plotHeight);
    layout.dates = QRectF(bounds.left(), bounds.top() + plotHeight, plotWidth, kDatesHeight);
    return layout;
}

void paintKline(QPainter& painter, const QRectF& bounds, const KlineFrame& frame, const ChartStyle& style) {
    if (!frame.candles || frame.candles->empty()) return;
    const auto& candles = *frame.candles;
    const auto& view = frame.viewport;
    const ChartLayout layout = chartLayout(bounds, !frame.valueLine);
    const std::size_t first = view.firstIndex(), end = view.endIndex();
    std::vector<double> levels;
    if (frame.cost) levels.push_back(*frame.cost);
    if (frame.estimate) levels.push_back(*frame.estimate);
    static const std::vector<std::vector<std::optional<double>>> kNoAverages;
    const PriceSpan span = priceSpan(candles, first, end, frame.averages ? *frame.averages : kNoAverages, levels);
    const QRectF& pane = layout.price;
    auto yOf = [&](double price) { return span.yOf(price, pane.top(), pane.height()); };
    const double step = pane.width() / view.count();
    const double body = std::max(1.0, std::floor(step * 0.7));

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    drawGrid(painter, pane, 4, style);
    if (!layout.volume.isEmpty()) drawGrid(painter, layout.volume, 1, style);
    painter.setClipRect(pane.united(layout.volume));

    if (frame.valueLine) {
        QPolygonF line;
        for (std::size_t i = first; i < end; ++i) line << QPointF(pane.left() + view.xOf(i, pane.width()), yOf(candles[i].close));
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(style.line, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(line);
        if (frame.estimate && end == candles.size() && !line.isEmpty()) {
            // Today's estimate, not yet a published value: dashed, to the pane's edge.
            const QPointF from = line.back(), to(pane.right() - 4, yOf(*frame.estimate));
            QPen dashed(style.line, 1.5, Qt::DashLine);
            painter.setPen(dashed);
            painter.drawLine(from, to);
            painter.setPen(Qt::NoPen);
            painter.setBrush(style.line);
            painter.drawEllipse(to, 3.5, 3.5);
            painter.setBrush(Qt::NoBrush);
            painter.setPen(style.line);
            painter.drawText(QRectF(to.x() - 204, to.y() - 22, 200, 16), Qt::AlignRight | Qt::AlignVCenter,
                             q(frame.estimateLabel));
        }
        painter.setRenderHint(QPainter::Antialiasing, false);
    } else {
        // One call per colour for bodies, wicks and volume: a frame of 640
        // bars is a handful of calls, not thousands.
        std::vector<QRectF> riseBodies, fallBodies, riseVolumes, fallVolumes;
        std::vector<QLineF> riseWicks, fallWicks;
        const std::size_t n = end - first;
        riseBodies.reserve(n), fallBodies.reserve(n), riseWicks.reserve(n), fallWicks.reserve(n);
        double maxVolume = 0;
        for (std::size_t i = first; i < end; ++i) maxVolume = std::max(maxVolume, candles[i].volume);
        const QRectF& vol = layout.volume;
        for (std::size_t i = first; i < end; ++i) {
            const auto& c = candles[i];
            const bool rise = c.close >= c.open;
            const double x = std::round(pane.left() + view.xOf(i, pane.width()));
            const double top = yOf(std::max(c.open, c.close)), bottom = yOf(std::min(c.open, c.close));
            const QRectF rect(x - std::floor(body / 2), std::round(top), body, std::max(1.0, std::round(bottom - top)));
            (rise ? riseBodies : fallBodies).push_back(rect);
            (rise ? riseWicks : fallWicks).push_back(QLineF(x + 0.5, yOf(c.high), x + 0.5, yOf(c.low)));
            if (maxVolume > 0) {
                const double h = c.volume / maxVolume * vol.height();
                (rise ? riseVolumes : fallVolumes)
                    .push_back(QRectF(x - std::floor(body / 2), vol.bottom() - h, body, h));
            }
        }
        painter.setPen(QPen(style.rise, 1));
        painter.drawLines(riseWicks.data(), static_cast<int>(riseWicks.size()));
        painter.setPen(QPen(style.fall, 1));
        painter.drawLines(fallWicks.data(), static_cast<int>(fallWicks.size()));
        painter.setPen(Qt::NoPen);
        painter.setBrush(style.fall);
        painter.drawRects(fallBodies.data(), static_cast<int>(fallBodies.size()));
        painter.drawRects(fallVolumes.data(), static_cast<int>(fallVolumes.size()));
        if (style.hollowRise) {
            painter.setBrush(QColor(20, 24, 32));
            painter.setPen(QPen(style.rise, 1));
            for (auto& r : riseBodies) r.adjust(0, 0, -1, -1);
            for (auto& r : riseVolumes) r.adjust(0, 0, -1, -1);
        } else {
            painter.setBrush(style.rise);
        }
        painter.drawRects(riseBodies.data(), static_cast<int>(riseBodies.size()));
        painter.drawRects(riseVolumes.data(), static_cast<int>(riseVolumes.size()));
    }

    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    if (frame.averages) {
        for (std::size_t k = 0; k < frame.averages->size() && k < 4; ++k) {
            const auto& line = (*frame.averages)[k];
            QPolygonF points;
            points.reserve(static_cast<qsizetype>(end - first));
            for (std::size_t i = first; i < end && i < line.size(); ++i)
                if (line[i]) points << QPointF(pane.left() + view.xOf(i, pane.width()), yOf(*line[i]));
            // A one-pixel cosmetic pen takes QPainter's thin-line rasterizer
            // instead of the general stroker: with 640 points a line that is
            // 0.2 px wider costs some 3 ms more per frame.
            QPen pen(style.averages[k], 1);
            pen.setCosmetic(true);
            painter.setPen(pen);
            painter.drawPolyline(points);
        }
    }
    if (frame.cost) {
        QPen dashed(style.cost, 1, Qt::DashLine);
        dashed.setDashPattern({5, 4});
        painter.setPen(dashed);
        const double y = std::round(yOf(*frame.cost)) + 0.5;
        painter.drawLine(QPointF(pane.left(), y), QPointF(pane.right(), y));
        // On a plate of its own, so candles under it do not break the text up.
        const QString label = q(frame.costLabel);
        const QRectF plate(pane.left() + 4, y - 19, painter.fontMetrics().horizontalAdvance(label) + 8, 16);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(22, 26, 34, 220));
        painter.drawRoundedRect(plate, 3, 3);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(style.cost);
        painter.drawText(plate, Qt::AlignCenter, label);
    }
    if (frame.marks) {
        QFont small = painter.font();
        small.setPixelSize(10);
        small.setBold(true);
        painter.setFont(small);
        for (const auto& mark : *frame.marks) {
            if (mark.bar < first || mark.bar >= end) continue;
            const double x = pane.left() + view.xOf(mark.bar, pane.width());
            const double y = yOf(mark.lot.price);
            const QColor tone = mark.lot.buy ? style.buy : style.sell;
            // A flag beside the price: buys hang below it, sells stand above.
            const double dy = mark.lot.buy ? 12 : -12;
            painter.setPen(QPen(tone, 1));
            painter.drawLine(QPointF(x, y), QPointF(x, y + dy * 0.6));
            painter.setPen(Qt::NoPen);
            painter.setBrush(tone);
            painter.drawEllipse(QPointF(x, y + dy), 7, 7);
            painter.setPen(QColor(16, 20, 28));
            painter.drawText(QRectF(x - 7, y + dy - 7, 14, 14), Qt::AlignCenter, mark.lot.buy ? "B" : "S");
            painter.setBrush(Qt::NoBrush);
        }
    }
    painter.setClipping(false);
    painter.setRenderHint(QPainter::Antialiasing, false);
    QFont axisFont = painter.font();
    axisFont.setPixelSize(11);
    axisFont.setBold(false);
    painter.setFont(axisFont);
    drawAxisLabels(painter, layout, span, 4, frame.priceLabel, style);

    // Dates under the chart: the first and last bars on screen and a few between.
    painter.setPen(style.axisText);
    const int labels = std::max(2, static_cast<int>(pane.width() / 150));
    for (int i = 0; i < labels; ++i) {
        const double x = pane.left() + pane.width() * (i + 0.5) / labels;
        const auto at = view.indexAt(x - pane.left(), pane.width());
        if (!at) continue;
        painter.drawText(QRectF(x - 50, layout.dates.top() + 2, 100, 16), Qt::AlignCenter, q(candles[*at].date));
    }

    if (frame.hoverBar && *frame.hoverBar >= first && *frame.hoverBar < end) {
        const double x = pane.left() + view.xOf(*frame.hoverBar, pane.width());
        drawHoverLines(painter, layout, x, frame.hoverY, style);
        if (frame.hoverY && *frame.hoverY >= pane.top() && *frame.hoverY <= pane.bottom() && frame.priceLabel)
            drawPriceTag(painter, layout, *frame.hoverY,
                         q(frame.priceLabel(span.priceAt(*frame.hoverY, pane.top(), pane.height()))),
                         QColor(60, 70, 88), Qt::white);
    }
    painter.restore();
}

std::optional<std::size_t> intradayIndexAt(const std::vector<IntradayPoint>& points, const IntradayAxis& axis,
                                           double x, const QRectF& plot) {
    if (points.empty() || plot.width() <= 0) return std::nullopt;
    const double slotSpan = std::max(1, axis.slotCount() - 1);
    const int slot = static_cast<int>(std::lround(std::clamp((x - plot.left()) / plot.width(), 0.0, 1.0) * slotSpan));
    const auto after = std::upper_bound(points.begin(), points.end(), slot,
                                        [](int s, const IntradayPoint& p) { return s < p.slot; });
    return after == points.begin() ? 0 : static_cast<std::size_t>(after - points.begin() - 1);
}

void paintIntraday(QPainter& painter, const QRectF& bounds, const IntradayFrame& frame, const ChartStyle& style) {
    if (!frame.axis) return;
    const auto& axis = *frame.axis;
    const ChartLayout layout = chartLayout(bounds, true);
    const QRectF& pane = layout.price;
    const auto& points = frame.points ? *frame.points : std::vector<IntradayPoint>{};
    const IntradaySpan band = intradaySpan(points, frame.previousClose);
    const PriceSpan span{band.low, band.high};
    auto yOf = [&](double price) { return span.yOf(price, pane.top(), pane.height()); };
    const double slotSpan = std::max(1, axis.slotCount() - 1);
    auto xOf = [&](int slot) { return pane.left() + slot / slotSpan * pane.width(); };

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    drawGrid(painter, pane, 4, style);
    drawGrid(painter, layout.volume, 1, style);
    // The session breaks: the lunch of Shanghai, Shenzhen and Hong Kong.
    QPen breakPen(style.grid.lighter(160), 1, Qt::DashLine);
    painter.setPen(breakPen);
    for (int b : axis.breaks()) {
        const double x = std::round(xOf(b)) + 0.5;
        painter.drawLine(QPointF(x, pane.top()), QPointF(x, layout.volume.bottom()));
    }
    const double reference = frame.previousClose > 0 ? frame.previousClose : (points.empty() ? 0 : points.front().price);
    if (reference > 0) {
        QPen zero(style.previousClose, 1, Qt::DashLine);
        zero.setDashPattern({4, 4});
        painter.setPen(zero);
        const double y = std::round(yOf(reference)) + 0.5;
        painter.drawLine(QPointF(pane.left(), y), QPointF(pane.right(), y));
    }

    if (!points.empty()) {
        double maxVolume = 0;
        for (const auto& p : points) maxVolume = std::max(maxVolume, p.volume);
        const double barWidth = std::max(1.0, std::floor(pane.width() / slotSpan * 0.6));
        std::vector<QRectF> up, down;
        for (std::size_t i = 0; i < points.size() && maxVolume > 0; ++i) {
            const double h = points[i].volume / maxVolume * layout.volume.height();
            const double before = i > 0 ? points[i - 1].price : reference;
            (points[i].price >= before ? up : down)
                .push_back(QRectF(std::round(xOf(points[i].slot) - barWidth / 2), layout.volume.bottom() - h, barWidth, h));
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(style.rise);
        painter.drawRects(up.data(), static_cast<int>(up.size()));
        painter.setBrush(style.fall);
        painter.drawRects(down.data(), static_cast<int>(down.size()));

        QPolygonF price, average;
        for (const auto& p : points) {
            price << QPointF(xOf(p.slot), yOf(p.price));
            average << QPointF(xOf(p.slot), yOf(p.average));
        }
        QPolygonF area = price;
        area << QPointF(price.back().x(), pane.bottom()) << QPointF(price.front().x(), pane.bottom());
        QColor fill = style.line;
        fill.setAlpha(28);
        // The faint area needs no smoothing (the line covers its edge), and
        // unsmoothed it fills in a fraction of the time.
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawPolygon(area);
        painter.setBrush(Qt::NoBrush);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(style.line, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(price);
        QPen averagePen(style.averageLine, 1);
        averagePen.setCosmetic(true);
        painter.setPen(averagePen);
        painter.drawPolyline(average);
        painter.setRenderHint(QPainter::Antialiasing, false);
    }

    QFont axisFont = painter.font();
    axisFont.setPixelSize(11);
    painter.setFont(axisFont);
    drawAxisLabels(painter, layout, span, 4, frame.priceLabel, style);
    // Time labels: the open, the breaks and the close.
    painter.setPen(style.axisText);
    const auto ticks = axis.ticks();
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        const double x = xOf(ticks[i]);
        const Qt::Alignment align = i == 0 ? Qt::AlignLeft : i + 1 == ticks.size() ? Qt::AlignRight : Qt::AlignHCenter;
        const QRectF box = i == 0 ? QRectF(x, layout.dates.top() + 2, 90, 16)
                           : i + 1 == ticks.size() ? QRectF(x - 90, layout.dates.top() + 2, 90, 16)
                                                   : QRectF(x - 60, layout.dates.top() + 2, 120, 16);
        painter.drawText(box, align | Qt::AlignVCenter, q(axis.labelOf(ticks[i])));
    }
    // The change against the previous close at each grid line, inside the pane's left edge.
    if (frame.percentLabel && reference > 0) {
        for (int i = 0; i <= 4; ++i) {
            const double y = pane.top() + pane.height() * i / 4;
            const double price = span.priceAt(y, pane.top(), pane.height());
            const double top = i == 0 ? y + 1 : i == 4 ? y - 17 : y - 8;
            painter.drawText(QRectF(pane.left() + 4, top, 90, 16), Qt::AlignLeft | Qt::AlignVCenter,
                             q(frame.percentLabel((price / reference - 1) * 100)));
        }
    }

    if (frame.hoverIndex && *frame.hoverIndex < points.size()) {
        const auto& p = points[*frame.hoverIndex];
        const double x = xOf(p.slot), y = yOf(p.price);
        drawHoverLines(painter, layout, x, y, style);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(Qt::NoPen);
        painter.setBrush(style.line);
        painter.drawEllipse(QPointF(x, y), 3.5, 3.5);
        if (frame.priceLabel) drawPriceTag(painter, layout, y, q(frame.priceLabel(p.price)), QColor(60, 70, 88), Qt::white);
    }
    painter.restore();
}

}  // namespace drovix::panels
