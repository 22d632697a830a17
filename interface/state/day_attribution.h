// Why the portfolio moved today: each holding's part of the day's profit and
// of the day's return, the parts by market, and for Hong Kong and US holdings
// what the exchange rate's move against its previous close did apart from the
// price. The totals are the portfolio's own (portfolioTotals), and the parts,
// rounded to the cent and to 0.01 percentage points, add up to them exactly
// as shown. Plain C++: the clock, the state and the rates come in as values.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "state/app_state.h"
#include "state/market_calendar.h"
#include "state/number_format.h"
#include "state/portfolio_returns.h"

namespace drovix::core {

// How the breakdown groups holdings: listed mainland securities (ETFs too),
// Hong Kong, US, and funds bought outside the exchanges.
enum class AttributionMarket { AShares, HongKong, UnitedStates, Funds };
AttributionMarket attributionMarketOf(std::string_view symbol);
// "A股", "港股", "美股", "基金".
std::string_view attributionMarketName(AttributionMarket market);

struct HoldingContribution {
    std::string positionId;
    std::string name;
    std::string symbol;
    AttributionMarket market = AttributionMarket::AShares;
    double changePercent = 0;  // the holding's own move (0 while its market rests)
    // To the cent, in CNY (or raw when the day's sums are raw): price + rate.
    double profit = 0;
    double priceProfit = 0;
    double rateProfit = 0;     // value × the rate's change; 0 for CNY holdings
    double returnPoints = 0;   // percentage points of the day's return, to 0.01
    bool marketResting = false;  // its market has no session today
    bool rateKnown = true;       // false: a foreign holding without a previous close rate
};

struct MarketContribution {
    AttributionMarket market = AttributionMarket::AShares;
    double profit = 0;
    double rateProfit = 0;
    double returnPoints = 0;
    int holdings = 0;
};

struct DayAttribution {
    // The included holdings, largest contribution first (by profit in CNY,
    // by return points when the sums are raw); equal ones keep their order.
    std::vector<HoldingContribution> holdings;
    // The markets held, in the order A股, 港股, 美股, 基金.
    std::vector<MarketContribution> markets;
    PortfolioTotals totals;      // unrounded, resting markets at rest
    double profit = 0;           // totals.dayProfit to the cent: the sum of the holdings' profits
    double returnPercent = 0;    // totals.dailyReturnPercent to 0.01: the sum of their points
    double rateProfit = 0;       // the sum of the holdings' rate parts
    bool rateEffectKnown = true; // every foreign holding had a previous close rate (and the sums are in CNY)
    bool anyForeign = false;     // some included holding trades in HKD or USD
    std::set<std::string> restingMarkets;
    Currency currency() const { return totals.currency(); }
};

// The markets ("cn", "hk", "us") of the holdings that count in the return and
// have no session on the day of `now`, while another of those markets does
// trade that day: their quotes still show an earlier session's move, which
// is not today's. Empty when none of them trades (a weekend shows the last
// session as a whole).
std::set<std::string> restingMarketsOf(const AppState& state, EpochMs now);

// The snapshots with the day's move of every holding of `resting` set to
// nothing (its value and price stay).
std::map<std::string, MarketSnapshot> atRest(const std::vector<Position>& positions,
                                             const std::map<std::string, MarketSnapshot>& markets,
                                             const std::set<std::string>& resting);

DayAttribution dayAttribution(const std::vector<Position>& positions,
                              const std::map<std::string, MarketSnapshot>& markets, bool includeUSInReturn,
                              const FxRates& rates, const std::set<std::string>& resting = {});
// Over the AppState as the panel shows it at `now`.
DayAttribution dayAttribution(const AppState& state, const FxRates& rates, EpochMs now);

// Whole units of `unit` (0.01 for cents) for each value, adding up to the
// rounded sum of the values: each is rounded down and the units left over go
// to the largest remainders (the earlier value first among equal ones).
// Broken values count as 0.
std::vector<long long> roundedToAddUp(const std::vector<double>& values, double unit);

}  // namespace drovix::core
