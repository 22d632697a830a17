#include "core/portfolio_returns.h"

#include <algorithm>
#include <cmath>

#include "core/text_util.h"

namespace drovix::core {
namespace {

bool included(const Position& position, bool includeUSInReturn) {
    return includeUSInReturn || marketOfSymbol(position.symbol) != "us";
}

const MarketSnapshot* snapshotOf(const std::map<std::string, MarketSnapshot>& markets, const Position& position) {
    auto it = markets.find(position.id);
    return it == markets.end() ? nullptr : &it->second;
}

std::optional<double> livePrice(const MarketSnapshot* snapshot) {
    if (!snapshot || !snapshot->currentPrice || !(*snapshot->currentPrice > 0)) return std::nullopt;
    return snapshot->currentPrice;
}

// One factor per holding: its CNY rate when every holding in `positions` has
// one, else 1 for all, so a sum never mixes converted and raw amounts.
struct Conversion {
    bool inCny = true;
    const FxRates& rates;
    double factor(const Position& position) const {
        return inCny ? cnyRateOf(position.symbol, rates).value_or(1) : 1;
    }
};

Conversion conversionFor(const std::vector<Position>& positions, const FxRates& rates) {
    const bool allKnown = std::all_of(positions.begin(), positions.end(), [&](const Position& position) {
        return cnyRateOf(position.symbol, rates).has_value();
    });
    return Conversion{allKnown, rates};
}

}  // namespace

std::string marketOfSymbol(std::string_view symbol) {
    const std::string upper = text::asciiUpper(text::trim(symbol));
    if (upper.starts_with("HK")) return "hk";
    if (upper.starts_with("US")) return "us";
    return "cn";
}

bool isOffExchangeFund(std::string_view symbol) {
    const std::string upper = text::asciiUpper(text::trim(symbol));
    return upper.size() == 8 && upper.starts_with("OF") &&
           std::all_of(upper.begin() + 2, upper.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string fundEstimateBadge(const MarketSnapshot* snapshot) {
    if (!snapshot || (snapshot->fundFigure != kFundFigureEstimate && snapshot->fundFigure != kFundFigurePending)) return {};
    return snapshot->fundEstimate.source == kFundEstimateHoldings ? "算" : "估";
}

std::string fundEstimateNotice(const AppState& state) {
    bool platform = false;
    for (const auto& position : state.positions) {
        if (!isOffExchangeFund(position.symbol)) continue;
        const auto it = state.markets.find(position.id);
        const std::string badge = fundEstimateBadge(it == state.markets.end() ? nullptr : &it->second);
        if (badge == "算") return "含持仓估算";
        platform = platform || !badge.empty();
    }
    return platform ? "含基金估值" : "";
}

std::optional<double> cnyRateOf(std::string_view symbol, const FxRates& rates) {
    const std::string market = marketOfSymbol(symbol);
    if (market == "hk") return rates.hkdCny;
    if (market == "us") return rates.usdCny;
    return 1.0;
}

double dayChange(const Position& position, const MarketSnapshot* snapshot) {
    if (snapshot && snapshot->changePercent) return *snapshot->changePercent;
    return position.manualChangePercent.value_or(0);
}

double marketValue(const Position& position, const MarketSnapshot* snapshot) {
    const auto price = livePrice(snapshot);
    if (position.quantity && price) return *price * *position.quantity;
    return position.value;
}

double dayProfit(const Position& position, const MarketSnapshot* snapshot) {
    if (position.quantity && livePrice(snapshot) && snapshot->changeAmount)
        return *snapshot->changeAmount * *position.quantity;
    const double value = std::max(0.0, marketValue(position, snapshot));
    const double growth = 1 + dayChange(position, snapshot) / 100;
    // A fall of 99 % or more would blow the value before the move up.
    if (value <= 0 || growth <= 0.01) return 0;
    return value - value / growth;
}

std::optional<HoldingReturn> holdingReturn(const Position& position, const MarketSnapshot* snapshot) {
    const auto price = livePrice(snapshot);
    if (!position.quantity || !position.costPrice || !price) return std::nullopt;
    const double quantity = *position.quantity;
    const double cost = *position.costPrice;
    return HoldingReturn{(*price - cost) * quantity, (*price / cost - 1) * 100, cost * quantity};
}

PortfolioTotals portfolioTotals(const std::vector<Position>& positions,
                                const std::map<std::string, MarketSnapshot>& markets, bool includeUSInReturn,
                                const FxRates& rates) {
    std::vector<Position> counted;
    for (const auto& position : positions) {
        if (included(position, includeUSInReturn)) counted.push_back(position);
    }
    // The total value counts every holding, so it needs every holding's rate;
    // the return figures only need those of the holdings they count.
    const Conversion all = conversionFor(positions, rates);
    const Conversion part = conversionFor(counted, rates);

    PortfolioTotals totals;
    totals.inCny = all.inCny && part.inCny;
    for (const auto& position : positions) {
        // A negative or broken figure is a typing slip; it adds nothing.
        const double value = marketValue(position, snapshotOf(markets, position));
        if (std::isfinite(value)) totals.value += std::max(0.0, value) * all.factor(position);
    }
    if (counted.empty()) return totals;

    double weightSum = 0;
    for (const auto& position : counted) {
        weightSum += std::max(0.0, marketValue(position, snapshotOf(markets, position))) * part.factor(position);
    }
    double profitSum = 0;
    double costSum = 0;
    bool anyCost = false;
    for (const auto& position : counted) {
        const MarketSnapshot* snapshot = snapshotOf(markets, position);
        const double factor = part.factor(position);
        const double change = dayChange(position, snapshot);
        if (weightSum == 0) {
            // Nothing carries weight, so every holding counts the same.
            totals.dailyReturnPercent += change / static_cast<double>(counted.size());
        } else {
            totals.dailyReturnPercent += change * std::max(0.0, marketValue(position, snapshot)) * factor / weightSum;
        }
        totals.dayProfit += dayProfit(position, snapshot) * factor;
        if (const auto held = holdingReturn(position, snapshot)) {
            anyCost = true;
            profitSum += held->profit * factor;
            costSum += held->cost * factor;
        }
    }
    if (anyCost) {
        totals.holdingProfit = profitSum;
        if (costSum > 0) totals.holdingReturnPercent = profitSum / costSum * 100;
    }
    return totals;
}

double weightedDailyReturn(const std::vector<Position>& positions,
                           const std::map<std::string, MarketSnapshot>& markets, bool includeUSInReturn,
                           const FxRates& rates) {
    return portfolioTotals(positions, markets, includeUSInReturn, rates).dailyReturnPercent;
}

double dayProfitEstimate(const std::vector<Position>& positions,
                         const std::map<std::string, MarketSnapshot>& markets, bool includeUSInReturn,
                         const FxRates& rates) {
    return portfolioTotals(positions, markets, includeUSInReturn, rates).dayProfit;
}

}  // namespace drovix::core
