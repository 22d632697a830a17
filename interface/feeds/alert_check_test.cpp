/*
 * Runs the alert check against a state held by the fixture and compares the stored boundaries, the
 * spoken texts and the recorded notices. A test sets a price and reports the change; the check
 * then writes back through the fixture's update step, which reports again before it returns, as a
 * real window would. Each stored change therefore also exercises the guard against re-entry. The
 * last test calls the text functions and the holdings notice directly, without the fixture.
 */
#include "feeds/alert_check.h"

#include <gtest/gtest.h>

#include <memory>

namespace drovix::pet {
namespace {

class RecordingNotifier : public Notifier {
public:
    void notify(const DesktopNotice& notice, std::function<void(bool)> done) override {
        notices.push_back(notice);
        if (done) done(true);
    }
    std::vector<DesktopNotice> notices;
};

struct Spoken {
    std::string text;
    bool headphonesOnly;
};

class AlertCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        state.positions = {{"p1", "贵州茅台", "SH600519", 100, std::nullopt}, {"p2", "腾讯控股", "HK00700", 100, std::nullopt}};
        // Only p1 starts with an alert, from 97 to 103 and not yet triggered; p2 stays silent
        // until a test gives it one.
        state.priceAlerts["p1"] = {"p1", 97, 103, true, std::nullopt};
        LoopContext context;
        // These lambdas read the fixture's members when called, so the context can be built before
        // `check` exists.
        context.state = {[this]() -> const core::AppState& { return state; }, [] { return true; },
                         [this](std::function<core::AppState(core::AppState)> step) {
                             state = step(state);
                             // Counted before the nested report, so a second update made from
                             // inside it would show up in the total.
                             ++updates;
                             check->onStateChanged();  // as the window reports every change
                         }};
        check = std::make_unique<AlertCheck>(context, notifier, [this](const std::string& text, bool headphonesOnly) {
            spoken.push_back({text, headphonesOnly});
        });
    }

    void price(const std::string& id, std::optional<double> value) {
        state.markets[id].currentPrice = value;
        check->onStateChanged();
    }

    core::AppState state;
    int updates = 0;
    std::vector<Spoken> spoken;
    std::shared_ptr<RecordingNotifier> notifier = std::make_shared<RecordingNotifier>();
    // Declared last and so destroyed first, while the state and the lists its callbacks use are
    // still alive.
    std::unique_ptr<AlertCheck> check;
};

TEST_F(AlertCheckTest, CrossingABoundFiresOnceAndReturningReArmsSilently) {
    // Exactly on the upper bound, which already counts as crossed.
    price("p1", 103);
    EXPECT_EQ(state.priceAlerts.at("p1").triggeredBoundary, "upper");
    ASSERT_EQ(spoken.size(), 1u);
    EXPECT_EQ(spoken[0].text, "价格监控提醒。贵州茅台，最新价 103.00，已上穿目标价 103.00。宠物正在奔跑提醒你。");
    EXPECT_TRUE(spoken[0].headphonesOnly);
    ASSERT_EQ(notifier->notices.size(), 1u);
    EXPECT_EQ(notifier->notices[0].title, "贵州茅台 · 价格监控");
    EXPECT_EQ(notifier->notices[0].body, "最新价 103.00，已上穿目标价 103.00。宠物正在奔跑提醒你。");
    EXPECT_TRUE(notifier->notices[0].link.empty());

    price("p1", 104);  // still above: nothing new
    // Back between the bounds: the stored boundary is cleared, yet the spoken count stays at one.
    price("p1", 100);
    EXPECT_EQ(state.priceAlerts.at("p1").triggeredBoundary, std::nullopt);
    EXPECT_EQ(spoken.size(), 1u);

    price("p1", 96.5);
    EXPECT_EQ(state.priceAlerts.at("p1").triggeredBoundary, "lower");
    ASSERT_EQ(spoken.size(), 2u);
    EXPECT_EQ(notifier->notices.back().body, "最新价 96.50，已下穿目标价 97.00。宠物正在奔跑提醒你。");
}

TEST_F(AlertCheckTest, AFundsEstimateSaysWhoseItIsWhenItFires) {
    // Prices below 10 show three decimals, so 2.1172 reads 2.117 and the 2.11 target reads 2.110.
    state.positions.push_back({"f", "易方达蓝筹精选混合", "OF005827", 100, std::nullopt});
    state.priceAlerts["f"] = {"f", 2.0, 2.11, true, std::nullopt};
    state.markets["f"].fundFigure = core::kFundFigureEstimate;
    state.markets["f"].fundEstimate.source = core::kFundEstimateHoldings;
    price("f", 2.1172);
    ASSERT_EQ(notifier->notices.size(), 1u);
    EXPECT_EQ(notifier->notices[0].body, "持仓估算 2.117，已上穿目标价 2.110。宠物正在奔跑提醒你。");
    state.markets["f"].fundEstimate.source = core::kFundEstimatePlatform;
    // From above 2.11 straight to below 2.0: the boundary changes from upper to lower without an
    // empty one between, and that fires as well.
    price("f", 1.99);
    EXPECT_EQ(notifier->notices.back().body, "估值 1.990，已下穿目标价 2.000。宠物正在奔跑提醒你。");
    // The estimate's source is still set, but a published figure takes the plain price label.
    state.markets["f"].fundFigure = core::kFundFigurePublished;
    price("f", 2.2);
    EXPECT_EQ(notifier->notices.back().body, "最新价 2.200，已上穿目标价 2.110。宠物正在奔跑提醒你。");
}

TEST_F(AlertCheckTest, NoLivePriceOrDisabledAlertNeverFires) {
    // Missing, zero and negative prices. Without the guard, 0 and -5 would lie below the lower
    // bound of 97 and fire.
    for (const std::optional<double> none : {std::optional<double>(), std::optional<double>(0.0), std::optional<double>(-5.0)}) {
        price("p1", none);
        EXPECT_EQ(state.priceAlerts.at("p1").triggeredBoundary, std::nullopt);
    }
    state.priceAlerts["p1"].isEnabled = false;
    price("p1", 200);
    EXPECT_EQ(state.priceAlerts.at("p1").triggeredBoundary, std::nullopt);
    // An alert with one bound only watches that bound.
    state.priceAlerts["p2"] = {"p2", std::nullopt, 400, true, std::nullopt};
    // Far below the upper bound of 400, and with no lower bound the boundary stays empty, as
    // stored.
    price("p2", 1);
    EXPECT_EQ(state.priceAlerts.at("p2").triggeredBoundary, std::nullopt);
    EXPECT_TRUE(spoken.empty());
    // No update at all: a check without changes must not write the state.
    EXPECT_EQ(updates, 0);
}

TEST_F(AlertCheckTest, AlertsCrossedTogetherAreStoredInOneStepAndFireInHoldingOrder) {
    state.priceAlerts["p2"] = {"p2", 300, 400, true, std::nullopt};
    // Both prices are set directly, because price() would report after each one and split the
    // crossings into two updates. p2 is set first, yet p1 must fire first, as it comes first in
    // the positions.
    state.markets["p2"].currentPrice = 299.5;
    state.markets["p1"].currentPrice = 1234.56;
    state.preferences.liveBroadcastEnabled = false;
    check->onStateChanged();
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(spoken.empty());
    ASSERT_EQ(notifier->notices.size(), 2u);
    EXPECT_EQ(notifier->notices[0].body, "最新价 1234.6，已上穿目标价 103.00。宠物正在奔跑提醒你。");
    EXPECT_EQ(notifier->notices[1].title, "腾讯控股 · 价格监控");

    // With notifications off the next crossing is only spoken.
    state.preferences.notificationsEnabled = false;
    state.preferences.liveBroadcastEnabled = true;
    state.preferences.headphonesOnly = false;
    // p1 goes from upper to lower and fires; p2 is still at its stored lower boundary, so just one
    // text is spoken.
    price("p1", 50);
    EXPECT_EQ(notifier->notices.size(), 2u);
    ASSERT_EQ(spoken.size(), 1u);
    EXPECT_FALSE(spoken[0].headphonesOnly);
}

TEST(AlertTexts, PricesAndTheHoldingsMoveNotice) {
    EXPECT_EQ(alertPriceText(1234.56), "1234.6");
    // 1000 and 10 sit on the thresholds and belong to the upper range, with one and two decimals.
    EXPECT_EQ(alertPriceText(1000), "1000.0");
    EXPECT_EQ(alertPriceText(45.678), "45.68");
    EXPECT_EQ(alertPriceText(10), "10.00");
    EXPECT_EQ(alertPriceText(3.14159), "3.142");

    EXPECT_EQ(holdingsMoveText(-1.234), "你的总仓位当前下跌 1.23%，熊宠物上线了。");
    // Zero takes the rising text.
    EXPECT_EQ(holdingsMoveText(0), "你的总仓位当前上涨 0.00%，牛宠物正在庆祝。");

    core::AppState state;
    RecordingNotifier notifier;
    std::vector<std::string> spoken;
    const Speak speak = [&](const std::string& text, bool) { spoken.push_back(text); };
    playHoldingsMoveNotice(state, 2.5, &notifier, speak);
    ASSERT_EQ(notifier.notices.size(), 1u);
    EXPECT_EQ(notifier.notices[0].title, "持仓异动提醒");
    EXPECT_EQ(notifier.notices[0].body, "你的总仓位当前上涨 2.50%，牛宠物正在庆祝。");
    EXPECT_EQ(spoken, std::vector<std::string>{notifier.notices[0].body});

    // Switching notifications off silences the speech too, so both counts stay at one.
    state.preferences.notificationsEnabled = false;
    playHoldingsMoveNotice(state, 2.5, &notifier, speak);
    EXPECT_EQ(notifier.notices.size(), 1u);
    EXPECT_EQ(spoken.size(), 1u);
}

}  // namespace
}  // namespace drovix::pet
