/*
 * Holdings and indices become host requests here, and the answers are folded back into the state,
 * with nothing kept between calls. quoteRequestOf() and trendRequestOf() form the questions;
 * applyCycle() takes what a cycle learned and builds a holding's snapshot through mergeSnapshot(),
 * or through mergeFundSnapshot() for an off-exchange fund. The main decision is which figure wins:
 * the quote's while the market trades, the stored one once it is closed, unless that was taken
 * before the close. Instants come in as arguments and no clock is read.
 */
#include "feeds/quote_merge.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <set>

#include "state/figure_age.h"
#include "state/portfolio_returns.h"
#include "state/watchlist.h"
#include "host/commands/ascii_case.h"

namespace drovix::pet {
namespace {

// NaN and the infinities become missing, so that a fallback can step in; 0 stays a figure.
std::optional<double> finite(double value) { return std::isfinite(value) ? std::optional<double>(value) : std::nullopt; }

// What a quote says, each figure present only when it is a finite number.
struct QuoteFigures {
    std::optional<double> price;
    std::optional<double> changeAmount;
    std::optional<double> changePercent;
};

// A missing quote gives the same result as one without a usable number, so callers need no null
// check.
QuoteFigures figuresOf(const market::Quote* quote) {
    if (!quote) return {};
    return {finite(quote->price), finite(quote->changeAmount), finite(quote->changePercent)};
}

using drovix::text::asciiLower;
using drovix::text::asciiUpper;

// Overnight counts as trading too; only the lunch break and the close do not.
bool isTrading(core::Session session) {
    return session != core::Session::LunchBreak && session != core::Session::Closed;
}

// First present of the candidates; a present 0 counts.
template <class... Rest>
std::optional<double> firstOf(std::optional<double> first, Rest... rest) {
    // Decided at compile time, because firstOf() without arguments does not exist and the
    // recursion must end at the last candidate. With a missing value, 0 and 1.5 the result is 0.
    if constexpr (sizeof...(rest) == 0)
        return first;
    else
        return first ? first : firstOf(rest...);
}

}  // namespace

// The pointer refers into `quotes` and lasts only as long as that entry. A key in mixed case is
// not found.
const market::Quote* findQuote(const market::QuoteMap& quotes, const std::string& symbol) {
    if (auto it = quotes.find(asciiUpper(symbol)); it != quotes.end()) return &it->second;
    if (auto it = quotes.find(asciiLower(symbol)); it != quotes.end()) return &it->second;
    return nullptr;
}

market::QuoteRequest quoteRequestOf(const core::AppState& state, EpochMs now) {
    market::QuoteRequest request;
    std::set<std::string> seen;
    auto add = [&](const std::string& symbol) {
        // Skips empty symbols and asks once for one that is both an index and a holding, at the
        // place where it first came up.
        if (symbol.empty() || !seen.insert(symbol).second) return;
        request.symbols.push_back(symbol);
    };
    for (const auto& index : state.indices) add(index.symbol);
    for (const auto& position : core::trackedPositions(state))
        if (!core::isOffExchangeFund(position.symbol)) add(position.symbol);

    const core::Session us = core::marketSession("us", now, true);
    const bool overnight = us == core::Session::Overnight;
    const bool active = us != core::Session::LunchBreak && us != core::Session::Closed;
    std::vector<std::string> usSymbols;
    for (const auto& symbol : request.symbols)
        if (core::marketOfSymbol(symbol) == "us") usSymbols.push_back(symbol);
    // Overnight is also active, so the US symbols then go into both lists; this copy has to come
    // before the move below.
    if (overnight) request.overnightSymbols = usSymbols;
    if (active) request.activeUsSymbols = std::move(usSymbols);
    return request;
}

market::MinuteTrendRequest trendRequestOf(const std::string& symbol, EpochMs now) {
    const bool overnight = core::marketOfSymbol(symbol) == "us" &&
                           core::marketSession("us", now, true) == core::Session::Overnight;
    if (!overnight) return {symbol, std::nullopt, std::nullopt};
    // 720 minutes make 43200000 ms, so the window is the twelve hours up to now.
    return {symbol, isoText(now - EpochMs{720} * 60 * 1000), isoText(now)};
}

std::vector<double> madeUpTrend(double changePercent) {
    std::vector<double> points;
    points.reserve(26);
    // The wobble grows with the change but has a floor: 2 % gives 0.24, while 0.5 % would give
    // 0.06 and is raised to 0.08, so even a flat line moves a little.
    const double wobble = std::max(0.08, std::abs(changePercent) * 0.12);
    // The factor runs from 0.4 to 0.4 + 25/43, about 0.98: for 2 % the line climbs from 0.8 to
    // about 1.96 before the wobble. Nothing is random, so the same change draws the same line.
    for (int i = 0; i < 26; ++i)
        points.push_back(changePercent * (0.4 + i / 43.0) + std::sin(i * 1.31) * wobble);
    return points;
}

std::string isoText(EpochMs instant) {
    // Built in UTC, so the text ends in Z whatever the local time zone is.
    return QDateTime::fromMSecsSinceEpoch(instant, Qt::UTC).toString(Qt::ISODateWithMs).toStdString();
}

// Figures are chosen one by one, so a quote with only a price can stand beside a stored change.
// The typed change is the last resort for the percentage.
core::MarketSnapshot mergeSnapshot(const core::Position& position, const core::MarketSnapshot* old,
                                   const market::Quote* quote, const std::vector<double>* trend, core::Session session,
                                   const std::string& updatedAt, std::optional<EpochMs> lastClose) {
    const QuoteFigures q = figuresOf(quote);
    const core::MarketSnapshot o = old ? *old : core::MarketSnapshot{};
    const bool hadOld = old != nullptr;
    // Without an old snapshot `o` holds only defaults, and this keeps them from passing for stored
    // figures.
    auto stored = [&](const std::optional<double>& value) { return hadOld ? value : std::nullopt; };

    core::MarketSnapshot next;
    // A single point draws no line, so a series of none or one, such as the empty list of a failed
    // call, counts as no series.
    const bool freshSeries = trend && trend->size() > 1;
    if (freshSeries) {
        next.trend = *trend;
    } else if (hadOld && o.trend.size() > 1) {
        next.trend = o.trend;
    } else {
        next.trend = madeUpTrend(firstOf(q.changePercent, position.manualChangePercent).value_or(0));
    }
    // A closed market's stored figures are its close only when they were
    // taken after that close: a morning price kept over a restart is not,
    // and a quote taken now replaces it.
    const auto takenAt = hadOld ? core::figuresTakenAt(o) : std::nullopt;
    // Both times must be known, otherwise the stored figures stand as the close. Figures taken at
    // 10:00 with a close at 15:00 that day give way to a quote; those taken at 15:01 do not.
    const bool storedBeforeClose = takenAt && lastClose && *takenAt < *lastClose;
    // A change amount alone does not count: without a price or a percentage the quote cannot
    // displace figures from before the close.
    const bool quoteHasFigures = q.price || q.changePercent;
    const bool quoteWins = isTrading(session) || (storedBeforeClose && quoteHasFigures);
    if (quoteWins) {
        // The price may stay missing when no source has one, whereas the two changes fall back to
        // 0.
        next.currentPrice = firstOf(q.price, stored(o.currentPrice));
        next.changeAmount = firstOf(q.changeAmount, stored(o.changeAmount)).value_or(0);
        next.changePercent = firstOf(q.changePercent, stored(o.changePercent), position.manualChangePercent).value_or(0);
    } else {
        next.currentPrice = firstOf(stored(o.currentPrice), q.price);
        next.changeAmount = firstOf(stored(o.changeAmount), q.changeAmount).value_or(0);
        next.changePercent = firstOf(stored(o.changePercent), q.changePercent, position.manualChangePercent).value_or(0);
    }
    // Live means that the trend is a real series from this cycle; it says nothing about the age of
    // the price.
    next.isLive = freshSeries;
    next.session = std::string(core::sessionName(session));
    next.updatedAt = updatedAt;
    // Stored figures that are missing let the quote's through even when
    // stored ones would win.
    const bool storedHasFigures = hadOld && (o.currentPrice || o.changePercent);
    // updatedAt dates the cycle, quotedAt the figures. Stored figures that are kept also keep
    // their old time, so a later cycle can still tell whether they were taken before the close.
    if (quoteHasFigures && (quoteWins || !storedHasFigures))
        next.quotedAt = updatedAt;
    else if (takenAt)
        next.quotedAt = isoText(*takenAt);
    return next;
}

const market::FundQuote* findFund(const FundTable& funds, const std::string& symbol) {
    const auto it = funds.find(asciiUpper(symbol));
    return it == funds.end() ? nullptr : &it->second;
}

core::MarketSnapshot mergeFundSnapshot(const core::Position& position, const core::MarketSnapshot* old,
                                       const market::FundQuote* answer, core::Session session, EpochMs now) {
    // Without figures of its own the fund is treated like any holding without
    // a quote: the stored figures stand, or the typed change.
    core::MarketSnapshot next = mergeSnapshot(position, old, nullptr, nullptr, session, isoText(now));
    // The general merge starts from an empty snapshot and does not carry the fund fields, which
    // would be lost in a cycle without an answer if they were not copied here.
    if (old) {
        next.fundFigure = old->fundFigure;
        next.fundFigureTime = old->fundFigureTime;
        next.fundEstimate = old->fundEstimate;
    }
    // Also given the old snapshot, so the choice can weigh the answer against what is stored. When
    // nothing is chosen, the merged snapshot stands as it is.
    const auto figures = chooseFundFigures(answer, old, now);
    if (!figures) return next;
    next.currentPrice = figures->price;
    next.changeAmount = figures->changeAmount;
    next.changePercent = figures->changePercent;
    next.fundFigure = figures->figure;
    next.fundFigureTime = figures->time;
    next.quotedAt = isoText(now);
    next.fundEstimate = figures->estimate;
    next.trend = figures->trend;
    // For a fund the kind of figure decides, in place of the rule in mergeSnapshot() that looks at
    // the trend.
    next.isLive = figures->figure == core::kFundFigureEstimate;
    return next;
}

core::AppState applyCycle(core::AppState latest, const core::AppState& started, const CycleResult& result) {
    const std::string now = isoText(result.startedAt);
    std::map<std::string, std::string> latestSymbols;
    // Kept in upper case, so a symbol that differs only in case still counts as the same security.
    for (const auto& position : core::trackedPositions(latest)) latestSymbols[position.id] = asciiUpper(position.symbol);

    std::map<std::string, std::optional<EpochMs>> lastCloses;  // by market, looked up once a cycle
    auto lastCloseOf = [&](const std::string& market) {
        const auto it = lastCloses.find(market);
        if (it != lastCloses.end()) return it->second;
        // An unknown close is stored as well, so its market is not looked up again for every
        // holding.
        return lastCloses[market] = core::latestClose(market, result.startedAt);
    };
    std::map<std::string, core::MarketSnapshot> markets;
    for (const auto& position : core::trackedPositions(started)) {
        // A holding removed or given another symbol while the cycle ran would
        // otherwise get back figures of a security it no longer is; on a closed
        // day those stored figures would then win over every later quote.
        const auto current = latestSymbols.find(position.id);
        if (current == latestSymbols.end() || current->second != asciiUpper(position.symbol)) continue;
        // Taken from `latest`, not `started`, so figures stored while the cycle ran are the ones
        // merged.
        const auto old = latest.markets.find(position.id);
        const auto trend = result.trends.find(position.id);
        const core::Session session =
            core::marketSession(core::marketOfSymbol(position.symbol), result.startedAt, true);
        if (core::isOffExchangeFund(position.symbol)) {
            markets[position.id] = mergeFundSnapshot(position, old == latest.markets.end() ? nullptr : &old->second,
                                                     findFund(result.funds, position.symbol), session, result.startedAt);
            continue;
        }
        // The trend is passed only in cycles that asked for trends; otherwise a null pointer lets
        // the stored series stand.
        markets[position.id] =
            mergeSnapshot(position, old == latest.markets.end() ? nullptr : &old->second,
                          findQuote(result.quotes, position.symbol),
                          result.withTrends && trend != result.trends.end() ? &trend->second : nullptr, session, now,
                          lastCloseOf(core::marketOfSymbol(position.symbol)));
    }

    // Indices are updated where they stand, so one the user added or removed
    // while the cycle ran stays added or removed.
    for (auto& index : latest.indices) {
        const QuoteFigures quote = figuresOf(findQuote(result.quotes, index.symbol));
        // A quote without a usable price leaves the index as it is; with a price, a missing change
        // keeps its earlier value.
        if (!quote.price) continue;
        index.price = *quote.price;
        index.changeAmount = quote.changeAmount.value_or(index.changeAmount);
        index.changePercent = quote.changePercent.value_or(index.changePercent);
    }

    // Replaces the whole map, which drops the snapshots of removed holdings. One added while the
    // cycle ran is not in `started` and gets its snapshot from a later cycle.
    latest.markets = std::move(markets);
    latest.marketUpdatedAt = now;
    return latest;
}

}  // namespace drovix::pet
