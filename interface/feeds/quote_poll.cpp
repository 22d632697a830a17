/*
 * Runs a repeating request cycle for prices. A beat or a refresh starts a cycle, which copies the
 * state, sends separate calls for quotes, minute series and fund figures, and gathers the answers
 * in one shared Cycle. Each answer ends in finish(), which acts only when nothing is outstanding
 * and then merges everything into the state in one step. inFlight_ allows one cycle at a time, and
 * a cycle asked for before hydration waits for onHydrated().
 */
#include "feeds/quote_poll.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "state/learned_days_file.h"
#include "state/market_rest.h"
#include "state/portfolio_returns.h"
#include "state/watchlist.h"
#include "host/commands/ascii_case.h"
#include "feeds/calendar_learner.h"
#include "feeds/quote_merge.h"
#include "host/commands/bounded_json.h"
#include "host/commands/clock_text.h"

Q_LOGGING_CATEGORY(lcQuotes, "drovix.quotes", QtWarningMsg)

namespace drovix::pet {

struct QuotePoll::Cycle {
    // The state as it was when the requests were built. applyCycle gets it beside the latest
    // state, so edits made in between can be told apart.
    core::AppState started;
    CycleResult result;
    int pendingTrends = 0;
    bool quotesDone = false;
    bool fundsPending = false;
    std::optional<std::string> failure;  // why fetch_quotes gave nothing usable
    TradeTimes tradeTimes;
};

QuotePoll::QuotePoll(LoopContext context, QObject* parent) : WindowLoop(std::move(context), parent) {
    // The delay is armed anew on each beat, because the wait depends on the markets and the clock.
    // Arming comes before tick(), so a dropped tick does not break the chain.
    beat_ = this->context().timeline->makeDelay([this] {
        beat_->start(nextBeatMs());
        tick();
    });
}

// Callbacks hold their own share of this flag, so an answer that arrives later returns before it
// touches the destroyed object.
QuotePoll::~QuotePoll() { *alive_ = false; }

void QuotePoll::start() {
    refresh(true);
    beat_->start(nextBeatMs());
}

int QuotePoll::nextBeatMs() const {
    const auto& ctx = context();
    if (!ctx.state.hydrated()) return kQuotePollIntervalMs;
    const core::EpochMs now = ctx.now();
    const core::MarketRest rest = core::marketRest(core::heldMarkets(ctx.state.latest()), now);
    if (!rest.resting) return kQuotePollIntervalMs;
    // Shut markets are asked once a minute, and again as the first opens.
    if (!rest.nextSession) return kRestingPollIntervalMs;
    // The wait ends at the open but stays within 3 and 60 seconds: an open 30 s away gives 30,000
    // ms, one 1 s away gives 3,000, one two hours away gives 60,000.
    return static_cast<int>(std::clamp<core::EpochMs>(*rest.nextSession - now, kQuotePollIntervalMs,
                                                       kRestingPollIntervalMs));
}

void QuotePoll::stop() { beat_->stop(); }

void QuotePoll::tick() {
    // Dropped ticks count too. If tick 10 falls into a running cycle, its minute series are
    // skipped and the next tick to ask for them is 20.
    ++ticks_;
    if (inFlight_) return;
    runCycle(ticks_ % kTrendEveryTicks == 0);
}

void QuotePoll::refresh(bool withTrends) {
    if (inFlight_) return;
    runCycle(withTrends);
}

void QuotePoll::onHydrated() {
    if (!heldBack_ || inFlight_) return;
    heldBack_ = false;
    runCycle(std::exchange(heldBackWithTrends_, false));
}

void QuotePoll::runCycle(bool withTrends) {
    const LoopContext& ctx = context();
    if (!ctx.calls.quotes) return;
    if (!ctx.state.hydrated()) {
        heldBack_ = true;
        // Once asked for, trends stay asked for: start() wants them, and later ticks without them
        // must not cancel that.
        heldBackWithTrends_ = heldBackWithTrends_ || withTrends;
        return;
    }
    // finish() does not wait for the rates, so a slow rate answer cannot hold up the quotes.
    fx_.maybeFetch(ctx.calls.fxRates, ctx.now());
    auto cycle = std::make_shared<Cycle>();
    cycle->started = ctx.state.latest();
    cycle->result.startedAt = ctx.now();
    cycle->result.withTrends = withTrends;
    inFlight_ = true;
    emit refreshingChanged();

    const auto alive = alive_;
    askFunds(cycle);
    if (withTrends && ctx.calls.minuteTrend) {
        // A fund has no minute series: its sparkline is the day's estimates.
        for (const auto& position : core::trackedPositions(cycle->started))
            if (!core::isOffExchangeFund(position.symbol)) ++cycle->pendingTrends;
        for (const auto& position : core::trackedPositions(cycle->started)) {
            if (core::isOffExchangeFund(position.symbol)) continue;
            ctx.calls.minuteTrend(trendRequestOf(position.symbol, cycle->result.startedAt),
                                  [this, alive, cycle, id = position.id](Result<std::vector<double>> answer) {
                                      if (!*alive) return;
                                      // A failed call counts as no series; so do points that are no numbers.
                                      std::vector<double> series;
                                      if (answer) {
                                          series = std::move(answer).value();
                                          std::erase_if(series, [](double point) { return !std::isfinite(point); });
                                      }
                                      cycle->result.trends[id] = std::move(series);
                                      --cycle->pendingTrends;
                                      finish(cycle);
                                  });
        }
    }
    // Quotes go out last. Until quotesDone is set finish() does nothing, so the cycle cannot end
    // while its other calls are still being issued.
    ctx.calls.quotes(quoteRequestOf(cycle->started, cycle->result.startedAt),
                     [this, alive, cycle](Result<market::QuoteMap> answer) {
                         if (!*alive) return;
                         // Set on failure as well, or the cycle would never end and inFlight_
                         // would block all later ones.
                         cycle->quotesDone = true;
                         if (!answer) {
                             cycle->failure = answer.error();
                         } else {
                             cycle->result.quotes = std::move(answer).value();
                             cycle->tradeTimes = tradeTimesOf(cycle->result.quotes);
                         }
                         finish(cycle);
                     });
}

void QuotePoll::askFunds(const std::shared_ptr<Cycle>& cycle) {
    if (!context().calls.fundEstimates) return;
    std::vector<std::string> symbols;
    std::map<std::string, const core::MarketSnapshot*> stored;
    for (const auto& position : core::trackedPositions(cycle->started)) {
        if (!core::isOffExchangeFund(position.symbol)) continue;
        // Upper case makes the same fund held under two spellings one request; the first position
        // found supplies its stored snapshot.
        const std::string symbol = drovix::text::asciiUpper(position.symbol);
        if (stored.contains(symbol)) continue;
        const auto it = cycle->started.markets.find(position.id);
        // Points into cycle->started, which the shared cycle keeps alive.
        stored[symbol] = it == cycle->started.markets.end() ? nullptr : &it->second;
        symbols.push_back(symbol);
    }
    if (symbols.empty()) return;
    const core::EpochMs now = cycle->result.startedAt;
    auto asked = funds_.due(symbols, stored, now);
    // With nothing due, fundsPending stays false and finish() does not wait for funds.
    if (asked.estimates.empty() && asked.netValues.empty()) return;
    cycle->fundsPending = true;
    const auto alive = alive_;
    market::FundEstimateRequest request;
    request.symbols = std::move(asked.estimates);
    request.netValueSymbols = std::move(asked.netValues);
    // The host has no market calendar: the day its figures belong to, and
    // when that day closes, come from ours.
    request.tradingDay = fundTradingDay(now);
    if (const auto hours = core::regularHours("cn", request.tradingDay)) request.tradingDayClose = hours->close;
    context().calls.fundEstimates(std::move(request), [this, alive, cycle](Result<market::FundQuoteMap> answer) {
        if (!*alive) return;
        cycle->fundsPending = false;
        // Like a missing quote: the funds keep what they show.
        if (!answer)
            qCInfo(lcQuotes).noquote() << "fund estimates not fetched:" << QString::fromStdString(answer.error());
        else
            cycle->result.funds = usableFunds(*answer);
        finish(cycle);
    });
}

void QuotePoll::finish(const std::shared_ptr<Cycle>& cycle) {
    if (!cycle->quotesDone || cycle->pendingTrends > 0 || cycle->fundsPending) return;
    // Without quotes nothing is merged, not even series or fund figures that did arrive.
    if (cycle->failure) {
        // The view shows a fixed text; the log keeps what actually went wrong.
        qCWarning(lcQuotes).noquote() << "quote cycle failed:" << QString::fromStdString(*cycle->failure);
        setError(QString::fromUtf8(kQuoteErrorText));
    } else {
        // Before the merge: a day the quotes show closed keeps its figures.
        learnCalendar(*cycle);
        context().state.update([cycle](core::AppState latest) { return applyCycle(std::move(latest), cycle->started, cycle->result); });
        setError({});
    }
    // Cleared before the signals, so a slot that calls refresh() from them is not turned away.
    inFlight_ = false;
    emit refreshingChanged();
    emit cycleFinished();
}

void QuotePoll::learnCalendar(const Cycle& cycle) {
    auto learned = learnFromQuotes(core::learnedDays(), cycle.started, cycle.tradeTimes, cycle.result.startedAt);
    if (!learned) return;
    // Logged before the store below, which moves the list away.
    for (const auto& day : *learned)
        qCInfo(lcQuotes).noquote() << "calendar learned" << QString::fromStdString(day.market)
                                   << QString::fromStdString(day.date) << (day.open ? "open" : "closed") << day.signs;
    if (auto stored = core::storeLearnedDays(std::move(*learned)); !stored)
        qCWarning(lcQuotes).noquote() << "learned market days not saved:" << QString::fromStdString(stored.error());
}

void QuotePoll::setError(const QString& text) {
    // A run of failed cycles with the same text signals the change once.
    if (error_ == text) return;
    error_ = text;
    emit errorChanged();
}

}  // namespace drovix::pet
