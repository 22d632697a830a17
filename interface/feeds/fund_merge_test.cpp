/*
 * Pins down which figures an off-exchange fund shows, given a service answer, the snapshot already
 * stored and an instant in Beijing time. The tests go from the trading-day calendar to the choice
 * of one figure, then to choices that build on an earlier snapshot, to the timing of requests, and
 * last to whole quote cycles and the filter over raw answers. Small builders make the answers and
 * snapshots, so a case spells out little beyond the values it is about. Fixed instants replace the
 * clock, and outcomes are carried by hand from step to step, so later statements in a test often
 * depend on earlier ones.
 */
#include "feeds/fund_merge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "feeds/quote_merge.h"
#include "feeds/quote_poll.h"
#include "feeds/test_instants.h"

namespace drovix::pet {
namespace {

using testing::beijing;

market::FundEstimate estimate(const char* time, double value = 1.02, double percent = 2.0) {
    return {value, percent, value - value / (1 + percent / 100), time, market::kEstimateSourcePlatform};
}
// An empty percent stands for a value published without its day change, which by itself is not
// enough to replace the day's estimate.
market::FundNetValue netValue(const char* date, double value = 1.01, std::optional<double> percent = 1.0) {
    return {value, date, percent};
}
// The name stays empty, and either half may be missing, as for a bond fund that has no estimate.
market::FundQuote answer(std::optional<market::FundEstimate> e, std::optional<market::FundNetValue> n) {
    return {"", std::move(e), std::move(n)};
}

// Builds what an earlier cycle would have left in the state. The time is a plain date for a
// published figure and a date with minutes for an estimate. The note on who made the estimate
// stays empty; a test that needs it sets it afterwards.
core::MarketSnapshot stored(const char* figure, const char* time, double price, double percent,
                            std::vector<double> trend = {1, 1}) {
    core::MarketSnapshot s;
    s.currentPrice = price;
    s.changeAmount = price - price / (1 + percent / 100);
    s.changePercent = percent;
    s.trend = std::move(trend);
    s.fundFigure = figure;
    s.fundFigureTime = time;
    return s;
}

// Before the open, the day in force is still the previous trading day, and that day is closed.
// Both limits belong to the later state: 9:29 on Tuesday gives Monday, closed, 9:30 gives Tuesday,
// open, and 15:00 sharp is already closed.
TEST(FundTradingDayTest, FollowsTheMainlandCalendar) {
    const struct {
        core::EpochMs now;
        const char* day;
        bool closed;
    } cases[] = {
        {beijing(2026, 12, 15, 9, 29), "2026-12-14", true},    // Tuesday before the open
        {beijing(2026, 12, 15, 9, 30), "2026-12-15", false},
        {beijing(2026, 12, 15, 12, 0), "2026-12-15", false},   // lunch break is still the day
        {beijing(2026, 12, 15, 15, 0), "2026-12-15", true},
        {beijing(2026, 12, 14, 8, 0), "2026-12-11", true},     // Monday morning: Friday
        {beijing(2026, 12, 19, 11, 0), "2026-12-18", true},    // Saturday
        {beijing(2026, 10, 5, 12, 0), "2026-09-30", true},     // National Day week
        {beijing(2026, 10, 8, 10, 0), "2026-10-08", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day);
        EXPECT_EQ(fundTradingDay(c.now), c.day);
        EXPECT_EQ(fundDayClosed(c.now), c.closed);
    }
}

// Which figure a fund shows, over the trading day and the days around it,
// from one answer and no stored snapshot.
TEST(FundFiguresTest, EstimateOrPublishedAroundTheClose) {
    // The rows differ in whether the estimate and the published value carry the date of the day in
    // force. At 09:31 on the 16th neither does, so the 1.03 of the 15th shows with a move of 0 and
    // not with its own -0.4.
    const struct {
        const char* what;
        core::EpochMs now;
        market::FundQuote answer;
        const char* figure;
        double price;
        // The move in percent, held against changePercent; it is 0 where the figure says nothing
        // about the day in force.
        double change;
        const char* time;
    } cases[] = {
        {"morning: the estimate", beijing(2026, 12, 15, 10, 0),
         answer(estimate("2026-12-15 09:59"), netValue("2026-12-14")), core::kFundFigureEstimate, 1.02, 2.0,
         "2026-12-15 09:59"},
        {"after the close, nothing published: still the estimate, awaited", beijing(2026, 12, 15, 15, 30),
         answer(estimate("2026-12-15 15:00"), netValue("2026-12-14")), core::kFundFigurePending, 1.02, 2.0,
         "2026-12-15 15:00"},
        {"evening: the published value replaces it", beijing(2026, 12, 15, 20, 0),
         answer(estimate("2026-12-15 15:00"), netValue("2026-12-15", 1.03, 2.5)), core::kFundFigurePublished, 1.03,
         2.5, "2026-12-15"},
        {"published without its change counts only once the history tells it", beijing(2026, 12, 15, 20, 0),
         answer(estimate("2026-12-15 15:00"), netValue("2026-12-15", 1.03, std::nullopt)), core::kFundFigurePending,
         1.02, 2.0, "2026-12-15 15:00"},
        {"a QDII fund next morning: yesterday still awaited", beijing(2026, 12, 16, 8, 0),
         answer(estimate("2026-12-15 15:00"), netValue("2026-12-14")), core::kFundFigurePending, 1.02, 2.0,
         "2026-12-15 15:00"},
        {"next morning, published overnight", beijing(2026, 12, 16, 8, 0),
         answer(estimate("2026-12-15 15:00"), netValue("2026-12-15", 1.03, -0.4)), core::kFundFigurePublished, 1.03,
         -0.4, "2026-12-15"},
        {"just after the open, the estimate still of yesterday: no move yet", beijing(2026, 12, 16, 9, 31),
         answer(estimate("2026-12-15 15:00"), netValue("2026-12-15", 1.03, -0.4)), core::kFundFigurePrevious, 1.03,
         0, "2026-12-15"},
        {"Saturday: Friday's value", beijing(2026, 12, 19, 11, 0),
         answer(estimate("2026-12-18 15:00"), netValue("2026-12-18", 1.05, 0.3)), core::kFundFigurePublished, 1.05,
         0.3, "2026-12-18"},
        {"holiday week: the last day before it", beijing(2026, 10, 5, 12, 0),
         answer(estimate("2026-09-30 15:00"), netValue("2026-09-30", 1.05, 0.3)), core::kFundFigurePublished, 1.05,
         0.3, "2026-09-30"},
        {"no estimate (a bond fund) during the day: last value, no move", beijing(2026, 12, 15, 10, 0),
         answer(std::nullopt, netValue("2026-12-14")), core::kFundFigurePrevious, 1.01, 0, "2026-12-14"},
        {"no estimate after the close: awaited", beijing(2026, 12, 15, 16, 0),
         answer(std::nullopt, netValue("2026-12-14")), core::kFundFigurePending, 1.01, 0, "2026-12-14"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto figures = chooseFundFigures(&c.answer, nullptr, c.now);
        // A failed ASSERT leaves the whole test, so the rows after it do not run; without it the
        // lines below would dereference an empty optional.
        ASSERT_TRUE(figures);
        EXPECT_EQ(figures->figure, c.figure);
        EXPECT_DOUBLE_EQ(figures->price, c.price);
        EXPECT_NEAR(figures->changePercent, c.change, 1e-12);
        EXPECT_EQ(figures->time, c.time);
        // Even a first sighting, with no stored trend to extend, has to give two points.
        EXPECT_GE(figures->trend.size(), 2u);
    }
    // With neither an answer nor a snapshot the result is empty, not a figure of zero.
    EXPECT_FALSE(chooseFundFigures(nullptr, nullptr, beijing(2026, 12, 15, 10, 0)));
}

TEST(FundFiguresTest, StoredFiguresAcrossCycles) {
    const core::EpochMs morning = beijing(2026, 12, 15, 10, 0);
    // The day's published value is not undone by a later estimate.
    const auto published = stored(core::kFundFigurePublished, "2026-12-15", 1.03, 2.5);
    const market::FundQuote late = answer(estimate("2026-12-15 15:00"), std::nullopt);
    // The empty result means no new figures: the 1.03 published for this day outranks the 1.02
    // that arrives at 21:00 without a published value.
    EXPECT_FALSE(chooseFundFigures(&late, &published, beijing(2026, 12, 15, 21, 0)));

    // Yesterday's published change is not today's: the next morning with no
    // answer keeps the value and drops the move.
    const auto yesterday = stored(core::kFundFigurePublished, "2026-12-14", 1.01, 1.2);
    const auto carried = chooseFundFigures(nullptr, &yesterday, morning);
    ASSERT_TRUE(carried);
    EXPECT_EQ(carried->figure, core::kFundFigurePrevious);
    EXPECT_DOUBLE_EQ(carried->price, 1.01);
    EXPECT_EQ(carried->changePercent, 0);

    // The sparkline gathers each new estimate once, starting from the value it is based on.
    const market::FundQuote first = answer(estimate("2026-12-15 10:00", 1.02, 2.0), std::nullopt);
    // An estimate of 1.02 at 2 % rests on 1.02 / 1.02 = 1.0, so the trend starts there and not at
    // the stored price of 1.01. Two points, not three, also show that yesterday's stored trend was
    // not extended.
    const auto one = chooseFundFigures(&first, &yesterday, morning);
    ASSERT_TRUE(one);
    ASSERT_EQ(one->trend.size(), 2u);
    EXPECT_NEAR(one->trend[0], 1.0, 1e-12);
    auto afterOne = stored(one->figure.c_str(), one->time.c_str(), one->price, one->changePercent, one->trend);
    // Three seconds later the service repeats the 10:00 estimate; with its time unchanged it adds
    // no third point.
    EXPECT_EQ(chooseFundFigures(&first, &afterOne, morning + 3000)->trend.size(), 2u);
    const market::FundQuote second = answer(estimate("2026-12-15 10:01", 1.03, 3.0), std::nullopt);
    // A later estimate time appends one point, so {1.0, 1.02} becomes {1.0, 1.02, 1.03}. The
    // vectors are compared exactly, starting value included.
    EXPECT_EQ(chooseFundFigures(&second, &afterOne, morning + 60000)->trend,
              (std::vector<double>{one->trend[0], 1.02, 1.03}));

    // A fund still awaiting yesterday's value the next morning: the estimate is
    // never passed off as a published value. The older published value stands
    // in when one is known; else the estimate stays labelled as one, with no
    // move for the new day.
    const auto stale = stored(core::kFundFigurePending, "2026-12-14 15:00", 1.02, 2.0);
    // The published value is a day older than the estimate, yet it is preferred to the 1.02. Its
    // own move of 0.5 % belongs to an earlier day, so 0 is expected.
    const market::FundQuote olderValue = answer(estimate("2026-12-14 15:00"), netValue("2026-12-13", 1.0, 0.5));
    const auto fallback = chooseFundFigures(&olderValue, &stale, morning);
    ASSERT_TRUE(fallback);
    EXPECT_EQ(fallback->figure, core::kFundFigurePrevious);
    EXPECT_DOUBLE_EQ(fallback->price, 1.0);
    EXPECT_EQ(fallback->time, "2026-12-13");
    EXPECT_EQ(fallback->changePercent, 0);
    const market::FundQuote onlyYesterday = answer(estimate("2026-12-14 15:00"), std::nullopt);
    // The cast gives both list elements one type; a bare nullptr beside a pointer would leave the
    // loop's list with no type to deduce. No answer at all and an answer that repeats yesterday's
    // estimate must lead to the same figures.
    for (const market::FundQuote* silent : {static_cast<const market::FundQuote*>(nullptr), &onlyYesterday}) {
        const auto kept = chooseFundFigures(silent, &stale, morning);
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->figure, core::kFundFigurePending);
        EXPECT_EQ(kept->time, "2026-12-14 15:00");
        EXPECT_DOUBLE_EQ(kept->price, 1.02);
        EXPECT_EQ(kept->changePercent, 0);
        // The amount has to go together with the percent: the stored 0.02 beside a move of 0 %
        // would contradict it.
        EXPECT_EQ(kept->changeAmount, 0);
    }

    // The close passes while the service is silent: the estimate becomes awaited.
    const auto pending = chooseFundFigures(nullptr, &afterOne, beijing(2026, 12, 15, 15, 5));
    ASSERT_TRUE(pending);
    EXPECT_EQ(pending->figure, core::kFundFigurePending);
    EXPECT_DOUBLE_EQ(pending->price, 1.02);
}

// Each due() call also remembers what it handed out, so the calls on one schedule must run in this
// order. The result holds two lists: the funds to ask for an estimate, then the funds to ask for a
// published value.
TEST(FundScheduleTest, OneRequestPerFundEveryTenMinutesOutsideTradingHours) {
    using Asked = FundRequests;
    const auto estimating = stored(core::kFundFigureEstimate, "2026-12-15 10:00", 1.02, 2);
    const auto awaited = stored(core::kFundFigurePending, "2026-12-15 15:00", 1.02, 2);
    const auto done = stored(core::kFundFigurePublished, "2026-12-15", 1.03, 2.5);
    const std::vector<std::string> funds = {"OF000001", "OF000002"};
    const std::vector<std::string> first = {"OF000001"};
    const std::vector<std::string> second = {"OF000002"};

    // Trading hours: every estimate each 30 seconds; a published value only
    // for a fund that shows nothing.
    FundSchedule schedule;
    const core::EpochMs day = beijing(2026, 12, 15, 10, 0);
    const std::map<std::string, const core::MarketSnapshot*> dayStored = {{"OF000001", &estimating},
                                                                         {"OF000002", nullptr}};
    EXPECT_EQ(schedule.due(funds, dayStored, day), (Asked{funds, second}));
    // One millisecond short of the interval asks nothing, and the full interval asks again, so the
    // limit itself counts as due.
    EXPECT_EQ(schedule.due(funds, dayStored, day + kFundEstimateTradingEveryMs - 1), Asked{});
    // OF000002 still shows nothing, but one estimate interval is too short for its published value
    // to be asked again.
    EXPECT_EQ(schedule.due(funds, dayStored, day + kFundEstimateTradingEveryMs), (Asked{funds, {}}));

    // After the close: the day's last estimate once, then the published
    // value, each ten minutes apart; nothing for a fund whose value is out.
    const core::EpochMs evening = beijing(2026, 12, 15, 16, 0);
    const std::map<std::string, const core::MarketSnapshot*> evenStored = {{"OF000001", &awaited},
                                                                          {"OF000002", &done}};
    // OF000002 has its value for the 15th and is in neither list. OF000001 is asked for its
    // estimate first, although a published value is what it awaits.
    EXPECT_EQ(schedule.due(funds, evenStored, evening), (Asked{first, {}}));
    EXPECT_EQ(schedule.due(funds, evenStored, evening + kFundQuietEveryMs - 1), Asked{});
    EXPECT_EQ(schedule.due(funds, evenStored, evening + kFundQuietEveryMs), (Asked{{}, first}));
    // As long as the snapshot stays pending, the published value is asked again after each quiet
    // interval, and the estimate is not.
    EXPECT_EQ(schedule.due(funds, evenStored, evening + 2 * kFundQuietEveryMs), (Asked{{}, first}));

    // Started in the evening: a fund that shows nothing is asked both at
    // once; the next morning before the open still awaits that day's value
    // (a QDII fund's), its estimate already asked.
    FundSchedule fresh;
    // The snapshot is null here where the schedule above had a pending one, so both requests go
    // out in one call and not ten minutes apart.
    EXPECT_EQ(fresh.due(funds, {{"OF000001", nullptr}, {"OF000002", &done}}, evening), (Asked{first, first}));
    const core::EpochMs morning = beijing(2026, 12, 16, 8, 50);
    // At 8:50 on the 16th the day in force is still the 15th, so the estimate asked for at 16:00
    // the evening before counts and is not repeated.
    EXPECT_EQ(fresh.due(first, {{"OF000001", &awaited}}, morning), (Asked{{}, first}));
    EXPECT_EQ(fresh.due(first, {{"OF000001", &awaited}}, morning + kFundQuietEveryMs - 1), Asked{});
    // A weekend after a published Friday asks nothing at all.
    const auto friday = stored(core::kFundFigurePublished, "2026-12-18", 1.03, 2.5);
    // On Saturday the day in force is Friday the 18th, the very date the stored value was
    // published for, so nothing is awaited.
    EXPECT_EQ(fresh.due(first, {{"OF000001", &friday}}, beijing(2026, 12, 19, 12, 0)), Asked{});
}

TEST(FundMergeTest, AFundBesideAStockInOneCycle) {
    core::AppState state;
    // The fund's symbol is in lower case here while the answer below is keyed OF161725; the merge
    // has to match the two.
    state.positions = {{"s", "贵州茅台", "SH600519", 100, {}}, {"f", "白酒A", "of161725", 100, {}}};
    const core::EpochMs now = beijing(2026, 12, 15, 10, 0);
    for (const auto& symbol : quoteRequestOf(state, now).symbols) EXPECT_NE(symbol, "of161725");

    CycleResult result{now, {{"SH600519", {1500, 10, 0.7}}}, false, {}, {}};
    result.funds["OF161725"] = answer(estimate("2026-12-15 09:59", 0.8201, 0.96), netValue("2026-12-14", 0.8123));
    const auto next = applyCycle(state, state, result);
    const auto& fund = next.markets.at("f");
    EXPECT_EQ(fund.currentPrice, 0.8201);
    EXPECT_EQ(fund.changePercent, 0.96);
    EXPECT_EQ(fund.fundFigure, core::kFundFigureEstimate);
    EXPECT_EQ(fund.session, "regular");
    EXPECT_EQ(next.markets.at("s").currentPrice, 1500);
    EXPECT_TRUE(next.markets.at("s").fundFigure.empty());

    // A fund the service said nothing about keeps its stored figures.
    CycleResult silent{now + 3000, {}, false, {}, {}};
    // This cycle starts from the outcome of the first and brings neither quotes nor funds, so
    // 0.8201 can only come from the stored snapshot.
    EXPECT_EQ(applyCycle(next, next, silent).markets.at("f").currentPrice, 0.8201);
}

TEST(FundMergeTest, OurOwnEstimateKeepsItsLabelUntilThePublishedValue) {
    // The fields are filled by position: value, percent and change amount, then the time, the
    // source and the report date checked further down. Neighbouring doubles swapped by mistake
    // would still compile.
    market::FundEstimate own{2.117, 0.82, 0.017, "2026-12-15 10:30", market::kEstimateSourceHoldings, "2026-09-30", 25};
    // The second and third entries are read back below as the error percent and the error days.
    own.calibration = {1, 0.42, 20, false};
    const auto table = usableFunds({{"OF005827", {"蓝筹", own, netValue("2026-12-14", 2.1, std::nullopt)}}});
    const market::FundQuote& ours = table.at("OF005827");
    ASSERT_TRUE(ours.estimate);
    const auto note = estimateNoteOf(*ours.estimate);
    EXPECT_EQ(note.source, core::kFundEstimateHoldings);
    EXPECT_EQ(note.errorPercent, 0.42);
    EXPECT_EQ(note.errorDays, 20);

    // The published value is of the 14th and has no percent, so at 10:31 on the 15th the estimate
    // is what shows.
    const auto morning = chooseFundFigures(&ours, nullptr, beijing(2026, 12, 15, 10, 31));
    ASSERT_TRUE(morning);
    EXPECT_EQ(morning->estimate.source, core::kFundEstimateHoldings);
    EXPECT_EQ(morning->estimate.reportDate, "2026-09-30");
    // The service silent after the close: still ours, now awaited.
    auto shown = stored(morning->figure.c_str(), morning->time.c_str(), morning->price, morning->changePercent);
    // stored() leaves this note empty, and with the service silent the snapshot is the only place
    // the next choice can take it from.
    shown.fundEstimate = morning->estimate;
    const auto closed = chooseFundFigures(nullptr, &shown, beijing(2026, 12, 15, 15, 5));
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->figure, core::kFundFigurePending);
    EXPECT_EQ(closed->estimate.source, core::kFundEstimateHoldings);
    // The evening's value is nobody's estimate.
    const market::FundQuote published = answer(std::nullopt, netValue("2026-12-15", 2.118, 0.86));
    // The snapshot passed in still carries the holdings note, so an empty source proves that the
    // note goes when the published value comes.
    const auto evening = chooseFundFigures(&published, &shown, beijing(2026, 12, 15, 20, 0));
    ASSERT_TRUE(evening);
    EXPECT_EQ(evening->figure, core::kFundFigurePublished);
    EXPECT_TRUE(evening->estimate.source.empty());

    // An estimate of no known maker is the platform's, with no holdings' details.
    market::FundEstimate unnamed = own;
    unnamed.source.clear();
    // Whole notes are compared: the report date and calibration are still set in the copy, and
    // neither may reach the platform's note.
    EXPECT_EQ(estimateNoteOf(unnamed), core::FundEstimateNote{core::kFundEstimatePlatform});
}

// Only figures a fund can show are kept: NaN and infinities (which the JSON
// answer wrote as null), non-positive values, moves of −100 % or worse.
TEST(FundMergeTest, OnlyFiguresAFundCanShowAreKept) {
    const double nan = std::nan("");
    market::FundEstimate noAmount = estimate("2026-12-15 14:35", 0.82, 0.96);
    // An amount that is not a number does not cost the fund its estimate, which is kept with an
    // amount of 0.
    noAmount.changeAmount = nan;
    market::FundEstimate ownNoError = estimate("2026-12-15 14:35");
    ownNoError.source = market::kEstimateSourceHoldings;
    ownNoError.calibration = {1, std::numeric_limits<double>::infinity(), 5000, true};
    // An unusable value or time drops that half of the answer. An unusable percent drops an
    // estimate, but costs a published value only its change, as OF000004 shows with -100 in both
    // halves.
    const auto table = usableFunds({
        {"OF161725", {"白酒", noAmount, netValue("2026-12-14", 0.81, nan)}},
        {"OF000001", {"", estimate("2026-12-15 14:35", nan, 1), std::nullopt}},
        {"OF000002", {"", estimate("2026-12-1", 1, 1), netValue("2026-12-1")}},  // time too short, date malformed
        {"OF000003", {"", estimate("2026-12-15 14:35", -1, 1), netValue("2026-12-14", 1.0, 0.5)}},
        {"OF000004", {"", estimate("2026-12-15 14:35", 1, -100), netValue("2026-12-14", 1.0, -100)}},
        {"OF000005", {"", ownNoError, std::nullopt}},
    });
    // Six funds go in. OF000001 and OF000002 have no usable half left and disappear; the other
    // four keep at least one.
    EXPECT_EQ(table.size(), 4u);
    ASSERT_TRUE(table.at("OF161725").estimate);
    EXPECT_EQ(table.at("OF161725").estimate->changeAmount, 0);
    EXPECT_FALSE(table.at("OF161725").netValue->changePercent);
    EXPECT_FALSE(table.contains("OF000001"));
    EXPECT_FALSE(table.contains("OF000002"));
    EXPECT_FALSE(table.at("OF000003").estimate);
    EXPECT_EQ(table.at("OF000003").netValue->changePercent, 0.5);
    EXPECT_FALSE(table.at("OF000004").estimate);
    EXPECT_FALSE(table.at("OF000004").netValue->changePercent);
    // The infinite error is dropped and the days come out as 0, not 5000, while the flag for a
    // large error survives without them.
    const auto note = estimateNoteOf(*table.at("OF000005").estimate);
    EXPECT_FALSE(note.errorPercent);
    EXPECT_EQ(note.errorDays, 0);
    EXPECT_TRUE(note.largeError);
    EXPECT_TRUE(usableFunds({}).empty());
}

}  // namespace
}  // namespace drovix::pet
