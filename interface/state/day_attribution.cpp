/*
 * Splits the day's profit and return among the holdings and markets so that the displayed parts
 * add up exactly to the displayed sums. Markets at rest are first set to no change, then each
 * counted holding's raw profit, rate part and return points are computed. Those raw values are
 * rounded together into whole cents and hundredths of a point, and every sum is taken over these
 * integers. The raw lists and the holdings share one index until the final sort, so anything that
 * reads them side by side must run before it.
 */
#include "state/day_attribution.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace drovix::core {
namespace {

constexpr double kCent = 0.01;
constexpr double kPoint = 0.01;  // the return shows two decimals

const MarketSnapshot* attributedSnapshot(const std::map<std::string, MarketSnapshot>& markets, const Position& position) {
    const auto it = markets.find(position.id);
    return it == markets.end() ? nullptr : &it->second;
}

bool countsInReturn(const Position& position, bool includeUSInReturn) {
    return includeUSInReturn || marketOfSymbol(position.symbol) != "us";
}

// One NaN or infinite value would otherwise spoil the whole sum it enters, and its cast to an
// integer would be undefined.
double finiteOrNothing(double value) { return std::isfinite(value) ? value : 0; }

}  // namespace

AttributionMarket attributionMarketOf(std::string_view symbol) {
    // Funds are tested before the market code, so a fund is never filed under an exchange.
    // Whatever is neither a fund, Hong Kong nor US counts as A shares.
    if (isOffExchangeFund(symbol)) return AttributionMarket::Funds;
    const std::string market = marketOfSymbol(symbol);
    if (market == "hk") return AttributionMarket::HongKong;
    if (market == "us") return AttributionMarket::UnitedStates;
    return AttributionMarket::AShares;
}

std::string_view attributionMarketName(AttributionMarket market) {
    switch (market) {
        case AttributionMarket::HongKong: return "港股";
        case AttributionMarket::UnitedStates: return "美股";
        case AttributionMarket::Funds: return "基金";
        default: return "A股";
    }
}

// Looks only at markets with a position that counts in the return, so a US position left out by
// the preference cannot make the day a trading day.
std::set<std::string> restingMarketsOf(const AppState& state, EpochMs now) {
    std::set<std::string> held;
    for (const auto& position : state.positions) {
        if (countsInReturn(position, state.preferences.includeUSInReturn)) held.insert(marketOfSymbol(position.symbol));
    }
    std::set<std::string> resting;
    bool anyTrades = false;
    for (const auto& market : held) {
        if (isTradingDay(market, now))
            anyTrades = true;
        else
            resting.insert(market);
    }
    // When no held market trades, nothing is reported as resting and atRest leaves the last
    // session's figures standing. With Hong Kong open and the mainland closed, only "cn" is
    // returned.
    return anyTrades ? resting : std::set<std::string>{};
}

std::map<std::string, MarketSnapshot> atRest(const std::vector<Position>& positions,
                                             const std::map<std::string, MarketSnapshot>& markets,
                                             const std::set<std::string>& resting) {
    // Works on a copy, so the caller's quotes keep their real changes.
    auto rested = markets;
    if (resting.empty()) return rested;
    for (const auto& position : positions) {
        if (!resting.contains(marketOfSymbol(position.symbol))) continue;
        // Creates an entry when the position has no quote yet. Only the two change fields are
        // cleared; the rest of an existing snapshot stays.
        MarketSnapshot& snapshot = rested[position.id];
        snapshot.changePercent = 0;
        snapshot.changeAmount = 0;
    }
    return rested;
}

// Largest-remainder rounding: everything is floored, then the units still missing from the rounded
// total go to the largest fractions. Three values of 0.004 with unit 0.01 scale to 0.4 each; their
// sum 1.2 rounds to 1, the floors give 0, and the first value gets the one unit: 1, 0, 0.
std::vector<long long> roundedToAddUp(const std::vector<double>& values, double unit) {
    std::vector<long long> units(values.size());
    std::vector<double> remainders(values.size());
    double sum = 0;
    long long floors = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double scaled = finiteOrNothing(values[i]) / unit;
        sum += scaled;
        // Floor rather than truncation keeps each remainder at 0 or above for losses too: -0.4
        // becomes -1 with remainder 0.6. So units are only ever handed out, not taken back.
        units[i] = static_cast<long long>(std::floor(scaled));
        remainders[i] = scaled - static_cast<double>(units[i]);
        floors += units[i];
    }
    // std::round goes half away from zero, as the figures on screen do.
    long long left = static_cast<long long>(std::round(sum)) - floors;
    std::vector<std::size_t> order(values.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Stable, so equal remainders are served in input order and the same input gives the same
    // split.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return remainders[a] > remainders[b]; });
    for (std::size_t i = 0; left > 0 && i < order.size(); ++i, --left) ++units[order[i]];
    return units;
}

DayAttribution dayAttribution(const std::vector<Position>& positions,
                              const std::map<std::string, MarketSnapshot>& markets, bool includeUSInReturn,
                              const FxRates& rates, const std::set<std::string>& resting) {
    // Totals and contributions both read these rested quotes; mixing in the raw ones would let a
    // resting market back into one of them.
    const auto rested = atRest(positions, markets, resting);
    DayAttribution out;
    out.restingMarkets = resting;
    out.totals = portfolioTotals(positions, rested, includeUSInReturn, rates);

    std::vector<Position> counted;
    for (const auto& position : positions) {
        if (countsInReturn(position, includeUSInReturn)) counted.push_back(position);
    }
    // The same conversion portfolioTotals weighs the return figures with.
    const CnyConversion conversion = cnyConversionFor(counted, rates);
    const std::vector<double> points = returnContributions(counted, rested, conversion);
    std::vector<double> profits;
    std::vector<double> rateParts;
    for (const auto& position : counted) {
        const auto parts = dayProfitParts(position, attributedSnapshot(rested, position), conversion);
        profits.push_back(parts.total());
        rateParts.push_back(parts.rate);
        const bool foreign = currencyOfSymbol(position.symbol) != Currency::Cny;
        out.anyForeign = out.anyForeign || foreign;
        // One foreign holding without a known rate is enough to mark the whole day's rate effect
        // as unknown.
        if (foreign && (!parts.rateKnown || !conversion.inCny)) out.rateEffectKnown = false;
        HoldingContribution holding;
        holding.positionId = position.id;
        holding.name = position.name;
        holding.symbol = position.symbol;
        holding.market = attributionMarketOf(position.symbol);
        holding.changePercent = finiteOrNothing(dayChange(position, attributedSnapshot(rested, position)));
        holding.marketResting = resting.contains(marketOfSymbol(position.symbol));
        holding.rateKnown = !foreign || (parts.rateKnown && conversion.inCny);
        out.holdings.push_back(std::move(holding));
    }

    const auto profitCents = roundedToAddUp(profits, kCent);
    const auto rateCents = roundedToAddUp(rateParts, kCent);
    const auto pointUnits = roundedToAddUp(points, kPoint);
    long long profitSum = 0;
    long long rateSum = 0;
    long long pointSum = 0;
    for (std::size_t i = 0; i < out.holdings.size(); ++i) {
        auto& holding = out.holdings[i];
        holding.profit = static_cast<double>(profitCents[i]) * kCent;
        holding.rateProfit = static_cast<double>(rateCents[i]) * kCent;
        // The price part is what remains of the rounded profit, not a rounding of its own, so the
        // two parts add up: 125 cents with 30 from the rate leaves 95.
        holding.priceProfit = static_cast<double>(profitCents[i] - rateCents[i]) * kCent;
        holding.returnPoints = static_cast<double>(pointUnits[i]) * kPoint;
        profitSum += profitCents[i];
        rateSum += rateCents[i];
        pointSum += pointUnits[i];
    }
    // Summed from the rounded units, so these match the holdings' figures, while out.totals comes
    // from portfolioTotals on its own.
    out.profit = static_cast<double>(profitSum) * kCent;
    out.rateProfit = static_cast<double>(rateSum) * kCent;
    out.returnPercent = static_cast<double>(pointSum) * kPoint;

    // This list fixes the order of the market rows. They sum the same integer units as the day, so
    // the rows add up to its figures as well.
    for (const auto market : {AttributionMarket::AShares, AttributionMarket::HongKong,
                              AttributionMarket::UnitedStates, AttributionMarket::Funds}) {
        MarketContribution sum{market};
        long long cents = 0;
        long long rate = 0;
        long long units = 0;
        for (std::size_t i = 0; i < out.holdings.size(); ++i) {
            if (out.holdings[i].market != market) continue;
            ++sum.holdings;
            cents += profitCents[i];
            rate += rateCents[i];
            units += pointUnits[i];
        }
        // A market without a counted holding gets no row, but one whose holdings net to 0 does.
        if (sum.holdings == 0) continue;
        sum.profit = static_cast<double>(cents) * kCent;
        sum.rateProfit = static_cast<double>(rate) * kCent;
        sum.returnPoints = static_cast<double>(units) * kPoint;
        out.markets.push_back(sum);
    }

    // Raw sums of several currencies rank by return points: their profits
    // are in different units.
    const bool byProfit = out.totals.inCny;
    std::vector<std::size_t> order(out.holdings.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Ranks by the raw values, so holdings that round to the same cent still sort by their true
    // size. Clearing non-finite profits keeps the comparison consistent, which the sort requires.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return byProfit ? finiteOrNothing(profits[a]) > finiteOrNothing(profits[b]) : points[a] > points[b];
    });
    std::vector<HoldingContribution> sorted;
    sorted.reserve(order.size());
    // The order holds each index once, so no holding is moved from twice.
    for (const auto i : order) sorted.push_back(std::move(out.holdings[i]));
    out.holdings = std::move(sorted);
    return out;
}

// Takes the resting markets from the clock, then hands over to the overload above, which itself
// never looks at the time.
DayAttribution dayAttribution(const AppState& state, const FxRates& rates, EpochMs now) {
    return dayAttribution(state.positions, state.markets, state.preferences.includeUSInReturn, rates,
                          restingMarketsOf(state, now));
}

}  // namespace drovix::core
