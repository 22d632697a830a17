#include "panels/minute_detail/minute_detail_rules.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>

#include <array>
#include <limits>

namespace drovix::panels {
namespace {

constexpr char kRed[] = "#FF4650";
constexpr char kGreen[] = "#27EF91";

core::MarketSnapshot snapshotWith(std::vector<double> trend, std::optional<double> price = {}) {
    core::MarketSnapshot snapshot;
    snapshot.trend = std::move(trend);
    snapshot.currentPrice = price;
    return snapshot;
}

const core::Position kPosition{"p1", "贵州茅台", "SH600519", 1000, {}};

TEST(MinuteNumber, DecimalsFollowTheMagnitude) {
    struct Case {
        double value;
        const char* text;
    };
    for (const auto& c : {Case{0.5, "0.5000"}, Case{12.3, "12.30"}, Case{5.4321, "5.432"}, Case{-0.3, "-0.3000"},
                          Case{-12.345, "-12.35"}, Case{0, "0.0000"}, Case{1448, "1448.00"},
                          Case{std::numeric_limits<double>::quiet_NaN(), "--"},
                          Case{std::numeric_limits<double>::infinity(), "--"}}) {
        EXPECT_EQ(minuteNumber(c.value), c.text) << c.value;
    }
}

TEST(MinuteDetail, RowsChangeFromThePreviousSampleAndTotalsSpanTheTrend) {
    const auto view = minuteDetailView(kPosition, snapshotWith({10, 10.5, 10.2}), core::FigureLook{});
    ASSERT_EQ(view.rows.size(), 3u);
    const std::vector<std::array<std::string, 5>> expected = {
        {"1", "10.00", "0.0000", "+0.00%", ""},
        {"2", "10.50", "0.5000", "+5.00%", kRed},
        {"3", "10.20", "-0.3000", "-2.86%", kGreen},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& row = view.rows[i];
        EXPECT_EQ((std::array<std::string, 5>{row.number, row.price, row.change, row.changePercent, row.color}),
                  expected[i]);
    }
    EXPECT_EQ(view.subtitle, "贵州茅台 · SH600519");
    EXPECT_EQ(view.sampleCount, "3");
    EXPECT_EQ(view.totalChange, "0.2000 (+2.00%)");
    EXPECT_EQ(view.totalColor, kRed);
    EXPECT_EQ(view.latestPrice, "10.20");  // no price: the last sample
    EXPECT_TRUE(view.emptyText.empty());
}

TEST(MinuteDetail, GreenUpStyleColoursRisesGreen) {
    const auto view = minuteDetailView(kPosition, snapshotWith({10, 11}, 11.5), core::FigureLook{false, false, "greenUpRedDown"});
    EXPECT_EQ(view.rows[1].color, kGreen);
    EXPECT_EQ(view.totalColor, kGreen);
    EXPECT_EQ(view.latestPrice, "11.50");
}

TEST(MinuteDetail, EmptyTrendShowsZeroSamplesUncoloured) {
    const auto view = minuteDetailView(kPosition, snapshotWith({}), core::FigureLook{});
    EXPECT_TRUE(view.rows.empty());
    EXPECT_EQ(view.sampleCount, "0");
    EXPECT_EQ(view.totalChange, "0.0000 (+0.00%)");
    EXPECT_EQ(view.totalColor, "");
    EXPECT_EQ(view.latestPrice, "0.0000");
    EXPECT_EQ(view.emptyText, kMinuteDetailEmptyText);
    EXPECT_EQ(view.updatedAt, "--");
}

TEST(MinuteDetail, ChangeAfterABadSampleRestartsAtZero) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const auto series = minuteSeries({0, 2, nan, 3});
    EXPECT_EQ(series.samples[1].change, 2);
    EXPECT_EQ(series.samples[1].changePercent, 0);  // previous value 0
    EXPECT_EQ(series.samples[3].change, 0);         // previous not a number
    const auto view = minuteDetailView(kPosition, snapshotWith({0, 2, nan, 3}), core::FigureLook{});
    EXPECT_EQ(view.rows[2].price, "--");
    EXPECT_EQ(view.rows[2].change, "--");
    EXPECT_EQ(view.rows[2].changePercent, "--");
    EXPECT_EQ(view.rows[2].color, "");
}

TEST(MinuteDetail, UpdateTimeIsTheLocalClock) {
    auto snapshot = snapshotWith({1});
    snapshot.updatedAt = "not a time";
    EXPECT_EQ(minuteDetailView(kPosition, snapshot, core::FigureLook{}).updatedAt, "--");
    qputenv("TZ", QByteArrayLiteral("Asia/Shanghai"));
    snapshot.updatedAt = "2026-03-02T01:31:05.120Z";
    EXPECT_EQ(minuteDetailView(kPosition, snapshot, core::FigureLook{}).updatedAt, "09:31:05");
}

}  // namespace
}  // namespace drovix::panels
