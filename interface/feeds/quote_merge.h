// The pure half of the quote poll: which symbols to ask for, and how a
// cycle's quotes and minute series become the holdings' snapshots and the
// index bar's figures.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "state/app_state.h"
#include "state/market_calendar.h"
#include "host/market/minute_trend.h"
#include "host/market/quotes.h"
#include "feeds/fund_merge.h"
#include <nlohmann/json.hpp>

namespace drovix::pet {

using core::EpochMs;

// The host's quote of `symbol`: by the symbol in upper case, then in lower case.
const market::Quote* findQuote(const market::QuoteMap& quotes, const std::string& symbol);

// The request of `fetch_quotes` for the holdings and indices of `state` at
// `now`; off-exchange funds are not asked there (fetch_fund_estimates is).
market::QuoteRequest quoteRequestOf(const core::AppState& state, EpochMs now);
// The request of `fetch_minute_trend` for one holding's symbol.
market::MinuteTrendRequest trendRequestOf(const std::string& symbol, EpochMs now);

// 26 points rising from 40 % of `changePercent` towards it, with a wobble:
// what a holding shows until a real minute series is known.
std::vector<double> madeUpTrend(double changePercent);

// "2026-03-02T01:00:00.000Z"
std::string isoText(EpochMs instant);

// Everything a cycle learned, keyed as the state keys it.
struct CycleResult {
    EpochMs startedAt = 0;
    market::QuoteMap quotes;
    bool withTrends = false;
    std::map<std::string, std::vector<double>> trends;  // by position id
    FundTable funds;  // off-exchange funds asked in this cycle
};

// The snapshot of one holding after a cycle; a quote's figures that are not
// finite numbers count as missing. `trend` is only given in cycles
// with trends (an empty list for a failed call). `lastClose` is the latest
// close of the holding's market: stored figures taken before it give way to
// a quote even while the market is closed.
core::MarketSnapshot mergeSnapshot(const core::Position& position, const core::MarketSnapshot* old,
                                   const market::Quote* quote, const std::vector<double>* trend, core::Session session,
                                   const std::string& updatedAt, std::optional<EpochMs> lastClose = std::nullopt);

const market::FundQuote* findFund(const FundTable& funds, const std::string& symbol);

// The snapshot of an off-exchange fund after a cycle (chooseFundFigures),
// the stored one carried on when this cycle taught nothing new.
core::MarketSnapshot mergeFundSnapshot(const core::Position& position, const core::MarketSnapshot* old,
                                       const market::FundQuote* answer, core::Session session, EpochMs now);

// The update step for a finished cycle: snapshots are made for the holdings
// of `started` (the state the cycle began with) and merged into `latest`.
core::AppState applyCycle(core::AppState latest, const core::AppState& started, const CycleResult& result);

}  // namespace drovix::pet
