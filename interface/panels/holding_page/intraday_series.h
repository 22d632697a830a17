// The intraday chart's time axis and series: each market's trading minutes
// laid end to end (the lunch break of Shanghai, Shenzhen and Hong Kong takes
// no room), the price and the average price of each minute, and the volume
// traded within it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/market/intraday.h"
#include "state/market_calendar.h"

namespace drovix::panels {

// Minutes on the axis: the day's regular trading periods laid end to end,
// the close of one and the open of the next sharing a slot, so an A-share
// day is 241 slots (09:30 … 11:30 = 13:00 … 15:00). The periods are the
// calendar's for the day: a Hong Kong half day or a US early close ends at
// its early close.
class IntradayAxis {
public:
    // `dateKey` ("2026-12-24") is the day the minutes belong to; where it is
    // no date or one the calendar has closed (the minutes prove it wrong), an
    // ordinary day's periods stand.
    IntradayAxis(std::string_view market, std::string_view dateKey);
    int slotCount() const { return slotCount_; }
    // The slot of "0931" / "13:05"; none outside trading.
    std::optional<int> slotOf(std::string_view clock) const;
    // "09:30", "11:30/13:00" at a break, "15:00".
    std::string labelOf(int slot) const;
    // The slots where one span ends and the next begins.
    std::vector<int> breaks() const;
    // The labels under the axis: open, each break, close.
    std::vector<int> ticks() const;

private:
    std::vector<core::TradingPeriod> spans_;
    int slotCount_ = 1;
};

// Tencent's minute as the host hands it on: volume and turnover since the open.
using IntradaySample = market::IntradayMinute;

// A day of them, with the date they belong to ("2026-12-14"; empty when the
// answer names none).
struct IntradayMinutes {
    std::string date;
    std::vector<IntradaySample> samples;
};

struct IntradayPoint {
    int slot = 0;
    std::string time;     // "09:31"
    double price = 0;
    double average = 0;   // turnover / volume since the open
    double volume = 0;    // within this minute
};

// Minutes outside trading or repeated are dropped; the average falls back to
// the price while nothing has traded. A-share volume counts lots of 100
// shares, so turnover / volume is a hundred times the price there: that
// factor is read from the figures themselves rather than the market code.
std::vector<IntradayPoint> intradayPoints(const std::vector<IntradaySample>& minutes, const IntradayAxis& axis);

// The price band of the chart, even about the previous close so that line
// sits in the middle; at least ±0.5 % so a quiet day is not a wall of noise.
struct IntradaySpan {
    double low = 0;
    double high = 1;
};
IntradaySpan intradaySpan(const std::vector<IntradayPoint>& points, double previousClose);

}  // namespace drovix::panels
