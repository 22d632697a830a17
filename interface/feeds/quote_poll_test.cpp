/*
 * Tests the quote loop in two layers. The merge and request functions run directly on hand-made
 * states, quote tables and instants, mostly through applyAt(). QuotePoll then runs against a fake
 * host, whose calls wait until the test answers them, and a clock the test moves by hand, so a
 * test can look at the loop while a cycle is still in flight. The exchange rate fetch is also
 * driven on its own with a separate rate book.
 */
#include "feeds/quote_poll.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <memory>

#include "state/figure_age.h"
#include "state/state_actions.h"
#include "state/state_normalize.h"
#include "feeds/quote_merge.h"
#include "feeds/test_instants.h"
#include "viewkit/fake_host.h"

namespace drovix::pet {
namespace {

using testing::beijing;
using testing::newYorkWinter;

// The last argument is the user's own percent change, left empty unless a test needs that
// fallback.
core::Position holding(std::string id, std::string symbol, double value, std::optional<double> manual = {}) {
    return {std::move(id), "name", std::move(symbol), value, manual};
}

// The default series has two points, since a single point does not count as a series in the merge.
// No times are set here; tests that depend on the age of the figures fill them in.
core::MarketSnapshot snapshot(double price, double amount, double percent, std::vector<double> trend = {1, 2}) {
    core::MarketSnapshot s;
    s.currentPrice = price;
    s.changeAmount = amount;
    s.changePercent = percent;
    s.trend = std::move(trend);
    return s;
}

// Gives the braces a type, so a test can write its quote table inside a call.
market::QuoteMap quotes(std::initializer_list<std::pair<const std::string, market::Quote>> entries) { return entries; }
// A figure the host could not make a number of.
const double kMissing = std::nan("");

// Merges one cycle as if nobody had changed the state while it ran: the state at the start and the
// latest state are the same. Tests of edits made during a cycle go through QuotePoll instead.
core::AppState applyAt(core::AppState state, EpochMs now, const market::QuoteMap& table,
                       std::map<std::string, std::vector<double>> trends = {}, bool withTrends = false) {
    CycleResult result{now, table, withTrends, std::move(trends)};
    // The copy has to be taken before the state is moved into applyCycle.
    const core::AppState started = state;
    return applyCycle(std::move(state), started, result);
}

TEST(QuoteMerge, ClosedMarketsKeepStoredFiguresTradingMarketsTakeQuotes) {
    core::AppState state;
    state.positions = {holding("a", "SH600519", 100), holding("b", "SZ300750", 100)};
    // Only "a" has stored figures. The quote for "b" is therefore taken even on a Saturday, when
    // "a" keeps its own.
    state.markets["a"] = snapshot(1448, 3, 2.35);
    const market::QuoteMap served = quotes({{"SH600519", {1500, 10, 0.7}}, {"SZ300750", {270, 1, 0.5}}});

    // Saturday: the stored snapshot stays; a holding without one takes the quote.
    const auto saturday = applyAt(state, beijing(2026, 3, 7, 10, 0), served);
    EXPECT_EQ(saturday.markets.at("a").currentPrice, 1448);
    EXPECT_EQ(saturday.markets.at("a").changePercent, 2.35);
    // The session is brought up to date even where the price is kept.
    EXPECT_EQ(saturday.markets.at("a").session, "closed");
    EXPECT_EQ(saturday.markets.at("b").currentPrice, 270);
    EXPECT_EQ(saturday.markets.at("b").changePercent, 0.5);

    // Lunch break: the figures of 11:30 stay.
    const auto lunch = applyAt(state, beijing(2026, 3, 2, 12, 0), served);
    EXPECT_EQ(lunch.markets.at("a").currentPrice, 1448);
    EXPECT_EQ(lunch.markets.at("a").session, "lunchBreak");

    // Trading: the quote wins, and `updatedAt` is the cycle's start.
    const auto trading = applyAt(state, beijing(2026, 3, 2, 10, 0), served);
    EXPECT_EQ(trading.markets.at("a").currentPrice, 1500);
    EXPECT_EQ(trading.markets.at("a").changeAmount, 10);
    EXPECT_EQ(trading.markets.at("a").session, "regular");
    // Beijing is eight hours ahead of UTC, so 10:00 there is written as 02:00Z.
    EXPECT_EQ(trading.markets.at("a").updatedAt, "2026-03-02T02:00:00.000Z");
    EXPECT_EQ(trading.marketUpdatedAt, "2026-03-02T02:00:00.000Z");
}

// Which figures a holding keeps in each session of its market: trading
// sessions take the quote, lunch and closed keep the stored snapshot.
struct SessionMergeCase {
    const char* name;
    const char* symbol;
    EpochMs now;
    // The session expected in the snapshot after the merge.
    const char* session;
    // True expects the quote's 20, 2, 2 and false the stored 10, 1, 1, so every checked figure
    // shows which side won.
    bool quoteWins;
};

// Runs one holding per row through the merge, with the same stored snapshot and the same quote
// figures, so rows differ only in market and time. The half-day row shows that the calendar counts
// and not just the hour: 14:00 in Hong Kong on 24 December 2026 is already closed.
TEST(QuoteMerge, EverySessionGatesTheHoldingsFigures) {
    const SessionMergeCase cases[] = {
        {"us pre-market", "USAAPL", newYorkWinter(2026, 3, 2, 5, 0), "preMarket", true},
        {"us regular", "USAAPL", newYorkWinter(2026, 3, 2, 10, 0), "regular", true},
        {"us after-hours", "USAAPL", newYorkWinter(2026, 3, 2, 17, 0), "afterHours", true},
        {"us overnight", "USAAPL", newYorkWinter(2026, 3, 3, 2, 0), "overnight", true},
        {"us saturday", "USAAPL", newYorkWinter(2026, 3, 7, 10, 0), "closed", false},
        {"hk pre-market", "HK00700", beijing(2026, 3, 2, 9, 10), "preMarket", true},
        {"hk regular", "HK00700", beijing(2026, 3, 2, 10, 0), "regular", true},
        {"hk lunch", "HK00700", beijing(2026, 3, 2, 12, 30), "lunchBreak", false},
        {"hk after-hours", "HK00700", beijing(2026, 3, 2, 16, 30), "afterHours", true},
        {"hk closed night", "HK00700", beijing(2026, 3, 2, 20, 0), "closed", false},
        {"hk half day afternoon", "HK00700", beijing(2026, 12, 24, 14, 0), "closed", false},
        {"cn after-hours", "SH600519", beijing(2026, 3, 2, 15, 10), "afterHours", true},
    };
    for (const auto& c : cases) {
        // Each row starts from a new state, so no figures carry over from the row before.
        core::AppState state;
        state.positions = {holding("a", c.symbol, 100)};
        state.markets["a"] = snapshot(10, 1, 1);
        const auto merged = applyAt(state, c.now, quotes({{c.symbol, {20, 2, 2}}}));
        const auto& got = merged.markets.at("a");
        // The row's name is added to each check, since the line number alone would not tell which
        // row failed.
        EXPECT_EQ(got.session, c.session) << c.name;
        EXPECT_EQ(got.currentPrice, c.quoteWins ? 20 : 10) << c.name;
        EXPECT_EQ(got.changeAmount, c.quoteWins ? 2 : 1) << c.name;
        EXPECT_EQ(got.changePercent, c.quoteWins ? 2 : 1) << c.name;
    }
}

// Stored figures stand for a closed market's close only when they were
// taken after that close; older ones give way to a quote taken now.
struct StoredAgeCase {
    const char* name;
    std::string quotedAt;   // the stored snapshot's
    std::string session;    // the session it was merged in
    std::string updatedAt;  // when it was merged
    EpochMs now;
    // True expects the quote's 103, 3, 3, false the stored 102, 2, 2.
    bool quoteWins;
};

// Shows how the age of stored figures is judged once the market is shut. Figures from 11:00 are
// older than the 15:00 close and lose to a quote at 20:00, while figures from 15:20 stay. During
// the lunch break nothing has closed yet, so 11:29 stays as well.
TEST(QuoteMerge, QuotesTakenAfterTheCloseReplaceFiguresFromBeforeIt) {
    const auto iso = [](EpochMs at) { return isoText(at); };
    // When quotedAt is set it decides, even if updatedAt is later: the row merged at 20:00 still
    // holds figures from 11:00. Without quotedAt, updatedAt stands in if the merge fell in a
    // trading session. After a merge in a closed session it says nothing about when the figures
    // were taken, so the last row keeps what is stored.
    const StoredAgeCase cases[] = {
        {"quit at 11:00, started at 20:00", iso(beijing(2026, 12, 15, 11, 0)), "regular",
         iso(beijing(2026, 12, 15, 11, 0)), beijing(2026, 12, 15, 20, 0), true},
        {"stored by an older version at 11:00", "", "regular", iso(beijing(2026, 12, 15, 11, 0)),
         beijing(2026, 12, 15, 20, 0), true},
        {"kept at 20:00 from 11:00, restarted at 21:00", iso(beijing(2026, 12, 15, 11, 0)), "closed",
         iso(beijing(2026, 12, 15, 20, 0)), beijing(2026, 12, 15, 21, 0), true},
        {"taken after the close", iso(beijing(2026, 12, 15, 15, 20)), "afterHours",
         iso(beijing(2026, 12, 15, 15, 20)), beijing(2026, 12, 15, 20, 0), false},
        {"Friday's close on Saturday", iso(beijing(2026, 12, 18, 15, 5)), "afterHours",
         iso(beijing(2026, 12, 18, 15, 5)), beijing(2026, 12, 19, 10, 0), false},
        {"Friday morning on Saturday", iso(beijing(2026, 12, 18, 10, 0)), "regular",
         iso(beijing(2026, 12, 18, 10, 0)), beijing(2026, 12, 19, 10, 0), true},
        {"lunch break keeps the morning", iso(beijing(2026, 12, 15, 11, 29)), "regular",
         iso(beijing(2026, 12, 15, 11, 29)), beijing(2026, 12, 15, 12, 0), false},
        {"age unknown", "", "closed", iso(beijing(2026, 12, 15, 11, 0)), beijing(2026, 12, 15, 20, 0), false},
    };
    for (const auto& c : cases) {
        core::AppState state;
        state.positions = {holding("a", "SH600519", 100)};
        auto stored = snapshot(102, 2, 2);
        stored.quotedAt = c.quotedAt;
        stored.session = c.session;
        stored.updatedAt = c.updatedAt;
        state.markets["a"] = stored;
        const auto merged = applyAt(state, c.now, quotes({{"SH600519", {103, 3, 3}}})).markets.at("a");
        EXPECT_EQ(merged.currentPrice, c.quoteWins ? 103 : 102) << c.name;
        EXPECT_EQ(merged.changeAmount, c.quoteWins ? 3 : 2) << c.name;
        EXPECT_EQ(merged.changePercent, c.quoteWins ? 3 : 2) << c.name;
        // A quote that wins is dated with the cycle's start, which is what later cycles compare
        // with the close.
        if (c.quoteWins) EXPECT_EQ(merged.quotedAt, iso(c.now)) << c.name;

        // Without a quote the stored figures stay, and so does their age.
        const auto unanswered = applyAt(state, c.now, {}).markets.at("a");
        EXPECT_EQ(unanswered.changePercent, 2) << c.name;
        // Ages are compared through figuresTakenAt and not by the raw field, because some rows
        // have no quotedAt.
        const auto age = core::figuresTakenAt(stored);
        EXPECT_EQ(core::figuresTakenAt(unanswered), age) << c.name;
    }
}

// Indices have no session gate. The instants include a Saturday and a lunch break, at which a
// holding with stored figures would keep them; the indices take the served figures each time.
TEST(QuoteMerge, IndicesTakeQuotesInEverySession) {
    core::AppState state;
    state.indices = {{"sh000001", "上证指数", "SH000001", 3000, 1, 0.1}, {"usqqq", "QQQ", "USQQQ", 400, 1, 0.2},
                     {"hsi", "恒生指数", "HKHSI", 20000, 5, 0.3}};
    const market::QuoteMap served =
        quotes({{"SH000001", {3100, 12, 0.4}}, {"USQQQ", {410, 3, 0.7}}, {"HKHSI", {20500, 50, 0.25}}});
    for (const EpochMs now : {beijing(2026, 3, 7, 10, 0), beijing(2026, 3, 2, 12, 0), beijing(2026, 2, 16, 10, 0),
                              newYorkWinter(2026, 3, 3, 2, 0)}) {
        const auto merged = applyAt(state, now, served);
        // An ASSERT, because the lines below index into the list and must not run if it is
        // shorter.
        ASSERT_EQ(merged.indices.size(), 3u);
        EXPECT_EQ(merged.indices[0].price, 3100);
        EXPECT_EQ(merged.indices[0].changeAmount, 12);
        EXPECT_EQ(merged.indices[1].changePercent, 0.7);
        EXPECT_EQ(merged.indices[2].price, 20500);
    }
    // An index without a quote keeps its figures.
    const auto partial = applyAt(state, beijing(2026, 3, 2, 10, 0), quotes({{"USQQQ", {410, 3, 0.7}}}));
    EXPECT_EQ(partial.indices[0].price, 3000);
    EXPECT_EQ(partial.indices[2].changePercent, 0.3);
}

// Covers the order of fallbacks: the quote's figure, then the stored one, then the user's own
// change. Each figure falls back separately, so one quote can supply the price while the percent
// comes from the snapshot.
TEST(QuoteMerge, MissingFiguresFallBackOnlyWhenMissing) {
    core::AppState state;
    // "a" has both a user's change of 3.0 and a stored 2.35, so the check below also shows that
    // the stored one goes first.
    state.positions = {holding("a", "SH600519", 100, 3.0), holding("b", "USQQQ", 100, 1.5)};
    state.markets["a"] = snapshot(1448, 3, 2.35);
    const EpochMs trading = beijing(2026, 3, 2, 10, 0);

    // A quote without changePercent keeps the old one; a present 0 is used.
    const auto merged = applyAt(state, trading, quotes({{"SH600519", {1500, 0, kMissing}}}));
    EXPECT_EQ(merged.markets.at("a").changePercent, 2.35);
    // The stored amount is 3. Getting 0 shows that zero counts as a figure and not as a gap.
    EXPECT_EQ(merged.markets.at("a").changeAmount, 0);

    // No snapshot, no quote: the user's own change, no price.
    const auto us = applyAt(state, newYorkWinter(2026, 3, 2, 10, 0), {});
    EXPECT_FALSE(us.markets.at("b").currentPrice);
    EXPECT_EQ(us.markets.at("b").changePercent, 1.5);
    EXPECT_EQ(us.markets.at("b").changeAmount, 0);

    // Keys in lower case are found too.
    EXPECT_EQ(applyAt(state, trading, quotes({{"sh600519", {1600, 1, 1}}})).markets.at("a").currentPrice, 1600);
}

TEST(QuoteMerge, EditedSymbolTakesTheQuoteAtOnceEvenWhenClosed) {
    core::AppState state;
    state.positions = {holding("a", "SH600519", 100)};
    state.markets["a"] = snapshot(1448, 3, 2.35);
    state = core::updatePosition(state, "a", {{"symbol", "SZ000001"}});
    // The rest of the test depends on this. If the old snapshot survived the edit, the closed
    // market would keep 1448 under the new symbol.
    ASSERT_FALSE(state.markets.count("a"));
    const auto merged = applyAt(state, beijing(2026, 3, 7, 10, 0), quotes({{"SZ000001", {11, 0.1, 0.9}}}));
    EXPECT_EQ(merged.markets.at("a").currentPrice, 11);
    EXPECT_EQ(merged.markets.at("a").changePercent, 0.9);
}

// Follows one holding's series through four cycles: made up, kept, replaced by a real one, and
// kept again without being live. The market is closed throughout, which shows that series are not
// gated by the session as prices are.
TEST(QuoteMerge, MadeUpTrendUntilARealSeriesArrives) {
    const auto curve = madeUpTrend(-2);
    ASSERT_EQ(curve.size(), 26u);
    // At the first point the wobble is sin(0) = 0, which leaves -2 * 0.4 = -0.8.
    EXPECT_NEAR(curve.front(), -0.8, 1e-12);
    // The last point is -2 * (0.4 + 0.5814), about -1.963, plus a wobble of about 0.233, so
    // roughly -1.73.
    EXPECT_NEAR(curve[25], -2 * (0.4 + 25 / 43.0) + std::sin(25 * 1.31) * 0.24, 1e-12);
    EXPECT_NEAR(madeUpTrend(0)[1], std::sin(1.31) * 0.08, 1e-12);  // the wobble never vanishes

    core::AppState state;
    // With no snapshot and no quote the change comes from the user's -2, so the merge should draw
    // the same curve as the direct call above.
    state.positions = {holding("a", "SZ300750", 100, -2)};
    const EpochMs closed = beijing(2026, 3, 7, 10, 0);
    auto first = applyAt(state, closed, {}, {{"a", {}}}, true);
    EXPECT_EQ(first.markets.at("a").trend, curve);
    EXPECT_FALSE(first.markets.at("a").isLive);

    // Stored now: it stays even though the change moved.
    first.positions[0].manualChangePercent = 5;
    // The new user's change of 5 would give another curve, so an equal result means the stored
    // series was kept and not drawn again.
    const auto second = applyAt(first, closed, {}, {{"a", {7}}}, true);  // one point is no series
    EXPECT_EQ(second.markets.at("a").trend, curve);

    const auto live = applyAt(second, closed, {}, {{"a", {1, 2, 3}}}, true);
    EXPECT_EQ(live.markets.at("a").trend, (std::vector<double>{1, 2, 3}));
    EXPECT_TRUE(live.markets.at("a").isLive);
    // A cycle without trends keeps the series but is no longer live.
    const auto after = applyAt(live, closed, {});
    EXPECT_EQ(after.markets.at("a").trend, (std::vector<double>{1, 2, 3}));
    EXPECT_FALSE(after.markets.at("a").isLive);
}

// A watched symbol goes through the same request and merge as a holding. Its figures land in
// markets under its own id, while the positions and the watchlist stay as they were.
TEST(QuoteMerge, WatchedSymbolsAreAskedForAndTakeTheirQuotes) {
    core::AppState state;
    state.positions = {holding("a", "SH600519", 100)};
    state.watchlist = {holding("w", "HK09988", 0), holding("f", "OF161725", 0)};
    const auto request = quoteRequestOf(state, beijing(2026, 3, 2, 10, 0));
    const auto& symbols = request.symbols;
    EXPECT_NE(std::find(symbols.begin(), symbols.end(), "HK09988"), symbols.end());
    EXPECT_EQ(std::find(symbols.begin(), symbols.end(), "OF161725"), symbols.end()) << "funds have their own call";

    const auto after = applyAt(state, beijing(2026, 3, 2, 10, 0),
                               quotes({{"SH600519", {1500, 10, 0.7}}, {"HK09988", {86.4, 1.5, 1.77}}}));
    ASSERT_TRUE(after.markets.contains("w"));
    EXPECT_EQ(after.markets.at("w").currentPrice, 86.4);
    EXPECT_EQ(after.markets.at("w").session, "regular");
    EXPECT_EQ(after.positions, state.positions);
    EXPECT_EQ(after.watchlist, state.watchlist);
}

TEST(QuoteRequest, SymbolListsFollowTheUsSession) {
    core::AppState state;
    state.indices = {{"sh000001", "上证指数", "SH000001"}, {"usqqq", "QQQ", "USQQQ"}};
    // USQQQ is both an index and a holding, and "b" has no symbol, to test duplicates and blanks.
    state.positions = {holding("a", "USQQQ", 1), holding("b", "", 1), holding("c", "HK00700", 1),
                       holding("d", "USAAPL", 1)};

    using Symbols = std::vector<std::string>;
    const auto overnight = quoteRequestOf(state, newYorkWinter(2026, 3, 2, 2, 0));  // Monday 02:00
    // Indices come first, then holdings. USQQQ appears once and the blank symbol is left out, so
    // five entries become four.
    EXPECT_EQ(overnight.symbols, (Symbols{"SH000001", "USQQQ", "HK00700", "USAAPL"}));
    EXPECT_EQ(overnight.overnightSymbols, (Symbols{"USQQQ", "USAAPL"}));
    EXPECT_EQ(overnight.activeUsSymbols, (Symbols{"USQQQ", "USAAPL"}));
    const auto trend = trendRequestOf("USAAPL", newYorkWinter(2026, 3, 2, 2, 0));
    // 02:00 in New York in winter is 07:00Z. The window ends at that instant and starts twelve
    // hours earlier, at 19:00Z the day before.
    EXPECT_EQ(trend.overnightStart, "2026-03-01T19:00:00.000Z");
    EXPECT_EQ(trend.overnightEnd, "2026-03-02T07:00:00.000Z");
    EXPECT_FALSE(trendRequestOf("HK00700", newYorkWinter(2026, 3, 2, 2, 0)).overnightStart);

    const auto regular = quoteRequestOf(state, newYorkWinter(2026, 3, 2, 10, 0));
    // In regular hours the US symbols are still active but no longer overnight, so the two lists
    // differ here.
    EXPECT_TRUE(regular.overnightSymbols.empty());
    EXPECT_EQ(regular.activeUsSymbols, (Symbols{"USQQQ", "USAAPL"}));
    EXPECT_FALSE(trendRequestOf("USAAPL", newYorkWinter(2026, 3, 2, 10, 0)).overnightEnd);

    const auto saturday = quoteRequestOf(state, newYorkWinter(2026, 3, 7, 12, 0));
    EXPECT_TRUE(saturday.overnightSymbols.empty());
    EXPECT_TRUE(saturday.activeUsSymbols.empty());
    // On a Saturday only the US session lists are empty; the four symbols themselves are still
    // asked for.
    EXPECT_EQ(saturday.symbols.size(), 4u);
}

// The host of the poll's tests: quotes answered with one value, trends with
// another, rates and funds with nothing.
struct QuoteHost : panels::test_support::FakeHost {
    // Answers every waiting call, choosing the reply by command so that each gets the result type
    // it expects. By default a series comes back empty, so tests that care only about quotes need
    // to pass one argument.
    void answerAll(Result<market::QuoteMap> quoteAnswer,
                   Result<std::vector<double>> trendAnswer = std::vector<double>{}) {
        answerEach([&](const Call& call) {
            if (call.command == "fetch_quotes")
                call.reply(quoteAnswer);
            else if (call.command == "fetch_minute_trend")
                call.reply(trendAnswer);
            else if (call.command == "fetch_fx_rates")
                call.reply(Result<market::FxRateQuotes>(market::FxRateQuotes{}));
            else
                call.reply(Result<market::FundQuoteMap>(market::FundQuoteMap{}));
        });
    }
};

// Gives each test a state, a hydration flag, a clock and a host, and builds polls that read them
// through callbacks. A test can therefore change the state or the flag after the poll exists and
// the poll sees it. The polls are locals of the tests, so they are gone before the members they
// refer to.
class QuotePollTest : public ::testing::Test {
protected:
    QuotePollTest() {
        state.positions = {holding("a", "SH600519", 100)};
        state.indices = core::defaultWatchIndices();
    }
    std::unique_ptr<QuotePoll> makePoll() {
        return std::make_unique<QuotePoll>(LoopContext{
            StateAccess{[this]() -> const core::AppState& { return state; }, [this] { return hydrated; },
                        [this](auto step) { state = step(state); }},
            host.hostCalls(), &time, nullptr});
    }

    core::AppState state;
    bool hydrated = true;
    // A Monday at 10:00 in Beijing, when the held SH600519 trades: quotes win the merge and the
    // beat is three seconds.
    core::ManualTimeline time{beijing(2026, 3, 2, 10, 0)};
    QuoteHost host;
};

// Counts calls to show that a running cycle blocks both ticks and refreshes, and that the tick
// counter alone decides which ticks ask for series. count() covers calls still waiting for an
// answer, so it starts from zero again after each answerAll().
TEST_F(QuotePollTest, OneCycleInFlightAndTrendsEveryTenthTick) {
    auto poll = makePoll();
    poll->start();
    EXPECT_TRUE(poll->isRefreshing());
    EXPECT_EQ(host.count("fetch_minute_trend"), 1);  // the first cycle has trends
    EXPECT_EQ(host.count("fetch_quotes"), 1);

    poll->tick();  // a slow cycle: the tick is dropped, the counter moves on
    poll->refresh();
    EXPECT_EQ(host.count("fetch_quotes"), 1);
    EXPECT_EQ(poll->tickCount(), 1);
    host.answerAll(quotes({{"SH600519", {1500, 5, 0.3}}}));
    EXPECT_FALSE(poll->isRefreshing());
    EXPECT_EQ(state.markets.at("a").currentPrice, 1500);

    int trendCycles = 0;
    // The dropped tick above was number 1, so the loop runs ticks 2 to 20. Each must be answered,
    // or the next would be dropped.
    for (int i = 2; i <= 20; ++i) {
        poll->tick();
        trendCycles += host.count("fetch_minute_trend");
        host.answerAll(market::QuoteMap{});
    }
    EXPECT_EQ(trendCycles, 2);  // ticks 10 and 20
    // A refresh asks for series by default, wherever the tick counter stands.
    poll->refresh();
    EXPECT_EQ(host.count("fetch_minute_trend"), 1);
    host.answerAll(market::QuoteMap{});

    // The beat itself: one cycle every 3 seconds of the poll's clock.
    const int before = poll->tickCount();
    // Nothing answers the first of these two cycles, so the second tick starts none, yet it is
    // counted.
    time.advance(kQuotePollIntervalMs * 2);
    EXPECT_EQ(poll->tickCount(), before + 2);
    poll->stop();
    time.advance(kQuotePollIntervalMs * 2);
    EXPECT_EQ(poll->tickCount(), before + 2);
}

// Checks the length of the wait at both ends: a full minute when the next session is days away,
// and a shorter one that ends exactly at the open.
TEST_F(QuotePollTest, AsksOnceAMinuteWhileEveryHeldMarketIsShutAndWakesAtTheOpen) {
    // Friday 2027-02-05, the first day of the spring festival break.
    time.set(beijing(2027, 2, 5, 10, 0));
    auto poll = makePoll();
    poll->start();
    host.answerAll(market::QuoteMap{});
    time.advance(kQuotePollIntervalMs);
    EXPECT_EQ(poll->tickCount(), 0);
    // 57 seconds more make up the full 60, and only then does the first tick come.
    time.advance(kRestingPollIntervalMs - kQuotePollIntervalMs);
    EXPECT_EQ(poll->tickCount(), 1);
    // Both polls share the clock and the host, so the first must be stopped before the second
    // one's beats are counted.
    poll->stop();

    // Half a minute before the auction of Monday 15 February the next beat
    // comes at 09:15, and from then on every 3 seconds.
    time.set(beijing(2027, 2, 15, 9, 14) + 30'000);
    auto morning = makePoll();
    morning->start();
    host.answerAll(market::QuoteMap{});
    // From 09:14:30 the open is 30,000 ms away, which lies between the two limits and is used as
    // it is: nothing after 29 seconds, a tick after 30.
    time.advance(29'000);
    EXPECT_EQ(morning->tickCount(), 0);
    time.advance(1'000);
    EXPECT_EQ(morning->tickCount(), 1);
    host.answerAll(market::QuoteMap{});
    // From the open on, the beat set at 09:15 is the short one again.
    time.advance(kQuotePollIntervalMs);
    EXPECT_EQ(morning->tickCount(), 2);
}

TEST_F(QuotePollTest, FailureShowsTheErrorAndKeepsFiguresUntilTheNextSuccess) {
    state.markets["a"] = snapshot(1448, 3, 2.35);
    // The whole state is compared later, so a changed timestamp or session would fail the test as
    // well as a changed price.
    const core::AppState before = state;
    auto poll = makePoll();
    poll->refresh(false);
    host.answerAll(Error{"行情服务返回 HTTP 502 Bad Gateway"});
    EXPECT_EQ(poll->error().toStdString(), kQuoteErrorText);
    EXPECT_EQ(state, before);

    poll->refresh(true);
    // The series arrives intact but the quotes fail, and the state must still be untouched: a
    // cycle is merged whole or not at all.
    host.answerAll(Error{"行情服务返回 HTTP 502 Bad Gateway"}, std::vector<double>{1, 2, 3});
    EXPECT_EQ(state, before);

    poll->refresh(true);
    host.answerAll(market::QuoteMap{}, Error{"分时服务返回 HTTP 500"});  // a failed trend only loses that series
    // A successful cycle also clears the error left by the two failures before it.
    EXPECT_TRUE(poll->error().isEmpty());
    EXPECT_EQ(state.markets.at("a").trend, (std::vector<double>{1, 2}));

    // Points that are no numbers are dropped, the rest of the series stands.
    poll->refresh(true);
    host.answerAll(market::QuoteMap{}, std::vector<double>{1, kMissing, 3, std::numeric_limits<double>::infinity()});
    // Two of the four points are finite, just enough to count as a series; a single one would have
    // left the old series in place.
    EXPECT_EQ(state.markets.at("a").trend, (std::vector<double>{1, 3}));
}

// Until hydration the state holds sample positions. A cycle run on them could write their figures
// over the stored record, so start() and tick() must send nothing at all, not even the request for
// exchange rates.
TEST_F(QuotePollTest, CyclesWaitForHydrationSoSampleHoldingsNeverWin) {
    hydrated = false;
    state = core::sampleState();
    auto poll = makePoll();
    poll->start();
    poll->tick();
    EXPECT_TRUE(host.calls.empty());

    // The stored record arrives; the held-back cycle runs on it, with trends.
    state.positions = {holding("stored", "SZ000001", 10)};
    state.markets = {{"stored", snapshot(11, 0.2, 1.8)}};
    hydrated = true;
    poll->onHydrated();
    // start() asked for series and the tick after it did not; the held-back cycle still has them.
    EXPECT_EQ(host.count("fetch_minute_trend"), 1);
    // The quote request is the last call a cycle sends, and holdings follow the indices in its
    // list, so the last symbol of the last call is the stored holding.
    EXPECT_EQ(host.calls.back().requestOf<market::QuoteRequest>().symbols.back(), "SZ000001");
    host.answerAll(quotes({{"SZ000001", {12, 1, 9}}}));
    EXPECT_EQ(state.markets.at("stored").currentPrice, 12);
    // One entry means that no sample position got a snapshot.
    EXPECT_EQ(state.markets.size(), 1u);
}

TEST_F(QuotePollTest, ChangesMadeWhileACycleRunsSurvive) {
    auto poll = makePoll();
    // The request leaves with SH600519. Everything below changes the state before the answer comes
    // back.
    poll->refresh(false);
    // Meanwhile: the symbol is edited, a holding and an index are added.
    state = core::updatePosition(state, "a", {{"symbol", "SZ000001"}});
    state.positions.push_back(holding("new", "HK00700", 5));
    state = core::toggleWatchIndex(state, "HKHSI", "恒生指数");
    host.answerAll(quotes({{"SH600519", {1500, 5, 0.3}}, {"SH000001", {3300, 10, 0.31}}}));
    // The answer carries a quote for SH600519, but "a" now means SZ000001 and must not take it.
    EXPECT_FALSE(state.markets.count("a"));    // the old symbol's figures are not put back
    EXPECT_FALSE(state.markets.count("new"));  // first snapshot comes with the next cycle
    EXPECT_EQ(state.indices.back().symbol, "HKHSI");
    // An index present both at the start and now takes its quote, even though the list has changed
    // around it.
    EXPECT_EQ(state.indices.front().price, 3300);

    poll->refresh(false);
    host.answerAll(quotes({{"SZ000001", {11, 0.1, 0.9}}}));
    EXPECT_EQ(state.markets.at("a").currentPrice, 11);
    // No quote came for HK00700; the holding gets a snapshot all the same, because it was there
    // when this cycle started.
    EXPECT_TRUE(state.markets.count("new"));
}

// The context has no host calls, while the state counts as hydrated. The missing quote call is
// thus the only thing that stops the cycle, and it does so before the refreshing flag is set.
TEST_F(QuotePollTest, OutsideTheHostNothingHappens) {
    QuotePoll poll({[this]() -> const core::AppState& { return state; }, [] { return true; },
                    [this](auto step) { state = step(state); }},
                   nullptr);
    const core::AppState before = state;
    poll.start();
    poll.tick();
    EXPECT_FALSE(poll.isRefreshing());
    EXPECT_EQ(state, before);
    poll.stop();
}

TEST_F(QuotePollTest, ExchangeRatesAtMostOnceAMinuteAndOnlyGoodOnesCount) {
    // A separate book lets the test see exactly what this fetch has stored.
    core::FxRateBook book;
    FxRateFetch fetch(book);
    const auto rates = host.hostCalls().fxRates;
    const auto rate = [](double value, const char* time) { return market::FxRate{value, time, std::nullopt, std::nullopt}; };
    const EpochMs start = time.now();
    fetch.maybeFetch(rates, start);
    fetch.maybeFetch(rates, start + 1000);  // one in flight is enough
    EXPECT_EQ(host.count("fetch_fx_rates"), 1);
    host.answerWith<market::FxRateQuotes>(Error{"汇率服务返回 HTTP 502 Bad Gateway"});
    // A failed answer leaves the book as it was, here still empty.
    EXPECT_EQ(book.rates(), core::FxRates{});

    // The minute runs from the last attempt, even a failed one: one millisecond short of it
    // nothing is sent, and at the full interval the next request goes out.
    fetch.maybeFetch(rates, start + kFxRefreshMs - 1);
    EXPECT_EQ(host.count("fetch_fx_rates"), 0);
    fetch.maybeFetch(rates, start + kFxRefreshMs);
    ASSERT_EQ(host.count("fetch_fx_rates"), 1);
    host.answerWith<market::FxRateQuotes>(
        market::FxRateQuotes{rate(7.117, "2026-12-15 15:58:03"), rate(0.91449, "2026-12-15 15:58:01")});
    EXPECT_EQ(book.rates(), (core::FxRates{7.117, 0.91449, "2026-12-15 15:58:03"}));

    // A later answer without a usable HK rate keeps the HK rate known before.
    fetch.maybeFetch(rates, start + 2 * kFxRefreshMs);
    // The second rate is negative and is refused by itself, while the first is taken.
    host.answerWith<market::FxRateQuotes>(market::FxRateQuotes{rate(7.2, "2026-12-15 16:00:00"), rate(-1, "")});
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(book.rates(), (core::FxRates{7.2, 0.91449, "2026-12-15 16:00:00"}));
    // Rates are printed with four decimals: 7.2 becomes 7.2000 and 0.91449 is rounded to 0.9145.
    EXPECT_EQ(core::fxRatesLine(book.rates(), true), "汇率 美元 7.2000 · 港币 0.9145（2026-12-15 16:00:00）");
    EXPECT_EQ(core::fxRatesLine(book.rates(), false), "未折算汇率");
}

// Rates come with an ordinary cycle, with or without series. The clock does not move between the
// two refreshes, so the second finds the last request too recent.
TEST_F(QuotePollTest, TheQuoteCycleAsksForRates) {
    auto poll = makePoll();
    poll->refresh(false);
    EXPECT_EQ(host.count("fetch_fx_rates"), 1);
    host.answerAll(market::QuoteMap{});
    poll->refresh(false);
    EXPECT_EQ(host.count("fetch_fx_rates"), 0);  // not yet a minute later
    host.answerAll(market::QuoteMap{});
}

// Follows a fund beside a stock through one cycle. The fund must be missing from the quote and
// minute series calls and appear only in its own call, and the cycle must wait for that answer
// too.
TEST_F(QuotePollTest, FundsAreAskedOnTheirOwnAndHaveNoMinuteSeries) {
    state.positions.push_back(holding("f", "OF161725", 100));
    auto poll = makePoll();
    poll->refresh(true);
    EXPECT_EQ(host.count("fetch_minute_trend"), 1);  // the stock's only
    ASSERT_EQ(host.count("fetch_fund_estimates"), 1);
    // Answers by hand instead of with answerAll(), because the contents of the requests are
    // checked and the fund needs real figures.
    host.answerEach([](const auto& call) {
        if (call.command == "fetch_quotes") {
            const auto& symbols = call.template requestOf<market::QuoteRequest>().symbols;
            EXPECT_EQ(std::count(symbols.begin(), symbols.end(), "OF161725"), 0);
            call.reply(Result<market::QuoteMap>(market::QuoteMap{}));
        } else if (call.command == "fetch_fund_estimates") {
            // With the day the figures belong to and its close, from the
            // program's own calendar.
            const auto& request = call.template requestOf<market::FundEstimateRequest>();
            EXPECT_EQ(request.symbols, std::vector<std::string>{"OF161725"});
            // The fund has no snapshot yet, so the first cycle asks for its published value as
            // well as the estimate.
            EXPECT_EQ(request.netValueSymbols, std::vector<std::string>{"OF161725"});
            EXPECT_EQ(request.tradingDay, "2026-03-02");
            // Counted in minutes from midnight: 15:00 is 900.
            EXPECT_EQ(request.tradingDayClose, 15 * 60);
            market::FundQuote fund;
            fund.name = "白酒";
            // The figures fit together: 0.8201 is 0.0078 above the published 0.8123, which is 0.96
            // percent.
            fund.estimate = market::FundEstimate{0.8201, 0.96, 0.0078, "2026-03-02 09:59", market::kEstimateSourcePlatform};
            fund.netValue = market::FundNetValue{0.8123, "2026-02-27", -0.5};
            call.reply(Result<market::FundQuoteMap>(market::FundQuoteMap{{"OF161725", fund}}));
        } else if (call.command == "fetch_fx_rates") {
            call.reply(Result<market::FxRateQuotes>(market::FxRateQuotes{}));
        } else {
            call.reply(Result<std::vector<double>>(std::vector<double>{}));
        }
    });
    EXPECT_FALSE(poll->isRefreshing());
    // The estimate for the current day is shown and not the published value, which belongs to the
    // Friday before.
    EXPECT_EQ(state.markets.at("f").currentPrice, 0.8201);
    EXPECT_EQ(state.markets.at("f").fundFigure, core::kFundFigureEstimate);

    // Three seconds later the estimate is not asked again, nor the published value while trading.
    time.advance(kQuotePollIntervalMs);
    poll->refresh(false);
    EXPECT_EQ(host.count("fetch_fund_estimates"), 0);
    host.answerAll(market::QuoteMap{});
    // With no fund call in this cycle the estimate from the last one stays in place.
    EXPECT_EQ(state.markets.at("f").currentPrice, 0.8201);
}

}  // namespace
}  // namespace drovix::pet
