// Corrects the market calendar from the quotes. Full Tencent records carry
// the local time of the last trade; when the calendar says a market trades
// but, half an hour after an ordinary day's open, every quote of it still
// carries an earlier date, the day is learned closed (a typhoon closure in
// Hong Kong, a wrong estimate); quotes stamped today on a day the calendar
// thought closed teach it open. A market speaks through its indices in the
// index bar, or else through at least two holdings, so that one suspended
// stock does not close its exchange.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "state/app_state.h"
#include "state/market_calendar.h"
#include "host/market/quotes.h"
#include <nlohmann/json.hpp>

namespace drovix::pet {

// The trade time of every quote that carries one, by upper-case symbol.
using TradeTimes = std::map<std::string, std::string>;
TradeTimes tradeTimesOf(const market::QuoteMap& quotes);

// Minutes between two polls that count as separate signs.
inline constexpr int kSecondSignMinutes = 10;

// The learned days after what one poll saw at `now`; nothing when they stay
// as they were. `learned` is the calendar's current set.
std::optional<std::vector<core::LearnedDay>> learnFromQuotes(const std::vector<core::LearnedDay>& learned,
                                                             const core::AppState& state, const TradeTimes& times,
                                                             core::EpochMs now);

}  // namespace drovix::pet
