#include "intraday_series.h"

#include <algorithm>
#include <cmath>

#include "host/commands/clock_text.h"

namespace drovix::panels {
namespace {

std::optional<int> minutesOf(std::string_view clock) {
    std::string digits;
    for (char c : clock) {
        if (c >= '0' && c <= '9') digits.push_back(c);
        else if (c != ':') return std::nullopt;
    }
    if (digits.size() != 4) return std::nullopt;
    const int hours = std::stoi(digits.substr(0, 2)), minutes = std::stoi(digits.substr(2));
    if (hours > 23 || minutes > 59) return std::nullopt;
    return hours * 60 + minutes;
}

}  // namespace

IntradayAxis::IntradayAxis(std::string_view market, std::string_view dateKey) {
    auto hours = core::regularHours(market, dateKey);
    if (!hours) hours = core::regularHoursOfDay(market, std::nullopt);
    spans_ = std::move(hours->periods);
    int length = 0;
    for (const auto& span : spans_) length += span.close - span.open;
    slotCount_ = length + 1;
}

std::optional<int> IntradayAxis::slotOf(std::string_view clock) const {
    const auto minutes = minutesOf(clock);
    if (!minutes) return std::nullopt;
    int base = 0;
    for (const auto& span : spans_) {
        if (*minutes >= span.open && *minutes <= span.close) return base + (*minutes - span.open);
        base += span.close - span.open;
    }
    return std::nullopt;
}

std::string IntradayAxis::labelOf(int slot) const {
    int base = 0;
    for (std::size_t i = 0; i < spans_.size(); ++i) {
        const auto& span = spans_[i];
        const int length = span.close - span.open;
        if (slot == base + length && i + 1 < spans_.size())
            return clockText(span.close) + "/" + clockText(spans_[i + 1].open);
        if (slot <= base + length) return clockText(span.open + std::max(0, slot - base));
        base += length;
    }
    return clockText(spans_.back().close);
}

std::vector<int> IntradayAxis::breaks() const {
    std::vector<int> out;
    int base = 0;
    for (std::size_t i = 0; i + 1 < spans_.size(); ++i) {
        base += spans_[i].close - spans_[i].open;
        out.push_back(base);
    }
    return out;
}

std::vector<int> IntradayAxis::ticks() const {
    std::vector<int> out{0};
    for (int b : breaks()) out.push_back(b);
    if (spans_.size() == 1) out.push_back((slotCount_ - 1) / 2);  // a day without a break: its middle
    out.push_back(slotCount_ - 1);
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<IntradayPoint> intradayPoints(const std::vector<IntradaySample>& minutes, const IntradayAxis& axis) {
    std::vector<IntradayPoint> points;
    // The lot factor: turnover / volume / price is near 1 for shares and near
    // 100 for lots; read once from the first minute that traded.
    std::optional<double> lot;
    double previousVolume = 0;
    for (const auto& minute : minutes) {
        const auto slot = axis.slotOf(minute.time);
        if (!slot || !(minute.price > 0) || !std::isfinite(minute.price)) continue;
        if (!points.empty() && *slot <= points.back().slot) continue;
        if (!lot && minute.volume > 0 && minute.amount > 0) {
            const double ratio = minute.amount / minute.volume / minute.price;
            lot = ratio > 30 && ratio < 300 ? 100.0 : 1.0;
        }
        IntradayPoint point;
        point.slot = *slot;
        point.time = axis.labelOf(*slot).substr(0, 5);
        point.price = minute.price;
        point.volume = std::max(0.0, minute.volume - previousVolume);
        previousVolume = std::max(previousVolume, minute.volume);
        const double average = minute.volume > 0 ? minute.amount / (minute.volume * lot.value_or(1)) : 0;
        // A stray figure (an auction minute before any turnover) must not
        // throw the line off the chart: within 20 % of the price it stands.
        const bool plausible = average > minute.price * 0.8 && average < minute.price * 1.2;
        point.average = plausible ? average : (points.empty() ? minute.price : points.back().average);
        points.push_back(std::move(point));
    }
    return points;
}

IntradaySpan intradaySpan(const std::vector<IntradayPoint>& points, double previousClose) {
    if (!(previousClose > 0)) {
        if (points.empty()) return {};
        previousClose = points.front().price;
    }
    double reach = previousClose * 0.005;
    for (const auto& point : points)
        reach = std::max({reach, std::abs(point.price - previousClose), std::abs(point.average - previousClose)});
    reach *= 1.08;
    return {previousClose - reach, previousClose + reach};
}

}  // namespace drovix::panels
