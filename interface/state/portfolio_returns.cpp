/*
 * Turns holdings and their live snapshots into portfolio figures: market values, day profits,
 * weighted returns, a ranking and the labels for fund estimates. Snapshots are joined to holdings
 * by position id, and a missing one travels on as a null pointer that the figure functions answer
 * with typed values. For sums and rankings, cnyConversionFor first decides for a whole set whether
 * amounts are converted, and its factor is then applied holding by holding. portfolioTotals brings
 * these steps together, and the two single-figure functions at the end read their number from its
 * result. Nothing is cached or shared between calls.
 */
#include "state/portfolio_returns.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "state/text_util.h"
#include "host/commands/symbol.h"

namespace drovix::core {
namespace {

bool included(const Position& position, bool includeUSInReturn) {
    return includeUSInReturn || marketOfSymbol(position.symbol) != "us";
}

// The pointer leads into the caller's map, so it holds only while that entry does. The key is the
// position's id, not its symbol, so two holdings of one symbol have separate entries.
const MarketSnapshot* snapshotOf(const std::map<std::string, MarketSnapshot>& markets, const Position& position) {
    auto it = markets.find(position.id);
    return it == markets.end() ? nullptr : &it->second;
}

// The test is written as !(price > 0) so that NaN is refused too; price <= 0 is false for NaN and
// would let it through.
std::optional<double> livePrice(const MarketSnapshot* snapshot) {
    if (!snapshot || !snapshot->currentPrice || !(*snapshot->currentPrice > 0)) return std::nullopt;
    return snapshot->currentPrice;
}

}  // namespace

std::string marketOfSymbol(std::string_view symbol) { return std::string(parseSymbol(symbol).marketName()); }

bool isOffExchangeFund(std::string_view symbol) {
    return parseSymbol(symbol).kind == SymbolKind::OffExchangeFund;
}

bool showsFundEstimate(const MarketSnapshot& snapshot) {
    if (snapshot.fundFigure == kFundFigureEstimate) return true;
    // After the close a fund nobody estimated awaits its day's value showing
    // the last published one: no estimate, though it waits like one.
    return snapshot.fundFigure == kFundFigurePending && !snapshot.fundEstimate.source.empty();
}

std::string fundEstimateBadge(const MarketSnapshot* snapshot) {
    if (!snapshot || !showsFundEstimate(*snapshot)) return {};
    // A source other than the holdings one gets the platform's badge, an empty source included
    // when the figure itself is marked as an estimate.
    return snapshot->fundEstimate.source == kFundEstimateHoldings ? "算" : "估";
}

std::string fundEstimateNotice(const AppState& state) {
    bool platform = false;
    for (const auto& position : state.positions) {
        // The badge looks only at the snapshot and never at the symbol, so holdings that are no
        // funds must be skipped here.
        if (!isOffExchangeFund(position.symbol)) continue;
        const auto it = state.markets.find(position.id);
        const std::string badge = fundEstimateBadge(it == state.markets.end() ? nullptr : &it->second);
        // The program's own estimate outranks the platform's, so it ends the search at once. A
        // platform badge is only remembered, because a later fund may still carry the stronger
        // one.
        if (badge == "算") return "含持仓估算";
        platform = platform || !badge.empty();
    }
    return platform ? "含基金估值" : "";
}

std::optional<double> cnyRateOf(std::string_view symbol, const FxRates& rates) {
    switch (currencyOfSymbol(symbol)) {
        case Currency::Hkd: return rates.hkdCny;
        case Currency::Usd: return rates.usdCny;
        default: return 1.0;
    }
}

std::optional<double> previousCnyRateOf(std::string_view symbol, const FxRates& rates) {
    switch (currencyOfSymbol(symbol)) {
        case Currency::Hkd: return rates.hkdCnyPreviousClose;
        case Currency::Usd: return rates.usdCnyPreviousClose;
        default: return 1.0;
    }
}

double CnyConversion::factor(const Position& position) const {
    // The fallback of 1 is not reached for members of the set the conversion was built from: inCny
    // is true only when all of them have a rate.
    return inCny ? cnyRateOf(position.symbol, rates).value_or(1) : 1;
}

CnyConversion cnyConversionFor(const std::vector<Position>& positions, const FxRates& rates) {
    // all_of is true for an empty range, so an empty portfolio counts as converted to CNY.
    const bool allKnown = std::all_of(positions.begin(), positions.end(), [&](const Position& position) {
        return cnyRateOf(position.symbol, rates).has_value();
    });
    return CnyConversion{allKnown, rates};
}

double dayChange(const Position& position, const MarketSnapshot* snapshot) {
    if (snapshot && snapshot->changePercent) return *snapshot->changePercent;
    return position.manualChangePercent.value_or(0);
}

double marketValue(const Position& position, const MarketSnapshot* snapshot) {
    const auto price = livePrice(snapshot);
    // Both tests ask whether a figure is present, not whether it is nonzero: a stored quantity of
    // 0 gives a value of 0, not the typed one.
    if (position.quantity && price) return *price * *position.quantity;
    return position.value;
}

double dayProfit(const Position& position, const MarketSnapshot* snapshot) {
    if (position.quantity && livePrice(snapshot) && snapshot->changeAmount)
        return *snapshot->changeAmount * *position.quantity;
    // The order of the arguments matters: std::max(0.0, NaN) yields 0.0, while std::max(NaN, 0.0)
    // would yield NaN. A NaN value thus ends as a profit of 0 below.
    const double value = std::max(0.0, marketValue(position, snapshot));
    const double growth = 1 + dayChange(position, snapshot) / 100;
    // A fall of 99 % or more would blow the value before the move up.
    if (value <= 0 || growth <= 0.01) return 0;
    // The value already contains the day's move, so dividing by the growth gives yesterday's
    // value. 10100 after a rise of 1 % was 10000, a profit of 100; taking 1 % of 10100 would give
    // 101.
    return value - value / growth;
}

DayProfitParts dayProfitParts(const Position& position, const MarketSnapshot* snapshot,
                              const CnyConversion& conversion) {
    const double profit = dayProfit(position, snapshot);
    const double factor = conversion.factor(position);
    // Starts from the whole profit at today's rate with no rate part. The early returns below hand
    // this out when a split is not possible or not needed.
    DayProfitParts parts{profit * factor, 0, true};
    if (currencyOfSymbol(position.symbol) == Currency::Cny || !conversion.inCny) return parts;
    const auto previous = previousCnyRateOf(position.symbol, conversion.rates);
    if (!previous) {
        parts.rateKnown = false;
        return parts;
    }
    const double value = std::max(0.0, marketValue(position, snapshot));
    // An infinite value times a rate change of 0 would be NaN, so figures that are not finite stay
    // unsplit.
    if (!std::isfinite(value) || !std::isfinite(profit)) return parts;
    // The two parts add up to today's CNY value less yesterday's. With a value of 1000, a profit
    // of 30 and a rate going from 6.9 to 7, price is 207 and rate is 100; their sum of 307 equals
    // 1000 × 7 − 970 × 6.9.
    parts.price = profit * *previous;
    parts.rate = value * (factor - *previous);
    return parts;
}

// Takes two passes, since a share needs the sum of all weights first. Values of 30000 up 3 % and
// 10000 down 1 % give 2.25 and −0.25 points, together 2. Clamping at 0 keeps a negative value from
// turning its holding's change around.
std::vector<double> returnContributions(const std::vector<Position>& positions,
                                        const std::map<std::string, MarketSnapshot>& markets,
                                        const CnyConversion& conversion) {
    std::vector<double> weights;
    weights.reserve(positions.size());
    double weightSum = 0;
    for (const auto& position : positions) {
        weights.push_back(std::max(0.0, marketValue(position, snapshotOf(markets, position))) *
                          conversion.factor(position));
        weightSum += weights.back();
    }
    std::vector<double> parts;
    parts.reserve(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const double change = dayChange(positions[i], snapshotOf(markets, positions[i]));
        // Nothing carries weight, so every holding counts the same.
        parts.push_back(weightSum == 0 ? change / static_cast<double>(positions.size())
                                       : change * weights[i] / weightSum);
    }
    return parts;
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
    const CnyConversion all = cnyConversionFor(positions, rates);
    // The counted holdings get their own conversion, so an unknown dollar rate does not stop their
    // return from being weighed in CNY when US holdings are left out. Use this factor for the
    // return figures and the other one for the value.
    const CnyConversion part = cnyConversionFor(counted, rates);

    PortfolioTotals totals;
    totals.inCny = all.inCny && part.inCny;
    for (const auto& position : positions) {
        // A negative or broken figure is a typing slip; it adds nothing.
        const double value = marketValue(position, snapshotOf(markets, position));
        if (std::isfinite(value)) totals.value += std::max(0.0, value) * all.factor(position);
    }
    // The value is already summed here. The daily figures stay 0 and the holding figures stay
    // empty, which tells no holding return apart from a return of 0.
    if (counted.empty()) return totals;

    for (const double share : returnContributions(counted, markets, part)) totals.dailyReturnPercent += share;
    double profitSum = 0;
    double costSum = 0;
    bool anyCost = false;
    for (const auto& position : counted) {
        const MarketSnapshot* snapshot = snapshotOf(markets, position);
        const double factor = part.factor(position);
        totals.dayProfit += dayProfitParts(position, snapshot, part).total();
        // A holding without quantity, cost or live price adds to neither sum, so the percentage
        // sets profit against the cost of the same holdings.
        if (const auto held = holdingReturn(position, snapshot)) {
            anyCost = true;
            profitSum += held->profit * factor;
            costSum += held->cost * factor;
        }
    }
    if (anyCost) {
        totals.holdingProfit = profitSum;
        // Without a positive cost there is nothing to divide by; the profit is still reported and
        // the percentage stays empty.
        if (costSum > 0) totals.holdingReturnPercent = profitSum / costSum * 100;
    }
    return totals;
}

std::vector<std::size_t> largestFirst(const std::vector<Position>& positions,
                                      const std::map<std::string, MarketSnapshot>& markets, const FxRates& rates) {
    const CnyConversion conversion = cnyConversionFor(positions, rates);
    std::vector<double> values;
    values.reserve(positions.size());
    for (const auto& position : positions) {
        // Negative values are not clamped here, unlike in the totals, so they rank below holdings
        // worth 0.
        const double value = marketValue(position, snapshotOf(markets, position)) * conversion.factor(position);
        // A broken figure ranks with the empty ones, not anywhere NaN puts it.
        values.push_back(std::isfinite(value) ? value : 0);
    }
    std::vector<std::size_t> order(positions.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // The values stay in stored order and only the indices move, so values[a] remains right during
    // the sort. NaN must not get this far, because comparisons with it break the ordering the sort
    // relies on.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return values[a] > values[b]; });
    return order;
}

// Computes the full totals for one number. A caller that needs several figures does better to call
// portfolioTotals once.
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
