// The card's texts from a breakdown: movers, market bars, the rates' part,
// the index, hidden amounts and the quiet look.
#include "panels/attribution/attribution_card.h"

#include "state/attribution_text.h"

#include <gtest/gtest.h>


namespace drovix::panels {
namespace {

core::Position holding(std::string id, std::string name, std::string symbol, double value, double change) {
    return core::Position{std::move(id), std::move(name), std::move(symbol), value, change};
}

core::FxRates movedRates() {
    core::FxRates rates{7.2, 0.9, ""};
    rates.usdCnyPreviousClose = 7.1;
    rates.hkdCnyPreviousClose = 0.92;
    return rates;
}

std::vector<core::Position> mixed() {
    return {holding("cn", "贵州茅台", "SH600519", 10'100, 1), holding("hk", "腾讯控股", "HK00700", 5'100, -2),
            holding("us", "苹果", "USAAPL", 1'010, 1)};
}

TEST(AttributionCardTest, MoversMarketsRatesAndTheIndex) {
    const auto day = core::dayAttribution(mixed(), {}, true, movedRates());
    core::SpanBenchmark month;
    month.days = 3;
    month.compoundPercent = 3.2;
    month.portfolioCompared = 3.2;
    month.benchmarkCompound = 1.1;
    const auto card = attributionCard(day, 0.4, month, movedRates(), core::FigureLook{});
    EXPECT_EQ(card.benchmarkLine, "沪深300 +0.40% · 跑输沪深300 0.03%");
    EXPECT_EQ(card.monthLine, "本月 +3.20% · 沪深300 +1.10% · 跑赢沪深300 2.10%");
    ASSERT_EQ(card.risers.size(), 2u);
    EXPECT_EQ(card.risers[0].name, "贵州茅台");
    EXPECT_DOUBLE_EQ(card.risers[0].fraction, 1.0);
    ASSERT_EQ(card.fallers.size(), 1u);
    EXPECT_EQ(card.fallers[0].name, "腾讯控股");
    EXPECT_EQ(card.fallers[0].note, "含汇率 -¥102.00");
    EXPECT_EQ(card.risers[1].profit, "+¥172.00");
    ASSERT_EQ(card.markets.size(), 3u);
    EXPECT_EQ(card.markets[2].name, "美股");
    EXPECT_EQ(card.rateLine, "汇率影响 -¥1.00（美元 7.1000→7.2000 · 港币 0.9200→0.9000）");
    EXPECT_TRUE(card.restingLine.empty());
    EXPECT_EQ(core::topTwoLine(day, core::FigureLook{}), "贵州茅台+0.46%  腾讯控股-0.42%");
}

TEST(AttributionCardTest, HiddenAmountsQuietLookUnknownRatesAndRest) {
    core::FigureLook hidden{true, true, "redUpGreenDown"};
    const auto day = core::dayAttribution(mixed(), {}, true, core::FxRates{7.2, 0.9, ""}, {"hk"});
    const auto card = attributionCard(day, std::nullopt, std::nullopt, {}, hidden);
    EXPECT_EQ(card.returnText, core::kHiddenFigure);
    EXPECT_EQ(card.profitText, core::kHiddenFigure);
    EXPECT_EQ(card.risers[0].profit, core::kHiddenFigure);
    EXPECT_EQ(card.benchmarkLine, "沪深300 暂无行情");
    EXPECT_EQ(card.rateLine, "汇率影响未知：汇率服务未给出昨收价");
    EXPECT_EQ(card.restingLine, "港股今日休市，涨跌不计入");
    EXPECT_TRUE(core::topTwoLine(day, hidden).empty());

    core::FigureLook quiet;
    quiet.colorStyle = core::kQuietColorStyle;
    const auto calm = attributionCard(day, 0.1, std::nullopt, {}, quiet);
    EXPECT_EQ(calm.returnColor, quiet.color(1));
    EXPECT_EQ(calm.returnColor, quiet.color(-1)) << "the quiet look paints no red or green";
    EXPECT_EQ(calm.returnText.rfind("▲", 0), 0u);

    const auto none = attributionCard(core::dayAttribution({}, {}, true, {}), std::nullopt, std::nullopt, {},
                                      core::FigureLook{});
    EXPECT_EQ(none.emptyText, "暂无持仓");
    EXPECT_TRUE(none.rateLine.empty());
}

TEST(AttributionCardTest, TheMonthCountsTodayLiveOnlyOnATradingDay) {
    core::AppState state;
    state.positions = {holding("cn", "贵州茅台", "SH600519", 10'100, 1)};
    state.indices = {{"sh000300", "沪深300", "SH000300", 3'900, 0, 0.4}};
    core::ReturnsDays history;
    history["2026-12-14"] = core::ReturnsDay{"2026-12-14", 2, 200, 10'000, true, {}, 1};
    const auto tuesday = *core::instantOfLocal("2026-12-15", 15 * 60 + 30, core::kShanghaiZone);
    const auto card = attributionCardOf(state, {}, history, tuesday);
    // 1.02 × 1.01 against 1.01 × 1.004.
    EXPECT_EQ(card.monthLine, "本月 +3.02% · 沪深300 +1.40% · 跑赢沪深300 1.62%");
    const auto saturday = *core::instantOfLocal("2026-12-19", 10 * 60, core::kShanghaiZone);
    EXPECT_EQ(attributionCardOf(state, {}, history, saturday).monthLine,
              "本月 +2.00% · 沪深300 +1.00% · 跑赢沪深300 1.00%");
}

}  // namespace
}  // namespace drovix::panels
