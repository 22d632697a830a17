// The portfolio figures every view derives from the holdings and their live
// data. Holdings trade in CNY, HKD or USD; totals are summed in CNY when a
// rate is known for every currency that takes part, and as raw numbers
// (flagged as such) when one is missing.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "state/app_state.h"
#include "state/number_format.h"

namespace drovix::core {

// "hk", "us" (a US prefix or a bare US ticker), or "cn" for everything else
// (SH, SZ, BJ, OF); the rule is parseSymbol's (host/symbol.h).
std::string marketOfSymbol(std::string_view symbol);

// An open-end fund bought outside the exchanges: "OF" and the six-digit fund
// code, any case. Its market is "cn"; its price is a net value per unit.
bool isOffExchangeFund(std::string_view symbol);

// Whether a fund's figures are someone's estimate: the day's, or the last one
// after the close while the published value is awaited. A fund that awaits it
// with no estimate at all (a bond or money-market fund) shows none.
bool showsFundEstimate(const MarketSnapshot& snapshot);
// Whose estimate a fund's figures are, when they are one: "估" for the
// platform's, "算" for the program's own from the fund's disclosed holdings;
// empty for a published value and for everything that is not a fund.
std::string fundEstimateBadge(const MarketSnapshot* snapshot);
// What the day's return leans on that is no published value: "含持仓估算"
// when some fund shows the program's own estimate, else "含基金估值" when
// some shows the platform's, else empty.
std::string fundEstimateNotice(const AppState& state);

// CNY per unit of the foreign currencies, as last fetched; never stored in the
// AppState. `fetchedAt` is the quote service's own time of the rates.
struct FxRates {
    std::optional<double> usdCny;
    std::optional<double> hkdCny;
    std::string fetchedAt;
    // The pairs' previous closes as the rate source gives them: what the
    // day's exchange-rate effect is measured against. None when unknown.
    std::optional<double> usdCnyPreviousClose;
    std::optional<double> hkdCnyPreviousClose;
    bool operator==(const FxRates&) const = default;
};

// Beside a sum that could not be weighed into CNY.
inline constexpr char kNoFxRateText[] = "未折算汇率";

// CNY per unit of the symbol's currency: 1 for the A-share markets, the rate
// for HK and US, nothing when that rate is unknown.
std::optional<double> cnyRateOf(std::string_view symbol, const FxRates& rates);
// The same rate at its previous close: 1 for the A-share markets, nothing
// when the source gave none.
std::optional<double> previousCnyRateOf(std::string_view symbol, const FxRates& rates);

// How figures of several holdings are brought to one currency: each by its
// CNY rate when every holding of the set has one, else none of them (raw
// figures), so a sum, a share or a ranking never mixes converted and raw
// amounts.
struct CnyConversion {
    bool inCny = true;
    FxRates rates;
    double factor(const Position& position) const;
    Currency currency() const { return inCny ? Currency::Cny : Currency::Unconverted; }
};
CnyConversion cnyConversionFor(const std::vector<Position>& positions, const FxRates& rates);

// The quote's change when known, else the user's own figure, else 0.
double dayChange(const Position& position, const MarketSnapshot* snapshot);

// Live price × quantity when both are known and the price is above 0; the
// typed value otherwise (which is also what a cleared quantity falls back to).
double marketValue(const Position& position, const MarketSnapshot* snapshot);

// The day's profit in the holding's currency: the quote's change amount ×
// quantity when both are known, else what the day's percentage change implies
// for the market value.
double dayProfit(const Position& position, const MarketSnapshot* snapshot);

// A holding's day profit in a conversion's currency, split into what the
// price did (the day's profit at the previous close's rate) and what the
// rate's move against its previous close did to the value (value × rate
// change); together the change of the holding's CNY value over the day.
// Without a previous close, and in raw sums, the rate part is 0 and the
// price part is the profit at today's rate.
struct DayProfitParts {
    double price = 0;
    double rate = 0;
    bool rateKnown = true;  // false: a foreign holding whose previous close rate is unknown
    double total() const { return price + rate; }
};
DayProfitParts dayProfitParts(const Position& position, const MarketSnapshot* snapshot,
                              const CnyConversion& conversion);

// Each holding's part of the value-weighted daily return, in percentage
// points, in the order of `positions`: they add up to the return. Weights
// are the values in the conversion's currency; when none carries weight
// every holding counts the same.
std::vector<double> returnContributions(const std::vector<Position>& positions,
                                        const std::map<std::string, MarketSnapshot>& markets,
                                        const CnyConversion& conversion);

struct HoldingReturn {
    double profit = 0;         // (price − cost) × quantity, in the holding's currency
    double returnPercent = 0;  // (price / cost − 1) × 100
    double cost = 0;           // cost × quantity
};

// Needs a quantity, a cost price and a live price above 0.
std::optional<HoldingReturn> holdingReturn(const Position& position, const MarketSnapshot* snapshot);

struct PortfolioTotals {
    double value = 0;              // market value of every holding (negative ones count as 0)
    double dailyReturnPercent = 0; // value-weighted day change of the included holdings
    double dayProfit = 0;          // of the included holdings, the exchange rates' move included
    std::optional<double> holdingProfit;         // over included holdings that have a cost
    std::optional<double> holdingReturnPercent;  // holdingProfit / their cost
    // True when every sum above is in CNY; false when a needed rate is
    // missing and the figures are raw sums of the holdings' own currencies.
    bool inCny = true;
    Currency currency() const { return inCny ? Currency::Cny : Currency::Unconverted; }
};

// `includeUSInReturn` leaves US holdings out of everything but `value`.
PortfolioTotals portfolioTotals(const std::vector<Position>& positions,
                                const std::map<std::string, MarketSnapshot>& markets, bool includeUSInReturn,
                                const FxRates& rates);

// Indices of `positions`, largest market value first, the values compared in
// CNY where the rates allow (a quantity of US shares outweighs the same
// figure in yuan); equal values keep their stored order.
std::vector<std::size_t> largestFirst(const std::vector<Position>& positions,
                                      const std::map<std::string, MarketSnapshot>& markets, const FxRates& rates);

double weightedDailyReturn(const std::vector<Position>& positions,
                           const std::map<std::string, MarketSnapshot>& markets, bool includeUSInReturn,
                           const FxRates& rates = {});

double dayProfitEstimate(const std::vector<Position>& positions,
                         const std::map<std::string, MarketSnapshot>& markets, bool includeUSInReturn,
                         const FxRates& rates = {});

}  // namespace drovix::core
