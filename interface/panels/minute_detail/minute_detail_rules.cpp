#include "panels/minute_detail/minute_detail_rules.h"

#include <cmath>

#include "state/number_format.h"
#include "viewkit/panel_text.h"

namespace drovix::panels {
namespace {

std::string percentText(double value, const core::FigureLook& look) {
    return std::isfinite(value) ? look.signedPercent(value) : "--";
}

}  // namespace

std::string minuteNumber(double value) {
    if (!std::isfinite(value)) return "--";
    const double magnitude = std::abs(value);
    const int decimals = magnitude >= 10 ? 2 : magnitude >= 1 ? 3 : 4;
    return core::formatDecimal(value, decimals, decimals, false);
}

MinuteSeries minuteSeries(const std::vector<double>& trend) {
    MinuteSeries series;
    series.samples.reserve(trend.size());
    for (std::size_t i = 0; i < trend.size(); ++i) {
        MinuteSample sample{static_cast<int>(i) + 1, trend[i], 0, 0};
        if (i > 0 && std::isfinite(trend[i - 1])) {
            const double previous = trend[i - 1];
            sample.change = trend[i] - previous;
            if (sample.change != 0 && previous != 0) sample.changePercent = sample.change / previous * 100;
        }
        series.samples.push_back(sample);
    }
    series.last = trend.empty() ? 0 : trend.back();
    series.first = trend.empty() ? series.last : trend.front();
    series.totalChange = series.last - series.first;
    series.totalPercent = series.first == 0 ? 0 : series.totalChange / series.first * 100;
    return series;
}

MinuteDetailView minuteDetailView(const core::Position& position, const core::MarketSnapshot& snapshot,
                                  const core::FigureLook& look) {
    const MinuteSeries series = minuteSeries(snapshot.trend);
    MinuteDetailView view;
    view.subtitle = position.name + " · " + position.symbol;
    view.updatedAt = localClockText(snapshot.updatedAt).value_or("--");
    view.latestPrice = look.money(minuteNumber(snapshot.currentPrice.value_or(series.last)));
    view.sampleCount = std::to_string(series.samples.size());
    view.totalChange =
        look.money(minuteNumber(series.totalChange)) + " (" + percentText(series.totalPercent, look) + ")";
    if (!series.samples.empty() && std::isfinite(series.totalChange)) {
        view.totalColor = look.color(series.totalChange);
    }
    if (series.samples.empty()) view.emptyText = kMinuteDetailEmptyText;

    view.rows.reserve(series.samples.size());
    for (const MinuteSample& sample : series.samples) {
        MinuteDetailRow row{std::to_string(sample.number), look.money(minuteNumber(sample.value)),
                            look.money(minuteNumber(sample.change)), percentText(sample.changePercent, look), {}};
        if (sample.number > 1 && std::isfinite(sample.change)) row.color = look.color(sample.change);
        view.rows.push_back(std::move(row));
    }
    return view;
}

}  // namespace drovix::panels
