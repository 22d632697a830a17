// The portfolio figures every view derives from the holdings and their live
// data. Amounts of different markets are added as raw numbers: the program
// keeps no exchange rates.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app_state.h"

namespace drovix::core {

// "hk", "us", or "cn" for everything else (SH, SZ, BJ and bare tickers).
std::string marketOfSymbol(std::string_view symbol);

// The quote's change when known, else the user's own figure, else 0.
double dayChange(const Position& position, const MarketSnapshot* snapshot);

double weightedDailyReturn(const std::vector<Position>& positions,
                           const std::map<std::string, MarketSnapshot>& markets, bool includeUSInReturn);

double dayProfitEstimate(const std::vector<Position>& positions,
                         const std::map<std::string, MarketSnapshot>& markets, bool includeUSInReturn);

}  // namespace drovix::core
