// Every money text the views show, with "隐藏金额" off and on and with the
// percentages hidden too: one table over the view rules of every window.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "state/number_format.h"
#include "panels/holdings/holdings_rules.h"
#include "panels/minute_detail/minute_detail_rules.h"
#include "panels/price_monitor/price_monitor_rules.h"
#include "panels/trade_journal/trade_journal_rules.h"
#include "feeds/alert_check.h"
#include "pet/popover/popover_rows.h"
#include "speech/broadcast_text.h"

namespace drovix::pet {
namespace {

// A fixed time for holdingRows, so the rows do not depend on when the test runs.
constexpr core::EpochMs kNow = 1772416800000;

// One state that fills every text in the table below. The table reads rows by index and expects
// digits in them, so the first holding has a quantity, a cost and a quote, and the trade has both
// prices. The second holding has neither cost nor quote.
core::AppState holdingsWithCostsAndTrades() {
    core::AppState state;
    core::Position held{"a", "贵州茅台", "SH600519", 30000, {}};
    held.quantity = 20;
    held.costPrice = 1400;
    state.positions = {held, {"b", "平安银行", "SZ000001", 5000, {}}};
    core::MarketSnapshot snapshot;
    snapshot.currentPrice = 1448;
    snapshot.changePercent = 1.2;
    // The table reads the second minute row, so the trend needs more than one point.
    snapshot.trend = {1440, 1445, 1448};
    state.markets["a"] = snapshot;
    core::Trade trade;
    trade.id = "t";
    trade.type = "sell";
    trade.symbol = "SH600519";
    trade.buyPrice = 1400;
    trade.sellPrice = 1450;
    trade.quantity = 100;
    state.trades = {trade};
    state.preferences.returnDisplayMode = "holdingReturn";
    return state;
}

// Tells which switches mask a text: Money goes with hideAmounts alone, Percent only when
// hidePercentages is on as well.
enum class Kind { Money, Percent };

// One text of one view. The name appears in failure messages, and the function builds the text
// anew from whatever state it is given, so the same entry serves every combination of switches.
struct Text {
    const char* name;
    Kind kind;
    std::function<std::string(const core::AppState&)> of;
};

// The table that the first test runs through; a new view text needs one entry here to get all the
// checks. A trade's quantity counts as Money, because with the price next to it it would give the
// amount away. The entries index rows and look up market "a" directly, so they work only on states
// made by holdingsWithCostsAndTrades.
const std::vector<Text>& viewTexts() {
    using panels::holdingRows;
    static const std::vector<Text> texts = {
        {"summary total", Kind::Money, [](const auto& s) { return panels::summaryView(s, false).totalValue; }},
        {"summary holding profit", Kind::Money,
         [](const auto& s) { return panels::summaryView(s, false).holdingValue; }},
        {"summary day return", Kind::Percent, [](const auto& s) { return panels::summaryView(s, false).returnValue; }},
        {"row amount", Kind::Money, [](const auto& s) { return holdingRows(s, kNow)[0].amount; }},
        {"row latest price", Kind::Money, [](const auto& s) { return holdingRows(s, kNow)[0].latestPrice; }},
        {"row holding profit", Kind::Money, [](const auto& s) { return holdingRows(s, kNow)[0].holdingProfit; }},
        {"row share", Kind::Percent, [](const auto& s) { return holdingRows(s, kNow)[0].share; }},
        {"row change", Kind::Percent, [](const auto& s) { return holdingRows(s, kNow)[0].change; }},
        {"row holding return", Kind::Percent, [](const auto& s) { return holdingRows(s, kNow)[0].holdingReturn; }},
        {"popover change", Kind::Percent, [](const auto& s) { return popoverPositionRows(s, {})[0].change; }},
        {"trade buy price", Kind::Money,
         [](const auto& s) { return panels::tradeRowView(s.trades[0], core::figureLookOf(s.preferences)).buyPrice; }},
        {"trade sell price", Kind::Money,
         [](const auto& s) { return panels::tradeRowView(s.trades[0], core::figureLookOf(s.preferences)).sellPrice; }},
        {"trade quantity", Kind::Money,
         [](const auto& s) { return panels::tradeRowView(s.trades[0], core::figureLookOf(s.preferences)).quantity; }},
        {"trade profit", Kind::Money,
         [](const auto& s) { return panels::tradeRowView(s.trades[0], core::figureLookOf(s.preferences)).profit; }},
        {"price monitor", Kind::Money,
         [](const auto& s) { return panels::priceMonitorView(s, s.positions[0]).price; }},
        {"minute latest price", Kind::Money,
         [](const auto& s) {
             // at() throws when there is no quote for "a", so a changed test state fails loudly
             // here.
             return panels::minuteDetailView(s.positions[0], s.markets.at("a"), core::figureLookOf(s.preferences))
                 .latestPrice;
         }},
        {"minute row price", Kind::Money,
         [](const auto& s) {
             return panels::minuteDetailView(s.positions[0], s.markets.at("a"), core::figureLookOf(s.preferences))
                 .rows[1]
                 .price;
         }},
        {"minute row change percent", Kind::Percent,
         [](const auto& s) {
             return panels::minuteDetailView(s.positions[0], s.markets.at("a"), core::figureLookOf(s.preferences))
                 .rows[1]
                 .changePercent;
         }},
    };
    return texts;
}

// Everything but the two switches is the same in each state, so any difference between two texts
// comes from them.
core::AppState withDiscretion(bool hideAmounts, bool hidePercentages) {
    core::AppState state = holdingsWithCostsAndTrades();
    state.preferences.hideAmounts = hideAmounts;
    state.preferences.hidePercentages = hidePercentages;
    return state;
}

TEST(Discretion, EveryMoneyTextHidesAndPercentagesStay) {
    const core::AppState shown = withDiscretion(false, false);
    const core::AppState amountsHidden = withDiscretion(true, false);
    const core::AppState allHidden = withDiscretion(true, true);
    // The percentage switch alone changes nothing: it only adds to the first.
    const core::AppState percentSwitchAlone = withDiscretion(false, true);
    for (const Text& text : viewTexts()) {
        const std::string open = text.of(shown);
        // The open text must hold a digit. Otherwise a placeholder such as "--" could pass for a
        // percentage that rightly stays the same, without any figure having been tested.
        EXPECT_NE(open.find_first_of("0123456789"), std::string::npos) << text.name << ": " << open;
        EXPECT_EQ(text.of(percentSwitchAlone), open) << text.name;
        // With only amounts hidden, a money text must be the mask and nothing else, while a
        // percentage must equal its open form to the letter.
        EXPECT_EQ(text.of(amountsHidden), text.kind == Kind::Money ? core::kHiddenFigure : open) << text.name;
        EXPECT_EQ(text.of(allHidden), core::kHiddenFigure) << text.name;
    }
}

// These texts join an amount and a percentage, or a label and a figure, so they cannot go in the
// table, which expects the whole text to become the mask. Here each part has to follow its own
// switch and the words around it stay.
TEST(Discretion, TextsThatMixFiguresMaskEachPart) {
    const auto popoverHolding = [](const core::AppState& s) { return popoverPositionRows(s, {})[0].holding; };
    const auto minuteTotal = [](const core::AppState& s) {
        return panels::minuteDetailView(s.positions[0], s.markets.at("a"), core::figureLookOf(s.preferences))
            .totalChange;
    };
    const auto holdingLabel = [](const core::AppState& s) { return panels::summaryView(s, false).holdingLabel; };
    // (1448 − 1400) × 20 = 960, and 48 / 1400 = 3.43%.
    EXPECT_EQ(popoverHolding(withDiscretion(false, false)), "持有 +3.43% · +¥960.00");
    EXPECT_EQ(popoverHolding(withDiscretion(true, false)), "持有 +3.43% · ∗∗∗∗");
    EXPECT_EQ(popoverHolding(withDiscretion(true, true)), "持有 ∗∗∗∗ · ∗∗∗∗");
    // From the first to the last trend point: 1448 − 1440 = 8, and 8 / 1440 = 0.56%.
    EXPECT_EQ(minuteTotal(withDiscretion(false, false)), "8.000 (+0.56%)");
    EXPECT_EQ(minuteTotal(withDiscretion(true, false)), "∗∗∗∗ (+0.56%)");
    // The label holds only a percentage, so hiding amounts alone leaves it readable.
    EXPECT_EQ(holdingLabel(withDiscretion(true, false)), "持有收益 +3.43%");
    EXPECT_EQ(holdingLabel(withDiscretion(true, true)), "持有收益 ∗∗∗∗");
}

TEST(Discretion, SpokenAndNotifiedMoneyWordsHide) {
    core::AppState state = withDiscretion(false, false);
    // The holding now carries its own change of 2% and the quotes are cleared, so the spoken
    // profit follows from these two numbers. 30000 is the value after the rise: 30000 − 30000 /
    // 1.02 = 588.
    state.positions = {{"a", "贵州茅台", "SH600519", 30000, 2.0}};
    state.markets.clear();
    // The current return, then the highest profit and return so far: 900 − 588 = 312 yuan and 3.0
    // − 2.0 = 1.00 points below the high.
    const speech::BroadcastFigures figures{2.0, 900, 3.0};
    EXPECT_EQ(speech::broadcastText(state, figures, {}, true),
              "当前估算今日盈利588元。较本次记录的收益高点回落312元，约1.00个百分点。");
    state.preferences.hideAmounts = true;
    EXPECT_EQ(speech::broadcastText(state, figures, {}, true),
              "当前估算今日盈利∗∗∗∗。较本次记录的收益高点回落∗∗∗∗，约1.00个百分点。");
    // Only now is the distance in points masked too; with amounts hidden alone it is still spoken.
    state.preferences.hidePercentages = true;
    EXPECT_EQ(speech::broadcastText(state, figures, {}, true),
              "当前估算今日盈利∗∗∗∗。较本次记录的收益高点回落∗∗∗∗，约∗∗∗∗个百分点。");

    const AlertFiring firing{"a", "贵州茅台", "upper", 1450, 1440};
    // Without a look the message shows its figures, so a caller has to pass the preferences for
    // them to be masked.
    EXPECT_EQ(alertMessage(firing), "最新价 1450.0，已上穿目标价 1440.0。宠物正在奔跑提醒你。");
    EXPECT_EQ(alertMessage(firing, core::figureLookOf(state.preferences)),
              "最新价 ∗∗∗∗，已上穿目标价 ∗∗∗∗。宠物正在奔跑提醒你。");
    // Only the figure is masked. The sign still picks the words, so the text goes on telling that
    // the holdings fell.
    EXPECT_EQ(holdingsMoveText(-1.234, core::figureLookOf(state.preferences)),
              "你的总仓位当前下跌 ∗∗∗∗，熊宠物上线了。");
}

}  // namespace
}  // namespace drovix::pet
