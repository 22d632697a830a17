#include "holding_trades.h"

#include <algorithm>
#include <cmath>


namespace drovix::panels {
namespace {

std::string normalSymbol(const std::string& symbol) {
    std::string out;
    for (char c : symbol)
        if (c != ' ' && c != '\t') out.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    return out;
}

}  // namespace

std::vector<TradeLot> tradesOf(const std::vector<core::Trade>& trades, const std::string& symbol) {
    const std::string wanted = normalSymbol(symbol);
    std::vector<TradeLot> lots;
    if (wanted.empty()) return lots;
    // Stored newest first, and within a day the latest entry first: walking
    // backwards gives oldest first with each day's entries in their order.
    for (auto it = trades.rbegin(); it != trades.rend(); ++it) {
        const auto& trade = *it;
        if (!trade.type || normalSymbol(trade.symbol) != wanted) continue;
        const bool buy = *trade.type == "buy";
        if (!buy && *trade.type != "sell") continue;
        const double quantity = trade.quantity.value_or(0);
        if (!(trade.price > 0) || !(quantity > 0) || !std::isfinite(trade.price) || !std::isfinite(quantity)) continue;
        lots.push_back({trade.id, trade.date, buy, trade.price, quantity});
    }
    std::stable_sort(lots.begin(), lots.end(), [](const TradeLot& a, const TradeLot& b) { return a.date < b.date; });
    return lots;
}

RealisedProfit realisedByMovingAverage(const std::vector<TradeLot>& lots) {
    RealisedProfit out;
    for (const auto& lot : lots) {
        if (lot.buy) {
            const double held = out.heldQuantity + lot.quantity;
            out.averageCost = (out.heldQuantity * out.averageCost + lot.quantity * lot.price) / held;
            out.heldQuantity = held;
            continue;
        }
        const double sold = std::min(lot.quantity, out.heldQuantity);
        out.unmatchedQuantity += lot.quantity - sold;
        if (sold <= 0) continue;
        out.profit += (lot.price - out.averageCost) * sold;
        out.heldQuantity -= sold;
        ++out.sells;
        if (out.heldQuantity <= 1e-9) {
            out.heldQuantity = 0;
            out.averageCost = 0;
        }
    }
    return out;
}

std::vector<TradeMark> tradeMarks(const std::vector<TradeLot>& lots, const std::vector<Candle>& bars) {
    std::vector<TradeMark> marks;
    if (bars.empty()) return marks;
    for (const auto& lot : lots) {
        // Older than the first bar: that bar may be a week or month reaching
        // back past it, but nothing says so, so the trade stays off the chart.
        if (lot.date < bars.front().date) continue;
        const auto at = std::lower_bound(bars.begin(), bars.end(), lot.date,
                                         [](const Candle& bar, const std::string& date) { return bar.date < date; });
        if (at == bars.end()) continue;
        marks.push_back({static_cast<std::size_t>(at - bars.begin()), lot});
    }
    return marks;
}

std::optional<std::size_t> markNear(const std::vector<TradeMark>& marks, std::size_t bar, double price,
                                    double barReach, double priceReach) {
    std::optional<std::size_t> best;
    double bestDistance = INFINITY;
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const double db = std::abs(static_cast<double>(marks[i].bar) - static_cast<double>(bar)) / std::max(barReach, 1e-9);
        const double dp = std::abs(marks[i].lot.price - price) / std::max(priceReach, 1e-9);
        if (db > 1 || dp > 1) continue;
        const double distance = db * db + dp * dp;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

}  // namespace drovix::panels
