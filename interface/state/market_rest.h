// Whether the markets a user holds are all shut, why, and when trading comes
// back: what lets the quote poll slow down and the pet rest.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "state/app_state.h"
#include "state/market_calendar.h"

namespace drovix::core {

// The markets of the holdings ("cn" for funds too), in the order cn, hk,
// us; without holdings, those of the index bar.
std::vector<std::string> heldMarkets(const AppState& state);

struct MarketRest {
    bool resting = false;
    // Of the market that opens first: "春节", "周末", "已收盘", "未开盘".
    std::string reason;
    // The first phase of any of the markets (the poll wakes then) and the
    // first regular open (what the user is told).
    std::optional<EpochMs> nextSession;
    std::optional<EpochMs> nextOpen;
    // "休市 · 春节 · 2月15日 09:30 开市", in Beijing time; empty when not resting.
    std::string text;
    // The same without the leading "休市", where a narrow header must fit it.
    std::string shortText;
};

// Resting when every one of `markets` is "closed" now (the US with its
// overnight session counted as trading); no markets never rest.
MarketRest marketRest(const std::vector<std::string>& markets, EpochMs now);

}  // namespace drovix::core
