/*
 * Turns raw fund answers into the one figure a fund shows, and decides when each fund is asked
 * again. usableFunds() filters an answer, chooseFundFigures() weighs what is left against the
 * stored snapshot, and FundSchedule::due() reads the stored snapshots to pick the next requests.
 * They share fundTradingDay() as their reference date, so a weekend or an early morning still
 * belongs to the last session. Dates are compared as year-first text, which sorts in calendar
 * order. The schedule is the only part that keeps state between calls.
 */
#include "feeds/fund_merge.h"
#include "host/commands/symbol.h"

#include <cmath>

namespace drovix::pet {
namespace {

constexpr core::EpochMs kDayMs = 24LL * 60 * 60 * 1000;

std::optional<double> finite(double value) { return std::isfinite(value) ? std::optional<double>(value) : std::nullopt; }
std::optional<double> finite(const std::optional<double>& value) { return value ? finite(*value) : std::nullopt; }

// Takes "2026-12-15" from "2026-12-15 14:30"; a shorter text comes back whole.
std::string dateOf(const std::string& time) { return time.substr(0, 10); }

bool isEstimateFigure(const std::string& figure) {
    return figure == core::kFundFigureEstimate || figure == core::kFundFigurePending;
}

// The change that took the value from its previous one to `value`.
double amountOf(double value, double changePercent) { return changeAmountFromPercent(value, changePercent); }

// The lunch break counts as trading, so the midday pause does not switch a fund to the after-hours
// requests.
bool tradingHours(core::EpochMs now) {
    const core::Session session = core::marketSession("cn", now);
    return session == core::Session::Regular || session == core::Session::LunchBreak;
}

}  // namespace

core::FundEstimateNote estimateNoteOf(const market::FundEstimate& estimate) {
    core::FundEstimateNote note;
    // Any source other than the holdings one is put down to the platform, and then the calibration
    // fields stay at their defaults.
    note.source = estimate.source == core::kFundEstimateHoldings ? core::kFundEstimateHoldings : core::kFundEstimatePlatform;
    if (note.source != core::kFundEstimateHoldings) return note;
    note.reportDate = estimate.reportDate;
    note.errorPercent = finite(estimate.calibration.meanAbsError);
    const int days = estimate.calibration.days;
    // A day count outside 0 to 1000 is treated as implausible and stored as 0.
    note.errorDays = days >= 0 && days <= 1000 ? days : 0;
    note.largeError = estimate.calibration.largeError;
    return note;
}

FundTable usableFunds(const market::FundQuoteMap& answer) {
    FundTable table;
    for (const auto& [symbol, quote] : answer) {
        market::FundQuote fund;
        if (const auto& e = quote.estimate) {
            const auto value = finite(e->value);
            const auto change = finite(e->changePercent);
            // The time needs ten characters because its date part is later compared with the
            // trading day. A positive value cannot follow a loss of 100 % or more, so such a pair
            // is refused whole.
            if (value && *value > 0 && change && *change > -100 && e->time.size() >= 10) {
                fund.estimate = *e;
                // A missing or non-finite amount costs just the amount, not the estimate.
                fund.estimate->changeAmount = finite(e->changeAmount).value_or(0);
            }
        }
        if (const auto& n = quote.netValue) {
            const auto value = finite(n->value);
            if (value && *value > 0 && n->date.size() == 10) {
                fund.netValue = *n;
                auto& change = fund.netValue->changePercent;
                // A bad move is cleared while the value stays: it can no longer count as the day's
                // published figure in chooseFundFigures(), but it can still stand as the last
                // known value.
                change = finite(change);
                if (change && *change <= -100) change.reset();
            }
        }
        if (fund.estimate || fund.netValue) table.insert_or_assign(symbol, std::move(fund));
    }
    return table;
}

// Before the open on a trading Tuesday the answer is Monday, if Monday traded; from the opening
// minute on it is Tuesday.
std::string fundTradingDay(core::EpochMs now) {
    const core::ZoneClock clock = core::zoneClock(now, core::kShanghaiZone);
    if (const auto hours = core::regularHours("cn", clock.dateKey); hours && clock.minutes >= hours->open)
        return clock.dateKey;
    // Long holidays are a week or so; a month back always finds one.
    for (int back = 1; back <= 31; ++back) {
        // Shanghai keeps no daylight saving time, so each step of 24 hours lands on the previous
        // calendar date.
        const core::EpochMs day = now - back * kDayMs;
        if (core::isTradingDay("cn", day)) return core::zoneClock(day, core::kShanghaiZone).dateKey;
    }
    return clock.dateKey;
}

bool fundDayClosed(core::EpochMs now) {
    const core::ZoneClock clock = core::zoneClock(now, core::kShanghaiZone);
    // When the figures belong to an earlier date, that session is over whatever the hour.
    if (fundTradingDay(now) != clock.dateKey) return true;
    const auto hours = core::regularHours("cn", clock.dateKey);
    return !hours || clock.minutes >= hours->close;
}

// Candidates are tried from strongest to weakest, and the first that fits returns. An empty result
// tells the caller to keep what is stored, so it is used where the snapshot already holds the
// right figure as well as where nothing is known.
std::optional<FundFigures> chooseFundFigures(const market::FundQuote* answer, const core::MarketSnapshot* old,
                                             core::EpochMs now) {
    const std::string day = fundTradingDay(now);
    const bool closed = fundDayClosed(now);
    // The later branches read the stored price without testing it again; they rely on this check.
    const bool oldFund = old && !old->fundFigure.empty() && old->currentPrice;
    // The sparkline: the day's estimates as they came, then its published value.
    std::vector<double> dayTrend;
    if (oldFund && old->fundFigure != core::kFundFigurePrevious && dateOf(old->fundFigureTime) == day)
        dayTrend = old->trend;

    // A published value without its move does not qualify here, but is still considered further
    // down as the last known value.
    if (answer && answer->netValue && answer->netValue->date >= day && answer->netValue->changePercent) {
        const auto& published = *answer->netValue;
        const double change = *published.changePercent;
        FundFigures out{published.value, amountOf(published.value, change), change, core::kFundFigurePublished,
                        published.date, std::move(dayTrend)};
        // With no estimates collected, the line starts from the previous value: 1.02 after a rise
        // of 2 % gives 1.00, then 1.02.
        if (out.trend.empty()) out.trend.push_back(published.value - out.changeAmount);
        if (out.trend.back() != published.value) out.trend.push_back(published.value);
        return out;
    }
    // Once the day's value is stored, a late estimate in the answer must not replace it.
    if (oldFund && old->fundFigure == core::kFundFigurePublished && old->fundFigureTime >= day) return std::nullopt;

    if (answer && answer->estimate && dateOf(answer->estimate->time) == day) {
        const auto& estimate = *answer->estimate;
        FundFigures out{estimate.value,
                        estimate.changeAmount,
                        estimate.changePercent,
                        closed ? core::kFundFigurePending : core::kFundFigureEstimate,
                        estimate.time,
                        std::move(dayTrend),
                        estimateNoteOf(estimate)};
        if (out.trend.empty()) out.trend.push_back(estimate.value - estimate.changeAmount);
        // Polls can return the same estimate repeatedly; its unchanged time keeps it from adding
        // another point. A line of fewer than two points gets one regardless, so there is
        // something to draw.
        const bool seen = oldFund && isEstimateFigure(old->fundFigure) && old->fundFigureTime == estimate.time;
        if (!seen || out.trend.size() < 2) out.trend.push_back(estimate.value);
        return out;
    }
    // Without a new estimate, the stored one stays as it is during the session and is relabelled
    // once after the close, keeping its price, time and line.
    if (oldFund && isEstimateFigure(old->fundFigure) && dateOf(old->fundFigureTime) == day) {
        if (!closed || old->fundFigure == core::kFundFigurePending) return std::nullopt;
        return FundFigures{*old->currentPrice,     old->changeAmount.value_or(0), old->changePercent.value_or(0),
                           core::kFundFigurePending, old->fundFigureTime,         old->trend,
                           old->fundEstimate};
    }

    // Nothing for the day yet: the last published value stands, without a
    // move. An earlier day's estimate is never carried on as if it had been
    // published: a fund whose value for that day is still out shows it as the
    // estimate it is, and only until some published value is known.
    std::optional<std::pair<double, std::string>> last;
    if (answer && answer->netValue) last = {answer->netValue->value, answer->netValue->date};
    const bool oldPublished = oldFund && !isEstimateFigure(old->fundFigure);
    // The later date wins, and on a tie the fresh answer stays, so a corrected value for the same
    // date is taken up.
    if (oldPublished && (!last || dateOf(old->fundFigureTime) > last->second))
        last = {*old->currentPrice, dateOf(old->fundFigureTime)};
    if (last)
        return FundFigures{last->first, 0, 0, closed ? core::kFundFigurePending : core::kFundFigurePrevious,
                           last->second, {last->first, last->first}};
    if (!oldFund) return std::nullopt;
    // With no published value known, the stored estimate keeps its price and its own time, while
    // the move goes to zero and the line is flat.
    const double price = *old->currentPrice;
    return FundFigures{price, 0, 0, core::kFundFigurePending, old->fundFigureTime, {price, price}, old->fundEstimate};
}

// A fund is marked when it is put on the list, not when an answer arrives, so a failed request
// also waits out its interval.
FundRequests FundSchedule::due(const std::vector<std::string>& symbols,
                               const std::map<std::string, const core::MarketSnapshot*>& stored, core::EpochMs now) {
    const std::string day = fundTradingDay(now);
    const bool trading = tradingHours(now);
    // A clock set back makes every earlier request count as long ago.
    auto waited = [now](const std::map<std::string, core::EpochMs>& asked, const std::string& symbol, core::EpochMs every) {
        const auto it = asked.find(symbol);
        return it == asked.end() || now - it->second >= every || now < it->second;
    };
    FundRequests due;
    for (const auto& symbol : symbols) {
        const auto found = stored.find(symbol);
        const core::MarketSnapshot* snapshot = found == stored.end() ? nullptr : found->second;
        const bool showsSomething = snapshot && snapshot->currentPrice && !snapshot->fundFigure.empty();
        const bool publishedForDay =
            showsSomething && snapshot->fundFigure == core::kFundFigurePublished && snapshot->fundFigureTime >= day;
        if (trading) {
            if (waited(estimateAsked_, symbol, kFundEstimateTradingEveryMs)) {
                estimateAsked_[symbol] = now;
                due.estimates.push_back(symbol);
            }
            if (!showsSomething && waited(netValueAsked_, symbol, kFundQuietEveryMs)) {
                netValueAsked_[symbol] = now;
                due.netValues.push_back(symbol);
            }
            // Trading hours leave the after-hours marks untouched, so the first call after the
            // close can ask at once.
            continue;
        }
        // Both kinds of after-hours request share this one mark. A fund that already shows a
        // figure and is asked for its estimate at 15:00 is asked for its published value from
        // 15:10, then every ten minutes until that value is stored.
        if (publishedForDay || !waited(quietAsked_, symbol, kFundQuietEveryMs)) continue;
        quietAsked_[symbol] = now;
        // The mark is the trading day, not the calendar date, so a whole weekend asks for Friday's
        // estimate once.
        if (quietEstimateDay_[symbol] != day) {
            quietEstimateDay_[symbol] = day;
            due.estimates.push_back(symbol);
            // Funds without an estimate answer an empty script: one that shows
            // nothing yet would stay blank for a whole wait.
            if (!showsSomething) due.netValues.push_back(symbol);
        } else {
            due.netValues.push_back(symbol);
        }
    }
    return due;
}

}  // namespace drovix::pet
