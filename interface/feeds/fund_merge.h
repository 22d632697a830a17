// The pure half of the quote poll for off-exchange funds: which funds to ask
// for their published net value, and which figure a fund shows at a given
// moment, the intraday estimate or the published value.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "state/app_state.h"
#include "state/market_calendar.h"
#include "host/market/fund_estimates.h"
#include <nlohmann/json.hpp>

namespace drovix::pet {

// The funds of one fetch_fund_estimates answer by upper-case symbol, each
// with only the figures it can show: an estimate needs a positive value, a
// move above −100 % and a dated time; a published value a positive value and
// its date; a figure that is not a finite number counts as absent. A fund
// left with neither is left out.
using FundTable = std::map<std::string, market::FundQuote>;
FundTable usableFunds(const market::FundQuoteMap& answer);

// Whose estimate it is, as the state keeps it: the platform's unless the
// host says it is ours, then with the holdings' period and calibration.
core::FundEstimateNote estimateNoteOf(const market::FundEstimate& estimate);

// The mainland trading day a fund's figures belong to at `now` ("2026-12-15"):
// today from the open on a trading day, else the last trading day before.
std::string fundTradingDay(core::EpochMs now);
// Whether that day's session is over, so its net value is what is awaited.
bool fundDayClosed(core::EpochMs now);

struct FundFigures {
    double price = 0;
    double changeAmount = 0;
    double changePercent = 0;
    std::string figure;  // core::kFundFigure…
    std::string time;
    std::vector<double> trend;
    core::FundEstimateNote estimate;  // whose estimate an estimate or pending figure is
};

// What a fund shows after a cycle, from this cycle's answer (may be null) and
// the stored snapshot (may be null): the published value once it is out for
// the fund's trading day; else the day's estimate ("pending" after the close);
// else the last published value with no move for the day, or, when no
// published value is known at all, an earlier day's estimate still labelled
// as the awaited estimate it is, with no move for the day. Nothing when
// neither says anything, so the stored figures stand.
std::optional<FundFigures> chooseFundFigures(const market::FundQuote* answer, const core::MarketSnapshot* old,
                                             core::EpochMs now);

// The estimate changes about once a minute while the market trades and not
// at all outside; the published value once a day. Each fund's services are
// asked no more often than this.
inline constexpr core::EpochMs kFundEstimateTradingEveryMs = 30 * 1000;
inline constexpr core::EpochMs kFundQuietEveryMs = 10 * 60 * 1000;

struct FundRequests {
    std::vector<std::string> estimates;
    std::vector<std::string> netValues;
    bool operator==(const FundRequests&) const = default;
};

// Remembers when each fund was last asked for what.
class FundSchedule {
public:
    // What to ask now for the funds of `symbols`, given what each shows
    // (`stored`, null for nothing); marks them as asked. While the market
    // trades: every estimate each kFundEstimateTradingEveryMs, and the
    // published value only of a fund that shows nothing at all (the
    // estimate's answer carries the last value), each kFundQuietEveryMs.
    // Outside trading hours a fund gets one request per kFundQuietEveryMs, and
    // none once its trading day's value is stored: first, once per trading
    // day, its estimate (the day's last one), then its published value; a
    // fund that shows nothing yet is asked both at once.
    FundRequests due(const std::vector<std::string>& symbols,
                     const std::map<std::string, const core::MarketSnapshot*>& stored, core::EpochMs now);

private:
    std::map<std::string, core::EpochMs> estimateAsked_;
    std::map<std::string, core::EpochMs> netValueAsked_;
    std::map<std::string, core::EpochMs> quietAsked_;
    std::map<std::string, std::string> quietEstimateDay_;  // the trading day whose estimate was asked after hours
};

}  // namespace drovix::pet
