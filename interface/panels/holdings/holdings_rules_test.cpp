/*
 * Checks the panel's texts, colours and layout rules against literal expected values, without a
 * window. Most tests start from sampleHoldings or threeMarkets, change the one quote, preference
 * or cost they are about, and compare the rows or the summary built from it. Times are passed in
 * as fixed epoch values, so market phases do not depend on when the tests run; the refresh-time
 * test sets the time zone itself. Expected sums are worked out by hand in the comments beside
 * them.
 */
#include "state/number_format.h"
#include "panels/holdings/holdings_rules.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>

#include <chrono>
#include <limits>

namespace drovix::panels {
namespace {

// The default style's colours for a rise and a fall; zero counts as a rise. The phase tags are
// compared with their own literals, because they must not follow the price colour style.
constexpr char kRed[] = "#FF4650";
constexpr char kGreen[] = "#27EF91";

// 2026-03-02 (a Monday) 10:00 in Beijing: the A-share market is open.
constexpr core::EpochMs kMondayMorningBeijing = 1772416800000;

// An empty price with a percentage stands for a quote that knows the day's move but not the price,
// so the two can be tested apart.
core::MarketSnapshot priced(std::optional<double> price, double percent, std::vector<double> trend = {1, 2}) {
    core::MarketSnapshot snapshot;
    snapshot.currentPrice = price;
    snapshot.changePercent = percent;
    snapshot.trend = std::move(trend);
    return snapshot;
}

// Each holding covers a different case: "a" has a full quote, "b" a quote without a price, "c" no
// quote at all but a day's change of its own and a negative value. None has a quantity or a cost,
// so the typed values count. The tests refer to rows by this order.
core::AppState sampleHoldings() {
    core::AppState state;
    state.positions = {{"a", "贵州茅台", "SH600519", 30000, {}},
                       {"b", "腾讯控股", "HK00700", 10000, {}},
                       {"c", "应急", "SZ000001", -5000, -1.0}};
    state.markets["a"] = priced(1448, 1.0, {1440, 1445, 1448});
    state.markets["b"] = priced(std::nullopt, -2.0);
    return state;
}

TEST(HoldingsPanel, NoPositions) {
    core::AppState state;
    const auto summary = summaryView(state, false);
    // With nothing held there is nothing to convert, so the total keeps its "¥" even though no
    // rates are passed.
    EXPECT_EQ(summary.totalValue, "¥0.00");
    EXPECT_EQ(summary.returnValue, "+0.00%");
    EXPECT_EQ(summary.returnColor, kRed);
    EXPECT_EQ(titleTexts(PanelTab::Market, false, 0).subtitle, "0 只持仓 · 每 3 秒刷新");
    // The rest text replaces only the refresh rate; the number of holdings stays in front of it.
    EXPECT_EQ(titleTexts(PanelTab::Market, false, 2, "休市 · 春节 · 2月15日 09:30 开市").subtitle,
              "2 只持仓 · 休市 · 春节 · 2月15日 09:30 开市");
    EXPECT_TRUE(holdingRows(state, kMondayMorningBeijing).empty());
}

TEST(HoldingsPanel, RowsInStoredOrderWithTheirFigures) {
    const auto state = sampleHoldings();
    const auto rows = holdingRows(state, kMondayMorningBeijing);
    ASSERT_EQ(rows.size(), 3u);

    EXPECT_EQ(rows[0].latestPrice, "1448.00");
    EXPECT_EQ(rows[0].change, "+1.00%");
    EXPECT_EQ(rows[0].toneColor, kRed);
    // The typed 30,000 is used although a price is known, because no quantity is set. The total is
    // 30,000 + 10,000 + 0, hence 75.0% here and −5,000 / 40,000 = −12.5% for the last row.
    EXPECT_EQ(rows[0].amount, "¥3.00万");
    EXPECT_EQ(rows[0].share, "75.0%");
    EXPECT_EQ(rows[0].trend, (std::vector<double>{1440, 1445, 1448}));
    EXPECT_EQ(rows[0].phase.label, "已开市");
    EXPECT_EQ(rows[0].phase.color, "#27EF91");
    EXPECT_TRUE(rows[0].monitorEnabled);
    EXPECT_EQ(rows[0].monitorTooltip, "设置价格监控");

    EXPECT_EQ(rows[1].latestPrice, "--");  // missing price
    EXPECT_FALSE(rows[1].monitorEnabled);
    EXPECT_EQ(rows[1].monitorTooltip, "等待最新价后可设置监控");
    // The day's move still colours the row when the price is missing.
    EXPECT_EQ(rows[1].toneColor, kGreen);

    // A negative value counts as 0 in the total but keeps its own amount and share.
    EXPECT_EQ(rows[2].amount, "-¥5,000.00");
    EXPECT_EQ(rows[2].share, "-12.5%");
    EXPECT_EQ(rows[2].change, "-1.00%");                    // the user's own figure
    EXPECT_EQ(rows[2].trend, (std::vector<double>{-1, -1}));  // no snapshot: [d, d]
    // No rate for the Hong Kong share: a raw sum, which is no yuan figure.
    EXPECT_EQ(summaryView(state, false).totalValue, "4.00万");
}

TEST(HoldingsPanel, CostsGiveLiveValuesHoldingFiguresAndCnyTotals) {
    auto state = sampleHoldings();
    state.positions[0].quantity = 20;  // 20 × 1448 = 28,960 live, not the typed 30,000
    state.positions[0].costPrice = 1400;
    state.markets["b"].currentPrice = 400;
    state.positions[1].quantity = 100;  // HK$40,000
    state.positions[1].costPrice = 500;

    // No rates are passed, which is the raw case: the two currencies are added as they are, and
    // the label and the tooltip both have to say so.
    const auto raw = summaryView(state, false);
    EXPECT_EQ(raw.totalLabel, "持仓总市值 · 未折算汇率");
    EXPECT_EQ(raw.totalValue, "6.90万");  // 28,960 + 40,000, as if one currency, so no "¥"
    EXPECT_EQ(raw.fxTooltip, "未折算汇率");
    EXPECT_TRUE(raw.showHolding);

    const core::FxRates rates{7.1, 0.9, "2026-03-02 10:00:00"};
    const auto summary = summaryView(state, false, rates);
    EXPECT_EQ(summary.totalLabel, "持仓总市值");
    EXPECT_EQ(summary.totalValue, "¥6.50万");  // 28,960 + 36,000
    EXPECT_EQ(summary.fxTooltip, "汇率 美元 7.1000 · 港币 0.9000（2026-03-02 10:00:00）");
    // 20 × 48 = 960 and 100 × (−100) × 0.9 = −9,000, over a cost of 28,000 + 45,000.
    EXPECT_EQ(summary.holdingValue, "-¥8,040.00");
    // The percentage, about −11.01%, goes through the program's own formatter, so this line checks
    // the figures that go into it and not how they are written.
    EXPECT_EQ(summary.holdingLabel, "持有收益 " + core::signedPercent(-8040.0 / 73000 * 100));
    EXPECT_EQ(summary.holdingColor, kGreen);

    const auto rows = holdingRows(state, kMondayMorningBeijing, rates);
    EXPECT_EQ(rows[0].amount, "¥2.90万");
    // 28,960 of 64,960. The negative holding "c" adds nothing to that total.
    EXPECT_EQ(rows[0].share, "44.6%");
    EXPECT_EQ(rows[0].holdingProfit, "+¥960.00");
    // 48 gained on a cost of 1,400 each. The next holding lost 100 of 500, a percentage that needs
    // no rate.
    EXPECT_EQ(rows[0].holdingReturn, "+3.43%");
    EXPECT_EQ(rows[0].holdingColor, kRed);
    EXPECT_EQ(rows[1].holdingReturn, "-20.00%");
    // This holding has neither a cost nor a quote; one such row does not keep the others or the
    // summary from showing their figures.
    EXPECT_EQ(rows[2].holdingProfit, "--");

    // A price of 0 falls back to the typed value and shows no holding return.
    state.markets["a"].currentPrice = 0;
    // Back to the typed 30,000: with a price of 0 the quantity would otherwise make the holding
    // worthless.
    const auto zero = holdingRows(state, kMondayMorningBeijing, rates);
    EXPECT_EQ(zero[0].amount, "¥3.00万");
    EXPECT_EQ(zero[0].holdingProfit, "--");

    // No holding with a cost: no figure, no columns.
    EXPECT_FALSE(summaryView(sampleHoldings(), false).showHolding);
}

// One holding per market, each entered by quantity and cost: 20 × ¥1,448,
// 60 × HK$480 (cost 410) and 80 × US$231.50 (cost 198.40).
core::AppState threeMarkets() {
    core::AppState state;
    state.positions = {{"cn", "贵州茅台", "SH600519", 30000, {}},
                       {"hk", "腾讯控股", "HK00700", 26000, {}},
                       {"us", "苹果", "USAAPL", 18000, {}}};
    // Matched to the positions by index, so both lists must keep the same order. Quantity times
    // price differs from each typed value, for example 28,800 against 26,000, so a row that used
    // the typed value by mistake would not pass.
    const struct {
        double quantity, cost, price;
    } figures[] = {{20, 1400, 1448}, {60, 410, 480}, {80, 198.4, 231.5}};
    for (std::size_t i = 0; i < state.positions.size(); ++i) {
        state.positions[i].quantity = figures[i].quantity;
        state.positions[i].costPrice = figures[i].cost;
        state.markets[state.positions[i].id] = priced(figures[i].price, 1.0);
    }
    return state;
}

TEST(HoldingsPanel, RowAmountsInTheirOwnCurrencySharesAndSumsInCny) {
    const core::FxRates rates{7.1, 0.9, ""};
    // In CNY: 28,960 + 25,920 + 131,492 = 186,372; raw: 28,960 + 28,800 + 18,520 = 76,280.
    const struct {
        const char* what;
        core::FxRates rates;
        // Hiding covers amounts and profits but not shares: the hidden row below expects the same
        // 13.9% as the open one.
        bool hidden;
        std::size_t row;
        const char* amount;
        const char* holdingProfit;
        // Each share is the converted value over the converted total, as in 131,492 / 186,372 =
        // 70.6%. Without rates the Hong Kong row becomes 28,800 / 76,280 = 37.8%, while its own
        // amount and profit do not change.
        const char* share;
    } cases[] = {
        {"CNY row", rates, false, 0, "¥2.90万", "+¥960.00", "15.5%"},
        {"HK row", rates, false, 1, "HK$2.88万", "+HK$4,200.00", "13.9%"},
        {"US row", rates, false, 2, "US$1.85万", "+US$2,648.00", "70.6%"},
        {"no rate known: own currencies, shares of the raw sum", {}, false, 1, "HK$2.88万", "+HK$4,200.00",
         "37.8%"},
        {"hidden amounts", rates, true, 1, core::kHiddenFigure, core::kHiddenFigure, "13.9%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for each case, so that the hidden preference cannot carry over to the next
        // one.
        core::AppState state = threeMarkets();
        state.preferences.hideAmounts = c.hidden;
        const HoldingRow row = holdingRows(state, kMondayMorningBeijing, c.rates)[c.row];
        EXPECT_EQ(row.amount, c.amount);
        EXPECT_EQ(row.holdingProfit, c.holdingProfit);
        EXPECT_EQ(row.share, c.share);
    }

    // The summary differs from the rows in that it has one figure for three currencies: it takes
    // "¥" when the rates are known and no sign at all when they are not.
    const struct {
        const char* what;
        core::FxRates rates;
        bool hidden;
        const char* totalLabel;
        const char* totalValue;
        const char* holdingValue;
    } sums[] = {
        // 960 + 4,200 × 0.9 + 2,648 × 7.1 = 23,540.80
        {"rates known", rates, false, "持仓总市值", "¥18.64万", "+¥2.35万"},
        // 960 + 4,200 + 2,648 = 7,808 of three currencies
        {"no rate known", {}, false, "持仓总市值 · 未折算汇率", "7.63万", "+7,808.00"},
        {"hidden amounts", {}, true, "持仓总市值 · 未折算汇率", core::kHiddenFigure, core::kHiddenFigure},
    };
    for (const auto& c : sums) {
        SCOPED_TRACE(c.what);
        core::AppState state = threeMarkets();
        state.preferences.hideAmounts = c.hidden;
        // The label is compared in the hidden case too, since the warning about unconverted sums
        // has to stay when the figures are covered.
        const SummaryView summary = summaryView(state, false, c.rates);
        EXPECT_EQ(summary.totalLabel, c.totalLabel);
        EXPECT_EQ(summary.totalValue, c.totalValue);
        EXPECT_EQ(summary.holdingValue, c.holdingValue);
    }
}

TEST(HoldingsPanel, HoldingColumnsGoFirstInTheNarrowLayout) {
    // Without a cost the pair stays away at any width; with one, the wide layout shows it.
    EXPECT_FALSE(visibleColumns(1000, false, false).holding);
    EXPECT_TRUE(visibleColumns(1000, false, true).holding);
    // 720 and 719 lie on either side of the limit. At 719 amount and share are still there, which
    // proves the order in which columns go.
    EXPECT_TRUE(visibleColumns(720, true, true).holding);
    EXPECT_FALSE(visibleColumns(719, true, true).holding);
    EXPECT_TRUE(visibleColumns(719, true, true).amount);
    EXPECT_FALSE(visibleColumns(590, true, true).holding);
    // The heads are addressed by index, so the count and the two positions guard against a column
    // being added or moved without its head.
    ASSERT_EQ(holdingsColumnHeads().size(), 9u);
    EXPECT_EQ(holdingsColumnHeads()[6].wide, "持有收益");
    EXPECT_EQ(holdingsColumnHeads()[7].wide, "持有收益率");
}

TEST(HoldingsPanel, PriceZeroShowsButCannotBeMonitored) {
    auto state = sampleHoldings();
    state.markets["a"].currentPrice = 0;
    auto row = holdingRows(state, kMondayMorningBeijing)[0];
    // Zero is a finite price and is written out; only a missing or non-finite one becomes "--".
    // Monitoring asks for more, a price above zero.
    EXPECT_EQ(row.latestPrice, "0.00");
    EXPECT_FALSE(row.monitorEnabled);
    state.markets["a"].currentPrice = 12345.67;
    // From 10,000 on there is one decimal, so .67 is rounded to .7.
    EXPECT_EQ(holdingRows(state, kMondayMorningBeijing)[0].latestPrice, "12345.7");
    state.markets["a"].currentPrice = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(holdingRows(state, kMondayMorningBeijing)[0].latestPrice, "--");
}

TEST(HoldingsPanel, MonitoredRowsSaySo) {
    auto state = sampleHoldings();
    // Alerts are found by position id, the map's key. The quote of "a" has a price, so the tooltip
    // offers to change the monitor instead of waiting for a price.
    state.priceAlerts["a"] = {"a", 1405, 1491, true, std::nullopt};
    const auto row = holdingRows(state, kMondayMorningBeijing)[0];
    EXPECT_TRUE(row.monitored);
    EXPECT_EQ(row.monitorLabel, "已监控");
    EXPECT_EQ(row.monitorTooltip, "修改价格监控");
}

TEST(HoldingsPanel, GreenUpStyleColoursARiseGreen) {
    auto state = sampleHoldings();
    // This swaps the two tone colours. Row 1 has no price, so it also shows that the colour comes
    // from the day's change alone.
    state.preferences.priceColorStyle = "greenUpRedDown";
    const auto rows = holdingRows(state, kMondayMorningBeijing);
    EXPECT_EQ(rows[0].toneColor, kGreen);
    EXPECT_EQ(rows[1].toneColor, kRed);
    EXPECT_EQ(rows[0].phase.color, "#27EF91");  // phase tags ignore the style
}

TEST(HoldingsPanel, PhaseTagsByMarketAndTime) {
    // Saturday in both zones.
    const core::EpochMs saturday = kMondayMorningBeijing - 2 * 24 * 3600 * 1000LL;
    // A closed market keeps the amber colour; the label is what tells it from the other amber
    // phases.
    EXPECT_EQ(phaseTag("SH600519", saturday).label, "休市");
    EXPECT_EQ(phaseTag("SH600519", saturday).color, "#D5AA45");
    // 22:00 Monday in Beijing is 09:00 in New York: US pre-market.
    EXPECT_EQ(phaseTag("USAAPL", kMondayMorningBeijing + 12 * 3600 * 1000LL).label, "盘前交易");
    // 10:00 Monday in Beijing is 21:00 Sunday in New York: the overnight session.
    const auto overnight = phaseTag("USAAPL", kMondayMorningBeijing);
    // The same instant that opens the A-share market in the tests above is an overnight session
    // for a US symbol: the phase is worked out per symbol, not once for the panel.
    EXPECT_EQ(overnight.label, "隔夜交易");
    EXPECT_EQ(overnight.color, "#69A9FF");
}

TEST(HoldingsPanel, AFundSaysWhatItsFigureIs) {
    core::AppState state;
    state.positions = {{"f", "招商中证白酒指数(LOF)A", "OF161725", 10000, {}}};
    // Replaces the fund's quote and returns its fresh row. The platform source is set in every
    // case, also for published values, so an empty badge there proves that the kind of figure
    // decides and not the note alone.
    auto fund = [&](const char* figure, const char* time) {
        auto snapshot = priced(0.8201, 0.96);
        snapshot.fundFigure = figure;
        snapshot.fundFigureTime = time;
        snapshot.fundEstimate.source = core::kFundEstimatePlatform;  // what the platform's estimate carries
        state.markets["f"] = snapshot;
        return holdingRows(state, kMondayMorningBeijing).front();
    };
    // The label takes the clock time from an estimate and the month and day from a published or
    // previous value; the last case has no known kind and falls back to the general fund label.
    const struct {
        const char* figure;
        const char* time;
        const char* label;
        const char* badge;
    } cases[] = {
        {core::kFundFigureEstimate, "2026-03-02 09:59", "09:59", "估"},
        {core::kFundFigurePending, "2026-03-02 15:00", "净值待更新", "估"},
        {core::kFundFigurePublished, "2026-03-02", "净值 03-02", ""},
        {core::kFundFigurePrevious, "2026-02-27", "净值 02-27", ""},
        {"", "", "场外基金", ""},
    };
    for (const auto& c : cases) {
        const auto row = fund(c.figure, c.time);
        EXPECT_EQ(row.phase.label, c.label) << c.figure;
        EXPECT_EQ(row.fundBadge, c.badge) << c.figure;
        // Four decimals for a fund, where a stock's price would be cut to "0.82".
        EXPECT_EQ(row.latestPrice, "0.8201") << c.figure;
    }
    // Our own estimate from the holdings says so, with its period and its recent error.
    auto ours = [&](const char* figure, core::FundEstimateNote note) {
        auto snapshot = priced(0.8201, 0.96);
        snapshot.fundFigure = figure;
        snapshot.fundFigureTime = "2026-03-02 10:30";
        snapshot.fundEstimate = std::move(note);
        state.markets["f"] = snapshot;
        return holdingRows(state, kMondayMorningBeijing).front();
    };
    // No error has been measured yet, so the tooltip must end after its first line.
    const auto fresh = ours(core::kFundFigureEstimate, {core::kFundEstimateHoldings, "2025-12-31", std::nullopt, 0, false});
    EXPECT_EQ(fresh.fundBadge, "算");
    EXPECT_EQ(fresh.fundTooltip, "按2025年4季度披露的前十大持仓估算，非官方数据");
    EXPECT_FALSE(fresh.fundFaint);
    // A pending figure keeps its badge as long as an estimate stands behind it, and the measured
    // error follows on a second line.
    const auto judged = ours(core::kFundFigurePending, {core::kFundEstimateHoldings, "2025-12-31", 0.42, 20, false});
    EXPECT_EQ(judged.fundBadge, "算");
    EXPECT_EQ(judged.fundTooltip, "按2025年4季度披露的前十大持仓估算，非官方数据\n近20日估算误差 0.42%");
    const auto far = ours(core::kFundFigureEstimate, {core::kFundEstimateHoldings, "2025-12-31", 1.35, 6, true});
    // A large error has two effects, a fainter row and an added phrase in the tooltip; both are
    // checked.
    EXPECT_TRUE(far.fundFaint);
    EXPECT_NE(far.fundTooltip.find("近6日估算误差 1.35%，误差较大"), std::string::npos);
    const auto platform = ours(core::kFundFigureEstimate, {core::kFundEstimatePlatform, "", std::nullopt, 0, false});
    // The platform's estimate gets the other badge and is not drawn faint.
    EXPECT_EQ(platform.fundBadge, "估");
    EXPECT_FALSE(platform.fundFaint);
    // After the close a fund nobody estimated awaits its value with the last
    // published one: no badge, no estimate's tooltip.
    const auto awaited = ours(core::kFundFigurePending, {});
    EXPECT_EQ(awaited.phase.label, "净值待更新");
    EXPECT_EQ(awaited.fundBadge, "");
    EXPECT_EQ(awaited.fundTooltip, "");
    // Reads the state left by the call just above, which stored a pending figure with an empty
    // note, so it has to stay directly after it.
    EXPECT_EQ(core::fundEstimateNotice(state), "");
    // A published value is no estimate of anyone's, whatever note came before.
    EXPECT_EQ(ours(core::kFundFigurePublished, {core::kFundEstimateHoldings, "2025-12-31", 2.0, 3, true}).fundBadge, "");
    // Only the four quarter ends are turned into a quarter; a month end such as August 31 comes
    // back as it was given.
    EXPECT_EQ(reportPeriodText("2026-06-30"), "2026年2季度");
    EXPECT_EQ(reportPeriodText("2026-08-31"), "2026-08-31");

    // A stock never carries the badge.
    state.positions.push_back({"s", "贵州茅台", "SH600519", 10000, {}});
    // The stock is added last and rows keep the stored order, so back() is the stock and not the
    // fund.
    EXPECT_EQ(holdingRows(state, kMondayMorningBeijing).back().fundBadge, "");
}

TEST(HoldingsPanel, NarrowLayoutRules) {
    // Each side is tested at its limit with the other one large enough, as either alone makes the
    // layout narrow.
    EXPECT_FALSE(isNarrowLayout(1000, 680));
    EXPECT_TRUE(isNarrowLayout(819, 680));
    EXPECT_FALSE(isNarrowLayout(820, 540));
    EXPECT_TRUE(isNarrowLayout(820, 539));

    // 800 px wide: fixed title, no subtitle, market content whatever the tab.
    EXPECT_EQ(titleTexts(PanelTab::Trades, true, 3).title, "持仓设置");
    EXPECT_EQ(titleTexts(PanelTab::Trades, true, 3).subtitle, "");
    EXPECT_EQ(titleTexts(PanelTab::Trades, false, 3).title, "交易记录");
    EXPECT_EQ(titleTexts(PanelTab::Trades, false, 3).subtitle, "本地记录 · 手动维护");
    EXPECT_EQ(summaryView(core::AppState{}, true).totalLabel, "持仓市值");
    EXPECT_EQ(summaryView(core::AppState{}, true).returnLabel, "今日收益");

    // One money flag stands for amount and share, since the two columns come and go together.
    struct Case {
        double width;
        bool narrow, sparkline, money;
    };
    // Each limit is tested on both sides: 600 and 599 for the money columns, 430 and 429 for the
    // sparkline. The last case is 300 wide but not marked narrow and keeps everything, because the
    // flag decides before the width does.
    for (const auto& c : {Case{1000, false, true, true}, Case{800, true, true, true}, Case{600, true, true, true},
                          Case{599, true, true, false}, Case{430, true, true, false}, Case{429, true, false, false},
                          Case{300, false, true, true}}) {
        const auto columns = visibleColumns(c.width, c.narrow);
        EXPECT_EQ(columns.sparkline, c.sparkline) << c.width;
        EXPECT_EQ(columns.amount, c.money) << c.width;
        EXPECT_EQ(columns.share, c.money) << c.width;
    }
}

TEST(HoldingsPanel, TitleButtonsByLayout) {
    // Collects keys and not positions, so that the order and the choice of buttons are checked in
    // one comparison.
    auto visibleKeys = [](bool narrow) {
        std::vector<std::string> keys;
        for (const auto& button : titleButtons(narrow, false, false)) {
            if (button.visible) keys.push_back(button.key);
        }
        return keys;
    };
    EXPECT_EQ(visibleKeys(false), (std::vector<std::string>{"addStock", "shareCard", "indexBar", "settings",
                                                             "petStore", "alpaca", "debug", "hideAmounts", "pin",
                                                             "collapse"}));
    EXPECT_EQ(visibleKeys(true), (std::vector<std::string>{"addStock", "refresh", "shareCard", "alpaca",
                                                            "returnsCalendar", "hideAmounts", "pin", "collapse"}));
    // Buttons a layout hides are still in the list, so the indices below hold for both: 1 is
    // refresh, 8 the calendar, 9 the eye, 10 the pin and 11 collapse.
    const auto buttons = titleButtons(true, true, true);
    ASSERT_EQ(buttons.size(), 12u);
    EXPECT_EQ(buttons[0].tooltip, "添加股票");
    EXPECT_FALSE(buttons[0].showsLabel);
    EXPECT_TRUE(titleButtons(false, false, false)[0].showsLabel);
    EXPECT_TRUE(buttons[1].spinning);
    EXPECT_TRUE(buttons[10].active);
    EXPECT_EQ(buttons[10].icon, "pinned");
    // The pin is off here while a refresh runs, so its picture must be the plain key again.
    EXPECT_EQ(titleButtons(true, false, true)[10].icon, "pin");
    EXPECT_EQ(buttons[11].icon, "collapse");
    EXPECT_EQ(buttons[11].tooltip, "收起为桌宠");
    EXPECT_FALSE(buttons[8].active);
    EXPECT_TRUE(titleButtons(true, false, false, false, true)[8].active);  // the calendar is showing
    // The eye names what a click does and looks pressed while amounts are hidden.
    EXPECT_EQ(buttons[9].tooltip, "隐藏金额");
    EXPECT_FALSE(buttons[9].active);
    const auto hidden = titleButtons(false, false, false, true)[9];
    EXPECT_EQ(hidden.tooltip, "显示金额");
    EXPECT_TRUE(hidden.active);
    EXPECT_EQ(hidden.icon, "amountsHidden");
}

TEST(HoldingsPanel, SyncAndRefreshStatus) {
    // The update time arrives in UTC and is shown in local time, so the zone must be set before
    // the first conversion: 01:31:05 UTC is 09:31:05 in Shanghai. It stays set for the rest of the
    // process.
    qputenv("TZ", QByteArrayLiteral("Asia/Shanghai"));
    EXPECT_EQ(refreshStatusText(std::nullopt, false), "等待行情");
    EXPECT_EQ(refreshStatusText(std::nullopt, true), "正在刷新…");
    // A text that is no time behaves like a missing one in both refresh states and is never shown
    // as it is.
    EXPECT_EQ(refreshStatusText("yesterday-ish", false), "等待行情");
    EXPECT_EQ(refreshStatusText("yesterday-ish", true), "正在刷新…");
    EXPECT_EQ(refreshStatusText("2026-03-02T01:31:05.000Z", false), "09:31:05 更新");

    const auto ok = syncStatus(std::nullopt, std::nullopt, false);
    EXPECT_EQ(ok.headline, "主要指数与持仓分时");
    EXPECT_FALSE(ok.isError);
    // With a message present the headline is that message, word for word.
    const auto failed = syncStatus("行情连接失败，当前展示最后一次本地数据", std::nullopt, false);
    EXPECT_TRUE(failed.isError);
    EXPECT_EQ(failed.headline, "行情连接失败，当前展示最后一次本地数据");
    // A source's notice shows in the same line, after a quote failure.
    const auto notice = syncStatus(std::nullopt, std::nullopt, false, "财联社电报暂时无法获取");
    EXPECT_TRUE(notice.isError);
    EXPECT_EQ(notice.headline, "财联社电报暂时无法获取");
    // With both present the quote failure takes the line and the notice is not added to it.
    EXPECT_EQ(syncStatus("行情连接失败，当前展示最后一次本地数据", std::nullopt, false, "财联社电报暂时无法获取").headline,
              "行情连接失败，当前展示最后一次本地数据");
}

}  // namespace
}  // namespace drovix::panels
