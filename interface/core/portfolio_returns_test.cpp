#include "portfolio_returns.h"

#include <gtest/gtest.h>

namespace drovix::core {
namespace {

Position holding(std::string id, std::string symbol, double value, std::optional<double> manual = std::nullopt) {
    return Position{std::move(id), "name", std::move(symbol), value, manual};
}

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
    EXPECT_EQ(marketOfSymbol("QQQ"), "cn");
}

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
    EXPECT_EQ(weightedDailyReturn({holding("u", "USAAPL", 100, 5)}, none, false), 0);
    EXPECT_EQ(dayProfitEstimate({holding("u", "USAAPL", 100, 5)}, none, false), 0);

    // No weight anywhere: plain average.
    EXPECT_DOUBLE_EQ(weightedDailyReturn({holding("a", "SH1", 0, 2), holding("b", "SH2", 0, -1)}, none, true), 0.5);
    EXPECT_DOUBLE_EQ(
        weightedDailyReturn({holding("a", "SH1", 30000, 3), holding("b", "SH2", 10000, -1)}, none, true), 2);
    // A negative value weighs nothing.
    EXPECT_DOUBLE_EQ(
        weightedDailyReturn({holding("a", "SH1", -5000, 10), holding("b", "SH2", 5000, 2)}, none, true), 2);
    // Snapshots are looked up by position id.
    const std::map<std::string, MarketSnapshot> live = {{"b", snapshotWithChange(4)}};
    EXPECT_DOUBLE_EQ(weightedDailyReturn({holding("a", "SH1", 100, 0), holding("b", "SH2", 100, 0)}, live, true), 2);
    // US holdings drop out only when asked.
    EXPECT_DOUBLE_EQ(
        weightedDailyReturn({holding("a", "SH1", 100, 1), holding("u", "USAAPL", 100, 3)}, none, false), 1);
    EXPECT_DOUBLE_EQ(
        weightedDailyReturn({holding("a", "SH1", 100, 1), holding("u", "USAAPL", 100, 3)}, none, true), 2);
}

TEST(DayProfitEstimate, UndoesTheDaysMove) {
    const std::map<std::string, MarketSnapshot> none;
    EXPECT_NEAR(dayProfitEstimate({holding("a", "SH1", 10100, 1)}, none, true), 100, 1e-9);
    EXPECT_EQ(dayProfitEstimate({holding("a", "SH1", 10100, -99.5)}, none, true), 0);
    EXPECT_EQ(dayProfitEstimate({holding("a", "SH1", -10100, 1)}, none, true), 0);
    EXPECT_NEAR(dayProfitEstimate({holding("a", "SH1", 10100, 1), holding("b", "SH2", 9900, -1)}, none, true), 0, 1e-9);
}

}  // namespace
}  // namespace drovix::core
