/*
 * Pins down the daily returns record from end to end: when a day may be written, what is written
 * for it, how it is stored, and what the calendar and export make of it. Instants and market sets
 * go into the recording window; states built by hand go through returnsDayOf, and fund estimates
 * in the result are corrected later. The days then pass through the JSON codec and a real file in
 * a temporary directory, and the last tests feed short records to the date arithmetic, the period
 * summary, the curve and the CSV.
 */
#include "state/returns_history.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "state/returns_history_file.h"

namespace drovix::core {
namespace {

// The result is dereferenced unchecked, so the date passed must be a real one. Hours and minutes
// are joined to minutes of the day: 14:59 is 899.
EpochMs shanghai(const char* date, int hour, int minute) {
    return *instantOfLocal(date, hour * 60 + minute, kShanghaiZone);
}
EpochMs newYork(const char* date, int hour, int minute) {
    return *instantOfLocal(date, hour * 60 + minute, kNewYorkZone);
}

// One instant and one set of held markets, with the date the record may be written for.
struct WindowCase {
    const char* name;
    std::set<std::string> markets;
    EpochMs now;
    const char* expectedDate;  // "" when nothing may be written
};

// 2026-12-15 is an ordinary Tuesday; 12-24 a Hong Kong half day; 11-27 a US
// early close; 10-01..07 the mainland's National Day holiday.
TEST(RecordingWindow, TableOverTheCalendar) {
    // The mainland rows probe both edges of the window: it opens at 15:00 and ends at 9:15 on the
    // next trading day, so 14:59 and 9:15 give nothing while 15:00 and 9:14 give 2026-12-15.
    const std::set<std::string> cn{"cn"};
    // With the mainland and Hong Kong held, the later close decides, but the US is not waited for:
    // at 23:00 in Shanghai a mainland and US portfolio may already write the 15th. With only US
    // holdings the date is New York's, so 21:00 there still means the 15th although Shanghai is
    // already in the 16th.
    const std::vector<WindowCase> cases = {
        {"before the close: yesterday's window ended at the open", cn, shanghai("2026-12-15", 14, 59), ""},
        {"ordinary day, just after the close", cn, shanghai("2026-12-15", 15, 0), "2026-12-15"},
        {"same evening, after a restart", cn, shanghai("2026-12-15", 22, 30), "2026-12-15"},
        {"started the next morning before the open", cn, shanghai("2026-12-16", 9, 14), "2026-12-15"},
        {"the next day's session has begun: the day stays as it is", cn, shanghai("2026-12-16", 9, 15), ""},
        {"a weekend still belongs to Friday", cn, shanghai("2026-12-19", 11, 0), "2026-12-18"},
        {"a holiday: the last trading day before it", cn, shanghai("2026-10-02", 16, 0), "2026-09-30"},
        {"a holiday when Hong Kong trades counts too", {"cn", "hk"}, shanghai("2026-10-02", 16, 20), "2026-10-02"},
        {"Hong Kong half day, before its early close", {"hk"}, shanghai("2026-12-24", 12, 5), ""},
        {"Hong Kong half day, after its early close", {"hk"}, shanghai("2026-12-24", 12, 15), "2026-12-24"},
        {"mainland and Hong Kong wait for the later close", {"cn", "hk"}, shanghai("2026-12-15", 15, 30), ""},
        {"US only, early close passed", {"us"}, newYork("2026-11-27", 13, 5), "2026-11-27"},
        {"US only, before the early close", {"us"}, newYork("2026-11-27", 12, 55), ""},
        {"US only, after-hours and the night after", {"us"}, newYork("2026-12-15", 21, 0), "2026-12-15"},
        {"US evening session corrects the mainland day", {"cn", "us"}, shanghai("2026-12-15", 23, 0), "2026-12-15"},
        {"no holdings, nothing to record", {}, shanghai("2026-12-15", 16, 0), ""},
    };
    for (const auto& c : cases) {
        const auto window = recordingWindow(c.now, c.markets);
        // A missing window is turned into "", so one column of the table covers both outcomes.
        EXPECT_EQ(window ? window->date : std::string(), c.expectedDate) << c.name;
    }
}

TEST(RecordingWindow, OpensAtTheCloseAndEndsAtTheNextOpen) {
    const auto window = recordingWindow(shanghai("2026-12-18", 16, 30), {"cn", "hk"});
    ASSERT_TRUE(window);
    // Of the two closes the later one counts, Hong Kong's at 16:10 and not the mainland's at
    // 15:00.
    EXPECT_EQ(window->opensAt, shanghai("2026-12-18", 16, 10));
    // Monday's Hong Kong pre-opening comes before the mainland's auction.
    EXPECT_EQ(window->closesAt, shanghai("2026-12-21", 9, 0));
}

// The positions carry no change of their own (nullopt); the moves come from the snapshots, which
// are found by holding id and not by symbol.
AppState twoHoldings() {
    AppState state;
    state.positions = {Position{"a", "贵州茅台", "SH600519", 10000, std::nullopt},
                       Position{"b", "腾讯控股", "HK00700", 5000, std::nullopt}};
    MarketSnapshot up;
    up.changePercent = 2;
    MarketSnapshot down;
    down.changePercent = -1;
    state.markets = {{"a", up}, {"b", down}};  // by holding id
    return state;
}

TEST(ReturnsDayOf, TotalsInCnyAndEachHolding) {
    FxRates rates;
    rates.hkdCny = 0.9;
    const ReturnsDay day = returnsDayOf("2026-12-15", twoHoldings(), rates);
    EXPECT_EQ(day.date, "2026-12-15");
    EXPECT_TRUE(day.inCny);
    // 10000 + 5000 × 0.9: the Hong Kong holding is converted before it is added.
    EXPECT_DOUBLE_EQ(day.value, 14500);
    // Each move is weighted by the holding's value in yuan: (20000 − 4500) / 14500 is about 1.069
    // %. Weighting by the unconverted 5000 would give 1 %.
    EXPECT_NEAR(day.returnPercent, (2 * 10000 - 1 * 4500) / 14500.0, 1e-4);
    ASSERT_EQ(day.holdings.size(), 2u);
    // The holding's own value is stored in yuan too, 4500 and not 5000.
    EXPECT_EQ(day.holdings[1], (HoldingDay{"HK00700", "腾讯控股", -1, 4500}));
}

// A holding known by quantity and price, so value and profit are exact.
Position quoted(const char* id, const char* symbol, double quantity) {
    // The stated value is 0, so a right total can only come from quantity × price: 100 × 102 =
    // 10200. The id doubles as the name.
    Position position{id, id, symbol, 0, std::nullopt};
    position.quantity = quantity;
    return position;
}
// The amount and the percentage are given separately because they feed different results: the
// profit comes from the amount, the return from the percentage as it stands.
MarketSnapshot moved(double price, double amount, double percent) {
    MarketSnapshot snapshot;
    snapshot.currentPrice = price;
    snapshot.changeAmount = amount;
    snapshot.changePercent = percent;
    return snapshot;
}

// Only the date differs from row to row; the holdings, prices and rates stay the same. The
// expected changes are in the order of the positions.
struct ClosedMarketCase {
    const char* name;
    const char* date;
    double returnPercent;
    double profit;
    double value;
    std::vector<double> holdingChanges;
};

// The holdings keep showing the last move of a market that is shut; the
// entry of a day that market did not trade must not count it again.
TEST(ReturnsDayOf, AMarketWithoutASessionOnTheDateAddsNoChangeAndNoProfit) {
    AppState state;
    // Without this the US holding would count in the value but not in the return.
    state.preferences.includeUSInReturn = true;
    state.positions = {quoted("a", "SH600519", 100), quoted("b", "HK00700", 1000), quoted("c", "USAAPL", 10)};
    // ¥10,200 up ¥200; HK$40,000 (¥36,400) up HK$500 (¥455); US$2,000 (¥14,000) up US$40 (¥280).
    state.markets = {{"a", moved(102, 2, 2)}, {"b", moved(40, 0.5, 1.25)}, {"c", moved(200, 4, 2)}};
    FxRates rates;
    rates.hkdCny = 0.91;
    rates.usdCny = 7;
    // 60600 yuan, the divisor in every row: a shut market's holding adds no change, yet it still
    // weighs in the return. On Thanksgiving that gives (20400 + 45500) / 60600, about 1.087 %.
    const double all = 10200 + 36400 + 14000;
    // The profits are sums of the markets that trade: 200 + 455 + 280 = 935, without the mainland
    // 735, without the US 655, and the mainland alone 200.
    const std::vector<ClosedMarketCase> cases = {
        {"every market trades", "2026-09-30", (2 * 10200 + 1.25 * 36400 + 2 * 14000) / all, 935, all, {2, 1.25, 2}},
        {"mainland National Day, Hong Kong and the US trade", "2026-10-02", (1.25 * 36400 + 2 * 14000) / all, 735,
         all, {0, 1.25, 2}},
        {"Thanksgiving: the US is shut", "2026-11-26", (2 * 10200 + 1.25 * 36400) / all, 655, all, {2, 1.25, 0}},
        {"Christmas: Hong Kong and the US are shut", "2026-12-25", 2 * 10200 / all, 200, all, {2, 0, 0}},
    };
    for (const auto& c : cases) {
        const ReturnsDay day = returnsDayOf(c.date, state, rates);
        EXPECT_NEAR(day.returnPercent, c.returnPercent, 1e-4) << c.name;
        // Half a cent of tolerance, as amounts may be rounded to two decimals.
        EXPECT_NEAR(day.profit, c.profit, 0.005) << c.name;
        EXPECT_NEAR(day.value, c.value, 0.005) << c.name;
        ASSERT_EQ(day.holdings.size(), 3u) << c.name;
        for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(day.holdings[i].changePercent, c.holdingChanges[i]) << c.name;
        // Hong Kong is shut in the last row, but its holding is still worth the same.
        EXPECT_DOUBLE_EQ(day.holdings[1].value, 36400) << c.name;
    }
}

TEST(ReturnsDayOf, AFundDayFromOurEstimateIsMarkedThenCorrectedByItsPublishedValue) {
    AppState state = twoHoldings();
    // The fund comes last, so it is holdings[2] in the recorded day below.
    state.positions.push_back(Position{"f", "易方达蓝筹精选混合", "OF005827", 5000, std::nullopt});
    MarketSnapshot estimated;
    estimated.changePercent = 1.2;
    // A pending figure together with the source of the estimate makes this a day from our own
    // estimate; the same fields are changed below to make it a published one.
    estimated.fundFigure = kFundFigurePending;
    estimated.fundFigureTime = "2026-12-15 15:00";
    estimated.fundEstimate.source = kFundEstimateHoldings;
    state.markets["f"] = estimated;
    FxRates rates;
    rates.hkdCny = 0.9;
    ReturnsDay recorded = returnsDayOf("2026-12-15", state, rates);
    ASSERT_EQ(recorded.holdings.size(), 3u);
    // The mark goes on the estimated holding alone. It has to last until the published value
    // arrives, which is why the JSON round trip below compares the whole day.
    EXPECT_EQ(recorded.holdings[2].fundEstimate, kFundEstimateHoldings);
    EXPECT_TRUE(recorded.holdings[0].fundEstimate.empty());
    const auto back = returnsHistoryFromJson(returnsHistoryJson({{recorded.date, recorded}}));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->at("2026-12-15"), recorded);

    // Published at +0.86 %: the entry becomes what the published value would have written.
    ASSERT_TRUE(correctEstimatedFund(recorded, "OF005827", 0.86, 5000, true));
    // Builds the same day a second way, as if the published figure had been there from the start.
    // The correction is right when it lands on this result.
    MarketSnapshot published = estimated;
    published.changePercent = 0.86;
    published.fundFigure = kFundFigurePublished;
    published.fundFigureTime = "2026-12-15";
    published.fundEstimate = {};
    state.markets["f"] = published;
    const ReturnsDay direct = returnsDayOf("2026-12-15", state, rates);
    // The correction is given the recorded entry and not the state, so it may differ from the
    // direct calculation in the last decimals; hence a tolerance here and for the profit.
    EXPECT_NEAR(recorded.returnPercent, direct.returnPercent, 1e-4);
    EXPECT_NEAR(recorded.profit, direct.profit, 0.01);
    EXPECT_DOUBLE_EQ(recorded.value, direct.value);
    EXPECT_EQ(recorded.holdings[2], direct.holdings[2]);
    // Once corrected, or for a holding recorded from published figures, nothing to do.
    EXPECT_FALSE(correctEstimatedFund(recorded, "OF005827", 0.5, 5000, true));
    EXPECT_FALSE(correctEstimatedFund(recorded, "SH600519", 0.5, 10000, true));
}

// A US holding left out of the return still counts in the value; the
// corrected return is weighted by the holdings that count in it.
TEST(ReturnsDayOf, AFundCorrectionWeighsOnlyTheHoldingsTheReturnCounts) {
    // Both settings are needed because the US holding is by far the largest: 20000 × 7.1 = 142000
    // yuan beside 19500 for the rest. Moving the fund from 1.2 to −0.4 shifts the return by about
    // 0.41 points when the US is left out, but only about 0.05 when it counts, so a wrong divisor
    // cannot hide within the tolerance.
    for (const bool includeUs : {false, true}) {
        AppState state = twoHoldings();
        state.preferences.includeUSInReturn = includeUs;
        state.positions.push_back(Position{"u", "苹果", "USAAPL", 20000, std::nullopt});
        MarketSnapshot us;
        us.changePercent = 0.5;
        state.markets["u"] = us;
        state.positions.push_back(Position{"f", "易方达蓝筹精选混合", "OF005827", 5000, std::nullopt});
        MarketSnapshot fund;
        fund.changePercent = 1.2;
        fund.fundFigure = kFundFigurePending;
        fund.fundFigureTime = "2026-12-15 15:00";
        fund.fundEstimate.source = kFundEstimateHoldings;
        state.markets["f"] = fund;
        FxRates rates;
        rates.hkdCny = 0.9;
        rates.usdCny = 7.1;
        ReturnsDay recorded = returnsDayOf("2026-12-15", state, rates);
        // The fund's value changes along with its percentage, from 5000 to 4990, so its old weight
        // has to leave the totals as the new one enters. The flag must match the preference the
        // day was recorded under.
        ASSERT_TRUE(correctEstimatedFund(recorded, "OF005827", -0.4, 4990, includeUs)) << includeUs;

        fund.changePercent = -0.4;
        fund.fundFigure = kFundFigurePublished;
        fund.fundFigureTime = "2026-12-15";
        fund.fundEstimate = {};
        // The fund was pushed last, so back() is the fund; a position added after it would break
        // this.
        state.positions.back().value = 4990;
        state.markets["f"] = fund;
        const ReturnsDay direct = returnsDayOf("2026-12-15", state, rates);
        EXPECT_NEAR(recorded.returnPercent, direct.returnPercent, 1e-4) << includeUs;
        EXPECT_NEAR(recorded.profit, direct.profit, 0.01) << includeUs;
        EXPECT_DOUBLE_EQ(recorded.value, direct.value) << includeUs;
    }
}

// A plain day in yuan without holdings. Where a test needs holdings or raw sums, it adds them to
// this.
ReturnsDay day(const char* date, double percent, double profit, double value = 10000) {
    return ReturnsDay{date, percent, profit, value, true, {}};
}

TEST(ReturnsHistoryCodec, RoundTripAndLenientEntries) {
    // One bare day and one with holdings, so that both shapes pass through the text.
    ReturnsDays days{{"2026-12-14", day("2026-12-14", 1.25, 123.45)},
                     {"2026-12-15", returnsDayOf("2026-12-15", twoHoldings(), {})}};
    const auto back = returnsHistoryFromJson(nlohmann::json::parse(returnsHistoryJson(days).dump()));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, days);

    auto document = returnsHistoryJson(days);
    // Three kinds of damage, each dropped at its own level: a key that is no date, a day whose
    // return is text, and a holding that is too short. What remains must equal the original days,
    // so the 15th loses the bad holding but keeps its others.
    document["days"]["not-a-date"] = document["days"]["2026-12-14"];
    document["days"]["2026-12-16"] = {{"returnPercent", "1.2"}};
    document["days"]["2026-12-15"]["holdings"].push_back({"SH1", 3});
    const auto lenient = returnsHistoryFromJson(document);
    ASSERT_TRUE(lenient);
    EXPECT_EQ(*lenient, days);

    // Damage to the frame is different from a bad entry: a wrong top-level type, a newer version
    // or a list in place of the days refuses the whole document.
    EXPECT_FALSE(returnsHistoryFromJson(nlohmann::json::array()));
    EXPECT_FALSE(returnsHistoryFromJson({{"version", kReturnsHistoryVersion + 1}, {"days", nlohmann::json::object()}}));
    EXPECT_FALSE(returnsHistoryFromJson({{"version", 1}, {"days", nlohmann::json::array()}}));
}

// Gives each test a directory of its own, named after the seed and the test, so tests do not meet
// in one file.
class ReturnsHistoryFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("returns-history-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A later run can arrive at the same name, so whatever an interrupted run left behind goes
        // first; otherwise "missing: empty" would not hold.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path file() const { return dir_ / kReturnsHistoryFileName; }
    std::filesystem::path dir_;
};

TEST_F(ReturnsHistoryFileTest, RoundTripWritesOnlyChanges) {
    ReturnsHistoryFile history(file());
    ASSERT_TRUE(history.load());  // missing: empty
    EXPECT_TRUE(history.days().empty());
    // put answers whether the record changed. The same day with the same figures is no change, so
    // it gives no reason to write.
    EXPECT_TRUE(history.put(day("2026-12-15", 1, 100)));
    EXPECT_FALSE(history.put(day("2026-12-15", 1, 100)));
    EXPECT_TRUE(history.put(day("2026-12-15", 1.5, 150)));  // a later quote corrects it
    ASSERT_TRUE(history.save());
    EXPECT_FALSE(history.dirty());

    // A second object on the same path has only the disk to learn from, so this checks what was
    // written and not what was kept in memory.
    ReturnsHistoryFile again(file());
    ASSERT_TRUE(again.load());
    ASSERT_EQ(again.days().size(), 1u);
    EXPECT_EQ(again.days().at("2026-12-15"), day("2026-12-15", 1.5, 150));
}

// Before the calendar knew 2027, New Year's Day was recorded as a trading
// day; a record of such days is mended when it is read.
TEST_F(ReturnsHistoryFileTest, DaysRecordedWhenNoHeldMarketTradedAreDroppedOnLoad) {
    // The symbols are what matters: they tell the load which markets were held, and so whether any
    // of them traded on the date.
    const auto held = [](const char* date, std::vector<const char*> symbols) {
        ReturnsDay entry = day(date, 0.4, 40);
        for (const char* symbol : symbols) entry.holdings.push_back({symbol, symbol, 0.4, 10000});
        return entry;
    };
    ReturnsDays written;
    // One open market is enough to keep a day: on 2026-10-02 the mainland is on holiday, but Hong
    // Kong trades.
    for (const auto& entry : {held("2027-01-01", {"SH600519", "USAAPL"}),   // both shut by notice: goes
                              held("2026-10-02", {"SH600519", "HK00700"}),  // Hong Kong traded: stays
                              held("2026-12-31", {"SH600519"})})            // an ordinary day: stays
        written[entry.date] = entry;
    {
        // The writer lives in its own block and is gone before the file is read again.
        ReturnsHistoryFile history(file());
        ASSERT_TRUE(history.load());
        history.replaceAll(written);
        ASSERT_TRUE(history.save());
    }
    ReturnsHistoryFile again(file());
    ASSERT_TRUE(again.load());
    EXPECT_FALSE(again.days().contains("2027-01-01"));
    EXPECT_TRUE(again.days().contains("2026-10-02"));
    EXPECT_TRUE(again.days().contains("2026-12-31"));
    EXPECT_TRUE(again.dirty());  // the mended record is written back

    // No holdings to judge by, or a closure only estimated (Hong Kong's 2027): kept.
    ReturnsDays unsure{{"2027-01-01", day("2027-01-01", 0.1, 10)}, {"2027-02-08", held("2027-02-08", {"HK00700"})}};
    // New Year's Day, dropped above, stays here because the entry does not say which markets were
    // held.
    EXPECT_EQ(dropDaysWithoutTrading(unsure), 0u);
}

TEST_F(ReturnsHistoryFileTest, DamagedOrNewerFileIsRenamedAsideAndANewRecordStarts) {
    // The first text breaks off in the middle, the second is valid JSON with a version above the
    // known one. Both are treated alike, since overwriting either would lose the user's days.
    for (const std::string content : {std::string("{\"version\":1,\"days\":{\"2026-"),
                                      std::string(R"({"version":9,"days":{}})")}) {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // load reads it.
        std::ofstream(file()) << content;
        ReturnsHistoryFile history(file());
        // The instant passed in fixes the name of the file set aside: 600 minutes is 10:00, which
        // gives the ending 20261215-100000.
        const auto loaded = history.load(*instantOfLocal("2026-12-15", 600, "UTC"));
        ASSERT_FALSE(loaded);
        EXPECT_NE(loaded.error().find("returns-history.json.damaged-20261215-100000"), std::string::npos)
            << loaded.error();
        EXPECT_TRUE(history.days().empty());
        EXPECT_TRUE(std::filesystem::exists(dir_ / "returns-history.json.damaged-20261215-100000"));
        // The old file is moved and not copied, so the save below starts a new one and leaves the
        // damaged one as it was.
        EXPECT_FALSE(std::filesystem::exists(file()));
        history.put(day("2026-12-15", 1, 100));
        ASSERT_TRUE(history.save());
        ReturnsHistoryFile again(file());
        EXPECT_TRUE(again.load());
        EXPECT_EQ(again.days().size(), 1u);
    }
}

TEST(MonthArithmetic, DatesWeekdaysAndMonthLengths) {
    // A shift carries over the end of a month or year, and 2024 has a 29 February.
    EXPECT_EQ(shiftDateKey("2026-12-31", 1), "2027-01-01");
    EXPECT_EQ(shiftDateKey("2024-03-01", -1), "2024-02-29");
    EXPECT_EQ(weekdayOfDateKey("2026-12-14"), 0);  // Monday
    EXPECT_EQ(weekdayOfDateKey("2026-11-01"), 6);  // Sunday
    // A month 13 is no date. The answer is −1, outside the weekdays 0 to 6, so callers must check
    // it before using it as an index.
    EXPECT_EQ(weekdayOfDateKey("2026-13-01"), -1);
    EXPECT_EQ(daysInMonth(2024, 2), 29);
    EXPECT_EQ(daysInMonth(2026, 2), 28);
    EXPECT_EQ(daysInMonth(2026, 12), 31);
}

TEST(PeriodSummary, CompoundNotSummedAndTheSpanBounds) {
    // The first and last days lie outside the span asked for. Their large figures, 50 % and 5000
    // on one side, would show at once if a bound let them in.
    const ReturnsDays days{{"2026-11-30", day("2026-11-30", 50, 5000)},
                           {"2026-12-01", day("2026-12-01", 10, 1000)},
                           {"2026-12-02", day("2026-12-02", -10, -1100)},
                           {"2026-12-03", day("2026-12-03", 0, 0)},
                           {"2027-01-04", day("2027-01-04", 3, 300)}};
    const auto summary = summarizePeriod(days, "2026-12-01", "2026-12-31");
    // The day at 0 % is recorded but counts neither as up nor as down, so the three counts need
    // not add up.
    EXPECT_EQ(summary.recordedDays, 3);
    EXPECT_EQ(summary.daysUp, 1);
    EXPECT_EQ(summary.daysDown, 1);
    EXPECT_NEAR(summary.compoundPercent, -1.0, 1e-9);  // 1.1 × 0.9, not 10 − 10
    EXPECT_DOUBLE_EQ(summary.profit, -100);
    EXPECT_EQ(summary.best->date, "2026-12-01");
    EXPECT_EQ(summary.worst->date, "2026-12-02");

    const auto curve = cumulativeCurve(days, "2026-12-01", "2026-12-31");
    // One point per recorded day in the span, each compounded from the span's start: 10, then 1.1
    // × 0.9 − 1 = −1 %, then unchanged by the flat day.
    ASSERT_EQ(curve.size(), 3u);
    EXPECT_NEAR(curve[0], 10, 1e-9);
    EXPECT_NEAR(curve[1], -1, 1e-9);
    EXPECT_NEAR(curve[2], -1, 1e-9);

    const auto empty = summarizePeriod(days, "2026-10-01", "2026-10-31");
    EXPECT_EQ(empty.recordedDays, 0);
    EXPECT_EQ(empty.compoundPercent, 0);
    // Without days there is no best one, so it must be checked before it is read; the figures are
    // plain zeros.
    EXPECT_FALSE(empty.best);
}

// A day whose amounts were added up without exchange rates, so they are not yuan.
ReturnsDay rawDay(const char* date, double percent, double profit, double value) {
    auto entry = day(date, percent, profit, value);
    entry.inCny = false;
    return entry;
}

TEST(ReturnsCsv, BomHeaderAndRowsOfTheSpan) {
    const ReturnsDays days{{"2026-11-30", day("2026-11-30", 1, 1)},
                           {"2026-12-01", day("2026-12-01", 1.234, 1234.5, 98765.432)},
                           {"2026-12-02", day("2026-12-02", -0.5, -50, 98000)},
                           {"2026-12-03", rawDay("2026-12-03", 1.4, 700, 50200)}};
    // The leading bytes are the UTF-8 mark by which spreadsheet programs recognise the encoding.
    // Figures are cut to two decimals (1.234 becomes 1.23), the remark is filled only for the raw
    // day, and without an account name there is no account column.
    EXPECT_EQ(returnsCsv(days, "2026-12-01", "2026-12-31"),
              "\xEF\xBB\xBF日期,收益率(%),收益(元),总市值(元),备注\r\n"
              "2026-12-01,1.23,1234.50,98765.43,\r\n"
              "2026-12-02,-0.50,-50.00,98000.00,\r\n"
              "2026-12-03,1.40,700.00,50200.00,未折算汇率\r\n");
}

TEST(PeriodSummary, RawSumDaysAreSummedApartFromTheYuan) {
    const ReturnsDays days{{"2026-12-14", day("2026-12-14", 1, 100)},
                           {"2026-12-15", rawDay("2026-12-15", 1.4, 700, 50200)},
                           {"2026-12-16", day("2026-12-16", -0.5, -50)}};
    const auto summary = summarizePeriod(days, "2026-12-01", "2026-12-31");
    EXPECT_EQ(summary.recordedDays, 3);
    EXPECT_DOUBLE_EQ(summary.profit, 50);  // not 750 "yuan"
    EXPECT_EQ(summary.rawDays, 1);
    EXPECT_DOUBLE_EQ(summary.rawProfit, 700);
    // The raw day still takes part in the compounding: a percentage has no currency, only the
    // amounts have to be kept apart.
    EXPECT_NEAR(summary.compoundPercent, (1.01 * 1.014 * 0.995 - 1) * 100, 1e-9);
}

}  // namespace
}  // namespace drovix::core
