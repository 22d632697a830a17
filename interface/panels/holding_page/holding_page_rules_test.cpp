#include <gtest/gtest.h>

#include <cmath>

#include "chart_math.h"
#include "holding_page_rules.h"
#include "holding_trades.h"
#include "intraday_series.h"

namespace drovix::panels {
namespace {

std::vector<Candle> closes(std::initializer_list<double> values, std::string start = "2026-12-") {
    std::vector<Candle> out;
    int day = 1;
    for (double v : values) {
        char date[16];
        std::snprintf(date, sizeof date, "%s%02d", start.c_str(), day++);
        out.push_back({date, v, v, v, v, 100});
    }
    return out;
}

TEST(MovingAverageTest, MeanOfTheLastBarsOnceThereAreEnough) {
    const auto line = movingAverage(closes({1, 2, 3, 4, 5, 6, 7}), 5);
    EXPECT_FALSE(line[3]);
    EXPECT_DOUBLE_EQ(*line[4], 3);
    EXPECT_DOUBLE_EQ(*line[6], 5);
    EXPECT_TRUE(movingAverage(closes({1, 2}), 5)[1] == std::nullopt);
}

TEST(ChartViewportTest, ZoomPanAndOlderBars) {
    ChartViewport view;
    view.reset(640);
    EXPECT_DOUBLE_EQ(view.count(), ChartViewport::kDefaultBars);
    EXPECT_EQ(view.endIndex(), 640u);
    EXPECT_FALSE(view.atOldest());

    // Zooming in at the right edge keeps the newest bar there.
    view.zoom(3, 1.0);
    EXPECT_LT(view.count(), ChartViewport::kDefaultBars);
    EXPECT_EQ(view.endIndex(), 640u);
    // Never closer than the minimum, never wider than the series.
    view.zoom(100, 0.5);
    EXPECT_DOUBLE_EQ(view.count(), ChartViewport::kMinBars);
    view.zoom(-100, 0.5);
    EXPECT_DOUBLE_EQ(view.count(), 640);
    EXPECT_TRUE(view.atOldest());

    view.reset(640);
    view.pan(10000);  // dragged far right: the oldest bars, no further
    EXPECT_DOUBLE_EQ(view.first(), 0);
    EXPECT_TRUE(view.atOldest());
    // 320 older bars came in front: the same bars stay on screen.
    view.prepend(320);
    EXPECT_DOUBLE_EQ(view.first(), 320);
    EXPECT_FALSE(view.atOldest());

    // The pointer names the bar it is over, also past the newest of a short series.
    EXPECT_EQ(*view.indexAt(view.xOf(400, 900), 900), 400u);
    ChartViewport few;
    few.reset(5);
    EXPECT_EQ(*few.indexAt(899, 900), 4u);
    EXPECT_FALSE(ChartViewport{}.indexAt(10, 900));
}

TEST(PriceSpanTest, CoversBarsAveragesAndTheCostLine) {
    auto bars = closes({10, 11, 12});
    bars[1].high = 13;
    const auto span = priceSpan(bars, 0, 3, {movingAverage(bars, 2)}, {9});
    EXPECT_LT(span.low, 9);
    EXPECT_GT(span.high, 13);
    EXPECT_NEAR(span.priceAt(span.yOf(11.5, 0, 300), 0, 300), 11.5, 1e-9);
    const auto flat = priceSpan(closes({5, 5}), 0, 2, {}, {});
    EXPECT_GT(flat.high, flat.low);
}

TEST(IntradayAxisTest, EachMarketsSessionsAndBreaks) {
    // 2026-12-14 is an ordinary Monday everywhere.
    const IntradayAxis cn("cn", "2026-12-14"), hk("hk", "2026-12-14"), us("us", "2026-12-14");
    EXPECT_EQ(cn.slotCount(), 241);
    EXPECT_EQ(hk.slotCount(), 331);
    EXPECT_EQ(us.slotCount(), 391);
    EXPECT_EQ(*cn.slotOf("0930"), 0);
    EXPECT_EQ(*cn.slotOf("1130"), 120);
    EXPECT_EQ(*cn.slotOf("13:00"), 120);
    EXPECT_EQ(*cn.slotOf("1301"), 121);
    EXPECT_EQ(*cn.slotOf("1500"), 240);
    EXPECT_FALSE(cn.slotOf("1200"));
    EXPECT_FALSE(cn.slotOf("0915"));
    EXPECT_FALSE(cn.slotOf("9x30"));
    EXPECT_EQ(*hk.slotOf("1600"), 330);
    EXPECT_EQ(cn.labelOf(120), "11:30/13:00");
    EXPECT_EQ(hk.labelOf(150), "12:00/13:00");
    EXPECT_EQ(cn.labelOf(121), "13:01");
    EXPECT_EQ(cn.breaks(), std::vector<int>{120});
    EXPECT_TRUE(us.breaks().empty());
    EXPECT_EQ(us.labelOf(us.ticks()[1]), "12:45");
}

// The axis follows the calendar's day: a short day ends at its early close
// instead of leaving the afternoon empty.
TEST(IntradayAxisTest, ShortDaysEndAtTheirClose) {
    struct Case {
        const char* what;
        const char* market;
        const char* date;
        int slots;
        std::vector<std::string> tickLabels;
        const char* lastMinute;     // the last minute on the axis
        const char* pastTheClose;   // a minute of an ordinary day the axis leaves out
    };
    const std::vector<Case> cases = {
        {"hk ordinary day", "hk", "2026-12-23", 331, {"09:30", "12:00/13:00", "16:00"}, "1600", "1601"},
        {"hk christmas eve half day", "hk", "2026-12-24", 151, {"09:30", "10:45", "12:00"}, "1200", "1300"},
        {"hk new year's eve half day", "hk", "2026-12-31", 151, {"09:30", "10:45", "12:00"}, "1200", "1400"},
        {"us early close after thanksgiving", "us", "2026-11-27", 211, {"09:30", "11:15", "13:00"}, "1300", "1301"},
        {"us ordinary day", "us", "2026-11-30", 391, {"09:30", "12:45", "16:00"}, "1600", "1601"},
        {"cn lunch break takes no room", "cn", "2026-12-24", 241, {"09:30", "11:30/13:00", "15:00"}, "1500", "1200"},
        // A closed day has no minutes of its own; should the service send
        // some, the calendar was wrong and an ordinary day's axis holds them.
        {"us closed day", "us", "2026-11-26", 391, {"09:30", "12:45", "16:00"}, "1600", "0929"},
        {"no date", "hk", "", 331, {"09:30", "12:00/13:00", "16:00"}, "1600", "1230"},
    };
    for (const Case& c : cases) {
        const IntradayAxis axis(c.market, c.date);
        EXPECT_EQ(axis.slotCount(), c.slots) << c.what;
        std::vector<std::string> labels;
        for (int tick : axis.ticks()) labels.push_back(axis.labelOf(tick));
        EXPECT_EQ(labels, c.tickLabels) << c.what;
        EXPECT_EQ(axis.slotOf(c.lastMinute), c.slots - 1) << c.what;
        EXPECT_FALSE(axis.slotOf(c.pastTheClose)) << c.what;
    }
}

TEST(IntradayPointsTest, VolumeWithinEachMinuteAndTheAveragePrice) {
    // An A-share's volume counts lots: turnover / volume is 100 × the price.
    const std::vector<IntradaySample> cn = {{"0930", 10.00, 100, 100'000}, {"0931", 10.20, 300, 304'000},
                                          {"0931", 10.30, 400, 400'000},  // repeated minute
                                          {"1200", 10.30, 400, 400'000},  // lunch
                                          {"1301", 10.10, 250, 252'500}};  // a volume that went back
    const auto points = intradayPoints(cn, IntradayAxis("cn", "2026-12-14"));
    ASSERT_EQ(points.size(), 3u);
    EXPECT_DOUBLE_EQ(points[0].volume, 100);
    EXPECT_DOUBLE_EQ(points[1].volume, 200);
    EXPECT_DOUBLE_EQ(points[2].volume, 0);
    EXPECT_NEAR(points[1].average, 10.1333, 1e-3);
    EXPECT_EQ(points[2].slot, 121);
    EXPECT_EQ(points[2].time, "13:01");

    // Shares elsewhere; before anything trades the average is the price.
    const auto us = intradayPoints({{"0930", 480, 0, 0}, {"0931", 481, 1000, 480'500}}, IntradayAxis("us", "2026-12-14"));
    EXPECT_DOUBLE_EQ(us[0].average, 480);
    EXPECT_DOUBLE_EQ(us[1].average, 480.5);

    const auto span = intradaySpan(points, 10.0);
    EXPECT_NEAR(span.high - 10.0, 10.0 - span.low, 1e-9);  // the previous close in the middle
    EXPECT_GT(span.high, 10.20);
}

core::Trade trade(const char* date, const char* type, double price, double quantity, const char* symbol = "SH600519") {
    core::Trade t;
    t.id = std::string(date) + type;
    t.date = date;
    t.type = type;
    t.symbol = symbol;
    t.price = price;
    t.quantity = quantity;
    return t;
}

TEST(RealisedProfitTest, MovingAverageCost) {
    // Stored newest first, as the journal keeps them.
    const std::vector<core::Trade> journal = {
        trade("2026-12-20", "sell", 9, 200), trade("2026-12-10", "sell", 13, 50),
        trade("2026-12-05", "buy", 12, 100), trade("2026-12-01", "buy", 10, 100),
        trade("2026-12-02", "buy", 99, 1, "HK00700"),
    };
    const auto lots = tradesOf(journal, " sh600519 ");
    ASSERT_EQ(lots.size(), 4u);
    EXPECT_EQ(lots.front().date, "2026-12-01");
    const auto realised = realisedByMovingAverage(lots);
    // Cost 11 after both buys; +2 × 50, then −2 × the 150 still held; 50 sold without a buy.
    EXPECT_DOUBLE_EQ(realised.profit, 100 - 300);
    EXPECT_EQ(realised.sells, 2);
    EXPECT_DOUBLE_EQ(realised.unmatchedQuantity, 50);
    EXPECT_DOUBLE_EQ(realised.heldQuantity, 0);

    // A buy after a partial sell moves the cost; the sell before it does not.
    const auto again = realisedByMovingAverage(
        {{"a", "1", true, 10, 100}, {"b", "2", false, 12, 40}, {"c", "3", true, 16, 60}, {"d", "4", false, 14, 120}});
    EXPECT_DOUBLE_EQ(again.profit, 2 * 40 + (14 - 13) * 120);
}

TEST(TradeMarksTest, EachTradeOnTheBarThatHoldsIt) {
    // Week bars dated by their last trading day.
    std::vector<Candle> weeks = {{"2026-12-04"}, {"2026-12-11"}, {"2026-12-18"}};
    const std::vector<TradeLot> lots = {{"old", "2026-11-30", true, 1, 1},
                                        {"wed", "2026-12-09", true, 1, 1},
                                        {"fri", "2026-12-18", false, 1, 1},
                                        {"new", "2026-12-21", true, 1, 1}};
    const auto marks = tradeMarks(lots, weeks);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0].lot.id, "wed");
    EXPECT_EQ(marks[0].bar, 1u);
    EXPECT_EQ(marks[1].bar, 2u);
    EXPECT_EQ(*markNear(marks, 2, 1.05, 1, 0.1), 1u);
    EXPECT_FALSE(markNear(marks, 0, 1, 0.5, 0.1));
}

TEST(EarningsRowsTest, OwnCurrencyWithTheCnySumAndTheLooks) {
    core::Position hk{"p", "腾讯控股", "HK00700", 0, {}, 200.0, 400.0};
    core::MarketSnapshot snapshot;
    snapshot.currentPrice = 480;
    snapshot.changeAmount = 12;
    snapshot.changePercent = 2.56;
    core::FxRates rates;
    rates.hkdCny = 0.92;
    const std::vector<core::Trade> journal = {trade("2026-12-10", "sell", 500, 100, "HK00700"),
                                              trade("2026-12-01", "buy", 400, 300, "HK00700")};
    const auto rows = earningsRows(hk, &snapshot, journal, rates, {});
    auto row = [&](const std::string& label) {
        for (const auto& r : rows)
            if (r.label == label) return r;
        ADD_FAILURE() << label;
        return EarningsRow{};
    };
    EXPECT_EQ(row("持有数量").value, "200 股");
    EXPECT_EQ(row("持仓市值").value, "HK$9.60万");
    EXPECT_EQ(row("持仓市值").cny, "≈ ¥8.83万");
    EXPECT_EQ(row("持仓盈亏").value, "+HK$1.60万");
    EXPECT_EQ(row("持仓收益率").value, "+20.00%");
    EXPECT_EQ(row("今日盈亏").value, "+HK$2,400.00");
    EXPECT_EQ(row("已实现盈亏").value, "+HK$1.00万");
    EXPECT_EQ(row("合计盈亏").cny, "≈ +¥2.39万");

    // Without a rate no yuan figure is made up; hidden amounts mask them all.
    EXPECT_TRUE(earningsRows(hk, &snapshot, journal, {}, {})[2].cny.empty());
    core::FigureLook hidden;
    hidden.hideMoney = true;
    for (const auto& r : earningsRows(hk, &snapshot, journal, rates, hidden))
        if (r.label != "持仓收益率") EXPECT_EQ(r.value.find("HK$"), std::string::npos) << r.label;

    // A holding known by value alone: no cost, no holding profit, no sum.
    core::Position plain{"q", "贵州茅台", "SH600519", 52000, {}, {}, {}};
    const auto bare = earningsRows(plain, nullptr, {}, {}, {});
    EXPECT_EQ(bare[1].value, "--");
    EXPECT_EQ(bare[3].value, "--");
    EXPECT_EQ(bare.back().label, "已实现盈亏");
}

TEST(PageTextsTest, ReadoutsPricesAndLooks) {
    auto bars = closes({100, 102});
    bars[1].open = 101;
    bars[1].volume = 23456;
    const auto readout = candleReadout(bars, 1, "SH600519", false, {});
    EXPECT_EQ(readout.title, "2026-12-02");
    EXPECT_EQ(readout.items[4].second, "+2.00 +2.00%");
    EXPECT_EQ(readout.items[5].second, "2.35万手");
    EXPECT_EQ(readout.changeColor, core::kRedTone);

    core::FigureLook green;
    green.colorStyle = "greenUpRedDown";
    EXPECT_EQ(candleColors(green).rise, core::kGreenTone);
    core::FigureLook quiet;
    quiet.colorStyle = core::kQuietColorStyle;
    EXPECT_TRUE(candleColors(quiet).hollowRise);
    EXPECT_EQ(candleColors(quiet).rise, core::kNeutralTone);

    EXPECT_EQ(pagePriceText(3.9124, false), "3.912");
    EXPECT_EQ(pagePriceText(1700, false), "1,700.00");
    EXPECT_EQ(pagePriceText(0.8315, true), "0.8315");
    EXPECT_EQ(volumeText(123456789), "1.23亿");
    core::MarketSnapshot fund;
    fund.currentPrice = 1.842;
    fund.fundFigure = core::kFundFigureEstimate;
    fund.fundFigureTime = "2026-12-15 14:35";
    EXPECT_EQ(fundEstimateMark(&fund, {})->label, "估 1.8420 · 14:35");
    fund.fundFigure = core::kFundFigurePublished;
    EXPECT_FALSE(fundEstimateMark(&fund, {}));
    EXPECT_EQ(pageTabs(true).size(), 1u);
    EXPECT_EQ(*pageTabOf("week"), PageTab::Week);
    EXPECT_EQ(klinePeriodFor(PageTab::Month), market::KlinePeriod::Month);
}

TEST(HostAnswerTest, OnlyDrawableBarsAndMinutes) {
    const double nan = std::nan("");
    const auto bars = candlesOf({{"2026-12-01", 1, 2, 0.5, 1.5, 10},
                                 {"2026-11-30", 1, 2, 0.5, 1.5, 0},  // older than the one before: out of order
                                 {"2026-12-02", nan, 2, 0.5, 1.5, 0},
                                 {"", 1, 2, 0.5, 1.5, 0},
                                 {"2026-12-03", 1, 2, 0.5, 1.5, nan}});
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_DOUBLE_EQ(bars[0].volume, 10);
    EXPECT_EQ(bars[1].date, "2026-12-03");
    EXPECT_DOUBLE_EQ(bars[1].volume, 0);
    const auto minutes = minutesOf({"20261214", {{"0930", 10, 1, 10}, {"0931", nan, 2, 20}, {"0932", 11, nan, nan}}});
    ASSERT_EQ(minutes.samples.size(), 2u);
    EXPECT_EQ(minutes.samples[1].time, "0932");
    EXPECT_DOUBLE_EQ(minutes.samples[1].amount, 0);
    EXPECT_EQ(minutes.date, "2026-12-14");
    EXPECT_EQ(minutesOf({"20261340", {}}).date, "");
    EXPECT_EQ(minutesOf({"", {}}).date, "");
}

}  // namespace
}  // namespace drovix::panels
