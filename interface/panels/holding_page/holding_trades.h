// The user's own trades of one holding: what the journal's sells realised
// at moving-average cost, and where each trade sits on a chart of bars.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "state/app_state.h"
#include "chart_math.h"

namespace drovix::panels {

struct TradeLot {
    std::string id;
    std::string date;
    bool buy = true;
    double price = 0;
    double quantity = 0;
};

// The journal's buys and sells of `symbol` (compared without case and
// surrounding space) with a positive price and quantity, oldest first; trades
// of one day keep the order they were entered in. A trade without a type
// says nothing about the direction and is left out.
std::vector<TradeLot> tradesOf(const std::vector<core::Trade>& trades, const std::string& symbol);

struct RealisedProfit {
    double profit = 0;         // in the holding's currency
    double heldQuantity = 0;   // what the journal leaves held
    double averageCost = 0;    // of that quantity
    int sells = 0;             // sells that realised something
    // Sold beyond what the journal had bought before: that part has no cost
    // to measure against and realises nothing.
    double unmatchedQuantity = 0;
};
// Each buy moves the average cost to (held × cost + quantity × price) /
// (held + quantity); each sell realises (price − average cost) × the sold
// quantity it finds held, and leaves the average cost as it was.
RealisedProfit realisedByMovingAverage(const std::vector<TradeLot>& lots);

struct TradeMark {
    std::size_t bar = 0;  // index into the bars
    TradeLot lot;
};
// Each trade at the first bar whose date is on or after the trade's (bars are
// dated by their last trading day, so that is the week or month that holds
// it, or the next trading day for a trade typed on a holiday); trades before
// the first bar's date or after the last are not on the chart.
std::vector<TradeMark> tradeMarks(const std::vector<TradeLot>& lots, const std::vector<Candle>& bars);

// The mark nearest to (bar, price) within `barReach` bars and `priceReach`
// of the price; none when no mark is that close.
std::optional<std::size_t> markNear(const std::vector<TradeMark>& marks, std::size_t bar, double price,
                                    double barReach, double priceReach);

}  // namespace drovix::panels
