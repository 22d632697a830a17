// How old a holding's figures are against its market's closes: whether a
// price taken at some moment can be that day's close, or is an intraday one
// the close has since overtaken.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "state/app_state.h"
#include "state/market_calendar.h"

namespace drovix::core {

// The close of `market` on `dateKey` (the market's own date; half days and
// early closes included); nothing on a day it does not trade.
std::optional<EpochMs> closeOfDay(std::string_view market, std::string_view dateKey);

// The last close of `market` at or before `now`, looking two weeks back.
std::optional<EpochMs> latestClose(std::string_view market, EpochMs now);

// "2026-12-15T07:00:00.000Z" → its instant; nothing for other text.
std::optional<EpochMs> instantOfIsoText(std::string_view text);

// When the snapshot's price and change were taken from a quote. A snapshot
// stored without `quotedAt` still tells it when it was merged while its
// market traded, since fresh quotes win then; otherwise nothing is known.
std::optional<EpochMs> figuresTakenAt(const MarketSnapshot& snapshot);

}  // namespace drovix::core
