#include "panels/price_monitor/price_monitor_rules.h"

#include <gtest/gtest.h>

#include <limits>

namespace drovix::panels {
namespace {

TEST(PriceMonitor, BandIsSnappedToTheStepOfThePrice) {
    struct Case {
        double price, step, lower, upper;
    };
    for (const auto& c : {Case{1448, 1, 1405, 1491}, Case{268.6, 0.1, 260.5, 276.7}, Case{45, 0.05, 43.65, 46.35},
                          Case{5.2, 0.01, 5.04, 5.36}, Case{0.512, 0.001, 0.497, 0.527},
                          Case{0.01, 0.001, 0.01, 0.01}, Case{1000, 1, 970, 1030}, Case{100, 0.1, 97, 103},
                          Case{10, 0.05, 9.7, 10.3}, Case{1, 0.01, 0.97, 1.03}}) {
        EXPECT_EQ(priceStep(c.price), c.step) << c.price;
        const auto band = alertBand(c.price);
        EXPECT_NEAR(band.lower, c.lower, 1e-9) << c.price;
        EXPECT_NEAR(band.upper, c.upper, 1e-9) << c.price;
    }
}

TEST(PriceMonitor, HalvesRoundUpAndNothingSnapsBelowOneStep) {
    EXPECT_DOUBLE_EQ(snapToStep(2.5, 1), 3);
    EXPECT_DOUBLE_EQ(snapToStep(0.0004, 0.001), 0.001);
    EXPECT_DOUBLE_EQ(snapToStep(1404.5, 1), 1405);
}

TEST(PriceMonitor, PriceTextDecimalsByMagnitude) {
    EXPECT_EQ(monitorPriceText(1448), "1448.0");
    EXPECT_EQ(monitorPriceText(268.6), "268.60");
    EXPECT_EQ(monitorPriceText(5.2), "5.200");
    EXPECT_EQ(monitorPriceText(0), "--");
    EXPECT_EQ(monitorPriceText(std::numeric_limits<double>::quiet_NaN()), "--");
}

core::AppState stateWithPrice(std::optional<double> price, std::string symbol = "sh600519") {
    core::AppState state;
    state.positions = {{"p1", "贵州茅台", std::move(symbol), 1000, {}}};
    core::MarketSnapshot snapshot;
    snapshot.currentPrice = price;
    state.markets["p1"] = snapshot;
    return state;
}

TEST(PriceMonitor, SwitchingOnWritesAFreshBandAndOffDeletesTheAlert) {
    auto state = stateWithPrice(45);
    auto view = priceMonitorView(state, state.positions[0]);
    EXPECT_EQ(view.subtitle, "贵州茅台 · SH600519");
    EXPECT_EQ(view.accessibleName, "贵州茅台价格监控");
    EXPECT_EQ(view.price, "45.00");
    EXPECT_EQ(view.stateText, "监控未开启");
    EXPECT_EQ(view.actionText, "开启监控");
    EXPECT_TRUE(view.actionEnabled);

    state = (*priceMonitorToggle(state, "p1"))(state);
    const auto& alert = state.priceAlerts.at("p1");
    EXPECT_TRUE(alert.isEnabled);
    EXPECT_NEAR(*alert.lowerPrice, 43.65, 1e-9);
    EXPECT_NEAR(*alert.upperPrice, 46.35, 1e-9);
    EXPECT_FALSE(alert.triggeredBoundary);
    view = priceMonitorView(state, state.positions[0]);
    EXPECT_EQ(view.stateText, "监控已开启");
    EXPECT_EQ(view.actionText, "关闭监控");

    state.priceAlerts["p1"].triggeredBoundary = "upper";
    state = (*priceMonitorToggle(state, "p1"))(state);
    EXPECT_FALSE(state.priceAlerts.contains("p1"));

    // On again after the price moved: a band around the new price, untriggered.
    state.markets["p1"].currentPrice = 50;
    state = (*priceMonitorToggle(state, "p1"))(state);
    EXPECT_NEAR(*state.priceAlerts.at("p1").lowerPrice, 48.5, 1e-9);
    EXPECT_FALSE(state.priceAlerts.at("p1").triggeredBoundary);
}

TEST(PriceMonitor, NothingSwitchesWithoutAPositivePrice) {
    for (auto price : {std::optional<double>{}, std::optional<double>{0},
                       std::optional<double>{std::numeric_limits<double>::quiet_NaN()}}) {
        const auto state = stateWithPrice(price, "");
        EXPECT_FALSE(priceMonitorToggle(state, "p1"));
        const auto view = priceMonitorView(state, state.positions[0]);
        EXPECT_FALSE(view.actionEnabled);
        EXPECT_EQ(view.price, "--");
        EXPECT_EQ(view.subtitle, "贵州茅台 · 未设置代码");
    }
}

}  // namespace
}  // namespace drovix::panels
