/*
 * Checks the portfolio figures from single holdings up to whole portfolios: symbol markets, day
 * change, market value, day and holding profit, CNY totals and the ranking by value. Small
 * builders make positions and snapshots with chosen figures present or absent, since it is
 * presence that selects the branch in the tested code. The larger tests run tables of cases whose
 * label is traced, so a failure names its row. Expected numbers are mostly written as the sums
 * that lead to them, which shows the weight and rate behind each term.
 */
#include "state/portfolio_returns.h"
#include "state/state_actions.h"

#include <gtest/gtest.h>

namespace drovix::core {
namespace {

// Quantity and cost price are not given here, so figures built on this helper rest on the typed
// value; held adds those two.
Position holding(std::string id, std::string symbol, double value, std::optional<double> manual = std::nullopt) {
    return Position{std::move(id), "name", std::move(symbol), value, manual};
}

// Sets no price and no change amount, so the percentage is what drives the result.
MarketSnapshot snapshotWithChange(double percent) {
    MarketSnapshot s;
    s.changePercent = percent;
    return s;
}

TEST(MarketOfSymbol, ByPrefixAfterTrimAndUpperCase) {
    EXPECT_EQ(marketOfSymbol(" hk00700 "), "hk");
    EXPECT_EQ(marketOfSymbol("usAAPL"), "us");
    EXPECT_EQ(marketOfSymbol("SZ300750"), "cn");
    EXPECT_EQ(marketOfSymbol("BJ430047"), "cn");
    // A bare ticker is a US holding to every rule: market, currency and the import's US test.
    EXPECT_EQ(marketOfSymbol("QQQ"), "us");
    EXPECT_EQ(currencyOfSymbol("brk.b"), Currency::Usd);
    EXPECT_TRUE(isUsHolding("QQQ"));
    // A prefix names its market even when the rest would read as a ticker.
    EXPECT_EQ(marketOfSymbol("HKHSI"), "hk");
    EXPECT_FALSE(isUsHolding("HKHSI"));
}

// A change of 0 is a known figure and must beat the manual 3. This would fail if dayChange tested
// the number instead of its presence.
TEST(DayChange, SnapshotWinsEvenWhenZero) {
    const Position p = holding("a", "SH600519", 100, 3);
    MarketSnapshot zero = snapshotWithChange(0);
    EXPECT_EQ(dayChange(p, &zero), 0);
    MarketSnapshot withoutChange;
    EXPECT_EQ(dayChange(p, &withoutChange), 3);
    EXPECT_EQ(dayChange(p, nullptr), 3);
    EXPECT_EQ(dayChange(holding("b", "SH600519", 1), nullptr), 0);
}

TEST(WeightedDailyReturn, Cases) {
    const std::map<std::string, MarketSnapshot> none;
    EXPECT_EQ(weightedDailyReturn({}, none, true), 0);
    // Leaving out the only holding empties the counted set, so the result is 0 despite its manual
    // change of 5 %.
    EXPECT_EQ(weightedDailyReturn({holding("u", "USAAPL", 100, 5)}, none, false), 0);
    EXPECT_EQ(dayProfitEstimate({holding("u", "USAAPL", 100, 5)}, none, false), 0);

    // No weight anywhere: plain average.
    EXPECT_DOUBLE_EQ(weightedDailyReturn({holding("a", "SH1", 0, 2), holding("b", "SH2", 0, -1)}, none, true), 0.5);
    // (30000 × 3 − 10000 × 1) / 40000 = 2, where a plain average would give 1.
    EXPECT_DOUBLE_EQ(
        weightedDailyReturn({holding("a", "SH1", 30000, 3), holding("b", "SH2", 10000, -1)}, none, true), 2);
    // A negative value weighs nothing.
    EXPECT_DOUBLE_EQ(
        weightedDailyReturn({holding("a", "SH1", -5000, 10), holding("b", "SH2", 5000, 2)}, none, true), 2);
    // Snapshots are looked up by position id.
    const std::map<std::string, MarketSnapshot> live = {{"b", snapshotWithChange(4)}};
    // The snapshot's 4 % replaces the typed 0 for b alone; at half the weight it contributes 2.
    EXPECT_DOUBLE_EQ(weightedDailyReturn({holding("a", "SH1", 100, 0), holding("b", "SH2", 100, 0)}, live, true), 2);
    // US holdings drop out only when asked.
    EXPECT_DOUBLE_EQ(
        weightedDailyReturn({holding("a", "SH1", 100, 1), holding("u", "USAAPL", 100, 3)}, none, false), 1);
    // No rates are passed, so the dollar holding makes the whole set raw and both weigh 100: (1 +
    // 3) / 2 = 2.
    EXPECT_DOUBLE_EQ(
        weightedDailyReturn({holding("a", "SH1", 100, 1), holding("u", "USAAPL", 100, 3)}, none, true), 2);
}

TEST(DayProfitEstimate, UndoesTheDaysMove) {
    const std::map<std::string, MarketSnapshot> none;
    EXPECT_NEAR(dayProfitEstimate({holding("a", "SH1", 10100, 1)}, none, true), 100, 1e-9);
    // Growth would be 0.005, below the 0.01 limit; dividing by it would claim a loss of about two
    // million on a value of 10100.
    EXPECT_EQ(dayProfitEstimate({holding("a", "SH1", 10100, -99.5)}, none, true), 0);
    EXPECT_EQ(dayProfitEstimate({holding("a", "SH1", -10100, 1)}, none, true), 0);
    // Both holdings stood at 10000 the day before, so the gain of 100 and the loss of 100 cancel
    // out. Taking the percentages from today's values would leave 101 − 99 = 2.
    EXPECT_NEAR(dayProfitEstimate({holding("a", "SH1", 10100, 1), holding("b", "SH2", 9900, -1)}, none, true), 0, 1e-9);
}

MarketSnapshot quote(std::optional<double> price, std::optional<double> amount, std::optional<double> percent) {
    MarketSnapshot s;
    s.currentPrice = price;
    s.changeAmount = amount;
    s.changePercent = percent;
    return s;
}

// The id is the same for all positions made here. A test that puts several into one portfolio must
// give them their own ids, because snapshots are found by id.
Position held(std::string symbol, double typedValue, std::optional<double> quantity, std::optional<double> cost) {
    Position p = holding("p", std::move(symbol), typedValue);
    p.quantity = quantity;
    p.costPrice = cost;
    return p;
}

// An empty snapshot stands for a null pointer, and an empty holdingProfit means that no holding
// return is expected; holdingPercent is read only when there is one.
struct HoldingCase {
    const char* what;
    Position position;
    std::optional<MarketSnapshot> snapshot;
    double value;
    double profit;
    std::optional<double> holdingProfit;
    std::optional<double> holdingPercent;
};

// Rows with both a typed value and a live price use different numbers, so a wrong branch shows. In
// the second row 1700 × 10 gives 17000, not the typed 5000, and the profit must be exactly 10 × 10
// = 100; the rounded 0.59 % would give about 99.71.
TEST(HoldingFigures, Table) {
    const HoldingCase cases[] = {
        {"no quantity: typed value, estimate from the percentage", held("SH600519", 10100, {}, {}),
         quote(1700, 10, 1), 10100, 100, {}, {}},
        {"quantity: live value, change amount x quantity", held("SH600519", 5000, 10, {}), quote(1700, 10, 0.59),
         17000, 100, {}, {}},
        {"quantity and cost", held("SH600519", 5000, 10, 1500), quote(1700, 10, 0.59), 17000, 100, 2000,
         1700.0 / 1500 * 100 - 100},
        {"loss", held("HK00700", 0, 200, 400), quote(380, -2.4, -0.63), 76000, -480, -4000, -5},
        {"zero price keeps the typed value and has no holding return", held("USQQQ", 3000, 10, 400),
         quote(0, 2, 0.5), 3000, 3000 - 3000 / 1.005, {}, {}},
        {"missing price", held("USQQQ", 3000, 10, 400), quote({}, {}, {}), 3000, 0, {}, {}},
        {"no snapshot at all", held("SZ300750", 800, 10, 50), std::nullopt, 800, 0, {}, {}},
        {"quantity without change amount falls back to the percentage", held("SZ300750", 0, 100, {}),
         quote(101, {}, 1), 10100, 100, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const MarketSnapshot* snapshot = c.snapshot ? &*c.snapshot : nullptr;
        EXPECT_NEAR(marketValue(c.position, snapshot), c.value, 1e-9);
        EXPECT_NEAR(dayProfit(c.position, snapshot), c.profit, 1e-9);
        const auto returned = holdingReturn(c.position, snapshot);
        // A fatal check, because the lines below dereference the expected figures and must not run
        // when only one side has a return.
        ASSERT_EQ(returned.has_value(), c.holdingProfit.has_value());
        if (returned) {
            EXPECT_NEAR(returned->profit, *c.holdingProfit, 1e-9);
            EXPECT_NEAR(returned->returnPercent, *c.holdingPercent, 1e-9);
        }
    }
}

// The holding figures are plain numbers because at least one counted holding has a cost and a live
// price in all rows.
struct TotalsCase {
    const char* what;
    FxRates rates;
    bool includeUS;
    bool inCny;
    double value;
    double dailyPercent;
    double dayProfit;
    double holdingProfit;
    double holdingPercent;
};

TEST(PortfolioTotals, WeighsAndSumsInCnyOnlyWithEveryRate) {
    // ¥10,000 up 1 %, HK$10,000 down 2 %, $1,000 up 3 %; all with costs.
    Position cn = held("SH600519", 0, 100, 90);
    // The ids must match the keys of the markets map below, else the holdings would fall back to
    // their typed value of 0.
    cn.id = "cn";
    Position hk = held("HK00700", 0, 100, 110);
    hk.id = "hk";
    Position us = held("USQQQ", 0, 10, 80);
    us.id = "us";
    const std::map<std::string, MarketSnapshot> markets = {
        {"cn", quote(100, 1, 1)}, {"hk", quote(100, -2, -2)}, {"us", quote(100, 3, 3)}};
    const FxRates both{7, 0.9, "2026-12-15 10:00:00"};
    // The Hong Kong rate is absent, which must keep the dollar holding raw as well although its
    // own rate is known.
    const FxRates usOnly{7, {}, ""};
    // With both rates the values are 10000, 9000 and 7000, so the return is 13000 / 26000 = 0.5 %.
    // The rates carry no previous closes, so the day's profit is taken wholly at today's rate: 100
    // − 180 + 210 = 130.
    const TotalsCase cases[] = {
        {"no rate: raw sums as before", {}, true, false, 21000, (1 * 10000 - 2 * 10000 + 3 * 1000) / 21000.0,
         100 - 200 + 30, 1000 - 1000 + 200, 200.0 / 20800 * 100},
        {"both rates", both, true, true, 10000 + 9000 + 7000, (1 * 10000 - 2 * 9000 + 3 * 7000) / 26000.0,
         100 - 180 + 210, 1000 - 900 + 1400, 1500.0 / (9000 + 9900 + 5600) * 100},
        {"a missing rate keeps every sum raw", usOnly, true, false, 21000,
         (1 * 10000 - 2 * 10000 + 3 * 1000) / 21000.0, 100 - 200 + 30, 200, 200.0 / 20800 * 100},
        {"US left out of the return still counts in the value", both, false, true, 26000,
         (1 * 10000 - 2 * 9000) / 19000.0, 100 - 180, 1000 - 900, 100.0 / (9000 + 9900) * 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto totals = portfolioTotals({cn, hk, us}, markets, c.includeUS, c.rates);
        EXPECT_EQ(totals.inCny, c.inCny);
        EXPECT_NEAR(totals.value, c.value, 1e-9);
        EXPECT_NEAR(totals.dailyReturnPercent, c.dailyPercent, 1e-9);
        EXPECT_NEAR(totals.dayProfit, c.dayProfit, 1e-9);
        ASSERT_TRUE(totals.holdingProfit && totals.holdingReturnPercent);
        EXPECT_NEAR(*totals.holdingProfit, c.holdingProfit, 1e-9);
        EXPECT_NEAR(*totals.holdingReturnPercent, c.holdingPercent, 1e-9);
    }
    // Only A-share holdings need no rate at all; none with a cost gives no holding return.
    const auto plain = portfolioTotals({holding("a", "SH1", 100, 1)}, {}, true, {});
    // A-share holdings have a fixed rate of 1, so empty rates still count as complete.
    EXPECT_TRUE(plain.inCny);
    EXPECT_FALSE(plain.holdingProfit);
}

TEST(LargestFirst, LiveValuesComparedInCnyWhereEveryRateIsKnown) {
    // Typed values that no longer match: the Hong Kong and US holdings are
    // entered by quantity and valued at their live prices.
    Position cn = holding("cn", "SH600519", 20000);
    Position hk = held("HK00700", 1000, 60, {});  // HK$28,800
    hk.id = "hk";
    Position us = held("USAAPL", 5000, 100, {});  // US$23,150
    us.id = "us";
    Position tie = holding("tie", "SZ000858", 20000);
    const std::map<std::string, MarketSnapshot> markets = {{"hk", quote(480, 0, 0)}, {"us", quote(231.5, 0, 0)}};
    // The last row tells the rules apart: converting just the dollar holding would give 164,365
    // against a raw 28,800 and put index 2 first, while all-raw values put index 1 first.
    const struct {
        const char* what;
        FxRates rates;
        std::vector<std::size_t> order;
    } cases[] = {
        {"both rates: US$23,150 is ¥164,365, HK$28,800 is ¥25,920", {7.1, 0.9, ""}, {2, 1, 0, 3}},
        {"no rate: the raw live values", {}, {1, 2, 0, 3}},
        {"one rate missing: raw for all, never half converted", {7.1, {}, ""}, {1, 2, 0, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(largestFirst({cn, hk, us, tie}, markets, c.rates), c.order);
    }
    EXPECT_TRUE(largestFirst({}, {}, {}).empty());
}

}  // namespace
}  // namespace drovix::core
