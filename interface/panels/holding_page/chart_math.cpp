#include "chart_math.h"

#include <algorithm>
#include <cmath>

namespace drovix::panels {

std::vector<std::optional<double>> movingAverage(const std::vector<Candle>& candles, std::size_t period) {
    std::vector<std::optional<double>> out(candles.size());
    if (period == 0) return out;
    double sum = 0;
    for (std::size_t i = 0; i < candles.size(); ++i) {
        sum += candles[i].close;
        if (i >= period) sum -= candles[i - period].close;
        if (i + 1 >= period) {
            out[i] = sum / static_cast<double>(period);
        }
    }
    return out;
}

void ChartViewport::reset(std::size_t total) {
    total_ = total;
    count_ = std::min<double>(kDefaultBars, std::max<double>(static_cast<double>(total), 1));
    first_ = static_cast<double>(total) - count_;
    clamp();
}

void ChartViewport::prepend(std::size_t added) {
    total_ += added;
    first_ += static_cast<double>(added);
    clamp();
}

void ChartViewport::zoom(double steps, double anchor) {
    if (total_ == 0) return;
    anchor = std::clamp(anchor, 0.0, 1.0);
    const double pivot = first_ + anchor * count_;
    const double maxBars = std::max<double>(kMinBars, static_cast<double>(total_));
    count_ = std::clamp(count_ * std::pow(0.85, steps), std::min(kMinBars, maxBars), maxBars);
    first_ = pivot - anchor * count_;
    clamp();
}

void ChartViewport::pan(double bars) {
    first_ -= bars;
    clamp();
}

void ChartViewport::clamp() {
    const double total = static_cast<double>(total_);
    if (count_ > std::max(total, kMinBars)) count_ = std::max(total, kMinBars);
    // With fewer bars than the window holds they sit from the left edge.
    first_ = std::clamp(first_, 0.0, std::max(0.0, total - count_));
}

std::size_t ChartViewport::firstIndex() const { return static_cast<std::size_t>(std::floor(first_)); }

std::size_t ChartViewport::endIndex() const {
    return std::min(total_, static_cast<std::size_t>(std::ceil(first_ + count_)));
}

double ChartViewport::xOf(std::size_t index, double width) const {
    return (static_cast<double>(index) + 0.5 - first_) * width / count_;
}

std::optional<std::size_t> ChartViewport::indexAt(double x, double width) const {
    if (total_ == 0 || width <= 0) return std::nullopt;
    const double at = std::floor(first_ + std::clamp(x, 0.0, width) / width * count_);
    // The pointer past the newest bar (a short series) still names the newest.
    return static_cast<std::size_t>(std::clamp(at, 0.0, static_cast<double>(total_ - 1)));
}

double PriceSpan::yOf(double price, double top, double height) const {
    return top + (high - price) / (high - low) * height;
}

double PriceSpan::priceAt(double y, double top, double height) const {
    return high - (y - top) / height * (high - low);
}

PriceSpan priceSpan(const std::vector<Candle>& candles, std::size_t first, std::size_t end,
                    const std::vector<std::vector<std::optional<double>>>& averages,
                    const std::vector<double>& levels) {
    double low = INFINITY, high = -INFINITY;
    auto take = [&](double v) {
        if (!std::isfinite(v) || v <= 0) return;
        low = std::min(low, v);
        high = std::max(high, v);
    };
    end = std::min(end, candles.size());
    for (std::size_t i = first; i < end; ++i) {
        take(candles[i].low);
        take(candles[i].high);
        for (const auto& line : averages)
            if (i < line.size() && line[i]) take(*line[i]);
    }
    for (double level : levels) take(level);
    if (!std::isfinite(low)) return {};
    const double pad = std::max((high - low) * 0.06, std::max(std::abs(high) * 0.002, 1e-4));
    return {std::max(0.0, low - pad), high + pad};
}

}  // namespace drovix::panels
