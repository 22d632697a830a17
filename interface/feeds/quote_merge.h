// The pure half of the quote poll: which symbols to ask for, and how a
// cycle's quotes and minute series become the holdings' snapshots and the
// index bar's figures.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "state/app_state.h"
#include "state/market_calendar.h"
#include "feeds/fund_merge.h"

namespace drovix::pet {

using core::EpochMs;

struct QuoteFigures {
    std::optional<double> price;
    std::optional<double> changeAmount;
    std::optional<double> changePercent;
};
using QuoteTable = std::map<std::string, QuoteFigures>;

// The host's Quote map; members that are not finite numbers count as missing.
QuoteTable parseQuoteMap(const nlohmann::json& quotes);
// By the symbol in upper case, then in lower case.
const QuoteFigures* findQuote(const QuoteTable& quotes, const std::string& symbol);

// Arguments of `fetch_quotes` for the holdings and indices of `state` at
// `now`; off-exchange funds are not asked there (fetch_fund_estimates is).
nlohmann::json quoteRequestArgs(const core::AppState& state, EpochMs now);
// Arguments of `fetch_minute_trend` for one holding's symbol.
nlohmann::json trendRequestArgs(const std::string& symbol, EpochMs now);

// 26 points rising from 40 % of `changePercent` towards it, with a wobble:
// what a holding shows until a real minute series is known.
std::vector<double> madeUpTrend(double changePercent);

// "2026-03-02T01:00:00.000Z"
std::string isoText(EpochMs instant);

// Everything a cycle learned, keyed as the state keys it.
struct CycleResult {
    EpochMs startedAt = 0;
    QuoteTable quotes;
    bool withTrends = false;
    std::map<std::string, std::vector<double>> trends;  // by position id
    FundTable funds;  // off-exchange funds asked in this cycle
};

// The snapshot of one holding after a cycle; `trend` is only given in cycles
// with trends (an empty list for a failed call). `lastClose` is the latest
// close of the holding's market: stored figures taken before it give way to
// a quote even while the market is closed.
core::MarketSnapshot mergeSnapshot(const core::Position& position, const core::MarketSnapshot* old,
                                   const QuoteFigures* quote, const std::vector<double>* trend, core::Session session,
                                   const std::string& updatedAt, std::optional<EpochMs> lastClose = std::nullopt);

const FundAnswer* findFund(const FundTable& funds, const std::string& symbol);

// The snapshot of an off-exchange fund after a cycle (chooseFundFigures),
// the stored one carried on when this cycle taught nothing new.
core::MarketSnapshot mergeFundSnapshot(const core::Position& position, const core::MarketSnapshot* old,
                                       const FundAnswer* answer, core::Session session, EpochMs now);

// The update step for a finished cycle: snapshots are made for the holdings
// of `started` (the state the cycle began with) and merged into `latest`.
core::AppState applyCycle(core::AppState latest, const core::AppState& started, const CycleResult& result);

}  // namespace drovix::pet
