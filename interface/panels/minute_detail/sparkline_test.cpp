#include "panels/minute_detail/sparkline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace drovix::panels {
namespace {

using Points = std::vector<SparkPoint>;

TEST(Sparkline, PointsSpanTheBoxByTheirCoordinates) {
    const auto geometry = sparklineGeometry({10, 10.5, 10.2});
    // range 0.5: y = 50 - (v - 10) / 0.5 * 46
    EXPECT_EQ(geometry.points, (Points{{0, 50}, {103, 4}, {206, 31.6}}));
    EXPECT_EQ(geometry.dot, (SparkPoint{206, 31.6}));
}

TEST(Sparkline, CoordinatesCarryOneDecimal) {
    const auto geometry = sparklineGeometry({1, 2, 3, 2.5});
    // x = i / 3 * 206 = 68.67 and 137.33; y of 2.5 = 50 - 0.75 * 46 = 15.5
    EXPECT_EQ(geometry.points, (Points{{0, 50}, {68.7, 27}, {137.3, 4}, {206, 15.5}}));
}

TEST(Sparkline, FlatTrendLiesOnTheBottomLine) {
    const auto geometry = sparklineGeometry({5, 5, 5});
    for (const auto& point : geometry.points) EXPECT_EQ(point.y, 50);
    EXPECT_EQ(geometry.dot, (SparkPoint{206, 50}));
}

TEST(Sparkline, EmptyAndSingleValuesDrawOnlyTheDot) {
    for (const auto& values : {std::vector<double>{}, std::vector<double>{42}}) {
        const auto geometry = sparklineGeometry(values);
        EXPECT_EQ(geometry.points, (Points{{0, 50}}));
        EXPECT_EQ(geometry.dot, (SparkPoint{206, 50}));
    }
}

TEST(Sparkline, NonFiniteSamplesAreLeftOut) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const auto geometry = sparklineGeometry({nan, 1, inf, 2});
    EXPECT_EQ(geometry.points, (Points{{0, 50}, {206, 4}}));
    EXPECT_EQ(sparklineGeometry({nan, nan}).points, (Points{{0, 50}}));
}

TEST(Sparkline, LongTrendKeepsEveryPointInsideTheBox) {
    std::vector<double> values;
    for (int i = 0; i < 5000; ++i) values.push_back(100 + std::sin(i / 50.0));
    const auto geometry = sparklineGeometry(values);
    ASSERT_EQ(geometry.points.size(), 5000u);
    for (const auto& point : geometry.points) {
        EXPECT_GE(point.x, 0);
        EXPECT_LE(point.x, 206);
        EXPECT_GE(point.y, 4);
        EXPECT_LE(point.y, 50);
    }
    EXPECT_EQ(geometry.points.back().x, 206);
}

}  // namespace
}  // namespace drovix::panels
