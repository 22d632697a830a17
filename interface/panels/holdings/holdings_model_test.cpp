// The panel's view-models over a state of their own: what the view would show
// and what each action writes, without a window.
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>

#include "panels/holdings/holdings_model.h"
#include "viewkit/fake_host.h"

namespace drovix::panels {
namespace {

// 2026-03-02 (a Monday) 10:00 in Beijing.
constexpr core::EpochMs kMondayMorningBeijing = 1772416800000;

// Two holdings, of which just "a" has a quote, so tests can use "b" for the case without a price.
// The 30000 of "a" is its amount, which the summary later shows as ¥3.00万.
core::AppState sampleState() {
    core::AppState state;
    state.positions = {{"a", "贵州茅台", "SH600519", 30000, {}}, {"b", "腾讯控股", "HK00700", 10000, {}}};
    core::MarketSnapshot priced;
    priced.currentPrice = 45;
    priced.changePercent = 1;
    priced.trend = {44, 44.5, 45};
    state.markets["a"] = priced;
    state.indices = {{"sh000001", "上证指数", "SH000001", 3245.6, 12.3, 0.38}};
    return state;
}

// Member order matters: the panel is built from host.hostCalls(), so the host must come before it
// and outlive it. The clock lambda reads `now` on each call, so a test moves time by assigning to
// it. The calendar day is given apart from the clock and stays at 2026-12-14 whatever `now` says.
struct PanelFixture : testing::Test {
    test_support::FakeHost host;
    std::deque<test_support::FakeHost::Call>& searches = host.calls;
    core::EpochMs now = kMondayMorningBeijing;
    HoldingsPanelModel panel{[this] { return now; }, host.hostCalls(), [] { return CalendarDate{2026, 12, 14}; }};
    void SetUp() override { panel.link()->useOwnState(sampleState()); }
    const core::AppState& state() { return panel.link()->state(); }
};

TEST_F(PanelFixture, WideAndNarrowLayouts) {
    EXPECT_EQ(panel.title(), "持仓行情");
    EXPECT_EQ(panel.subtitle(), "2 只持仓 · 每 3 秒刷新");
    EXPECT_EQ(panel.holdings()->count(), 2);
    EXPECT_EQ(panel.indexCards()->get(0).value("change").toString(), "+12.30 · +0.38%");
    panel.setTab("trades");
    EXPECT_TRUE(panel.showTrades());
    EXPECT_EQ(panel.title(), "交易记录");

    // The height keeps its default of 680, so the width alone makes the panel narrow. The tab is
    // still "trades" here, but showMarket() is true for any narrow panel off the calendar tab, and
    // showTrades() is its opposite, so the market content takes over.
    panel.setPanelWidth(800);
    EXPECT_TRUE(panel.narrow());
    EXPECT_EQ(panel.title(), "持仓设置");
    EXPECT_TRUE(panel.showMarket());
    EXPECT_FALSE(panel.showTrades());
    EXPECT_EQ(panel.columnHeads().first(), "股票");
    EXPECT_TRUE(panel.titleButtons()->get(1).value("shown").toBool());  // refresh
    panel.setPanelWidth(420);
    EXPECT_FALSE(panel.showSparklines());
    EXPECT_FALSE(panel.showMoneyColumns());
}

TEST_F(PanelFixture, TheGroupSwitchShowsEachAccountsTotalsAndTheWatchlistCountsInNone) {
    core::AppState accounts = sampleState();
    // Groups and holdings share the ids "a" and "b" but are looked up apart: setGroupId("a") picks
    // the account, watchHolding("b") moves the holding.
    accounts.groups = {{"a", "华泰证券"}, {"b", "富途证券"}};
    accounts.positions[0].groupID = "a";
    accounts.positions[1].groupID = "b";
    accounts.watchlist = {{"w", "阿里巴巴-W", "HK09988", 0, {}}};
    // The watched stock gets a full quote, so the "--" expected for its amount does not come from
    // a missing price.
    accounts.markets["w"] = accounts.markets["a"];
    panel.link()->useOwnState(accounts);

    ASSERT_EQ(panel.groupTabs()->count(), 3);
    EXPECT_EQ(panel.groupTabs()->get(0).value("name").toString(), "全部账户");
    EXPECT_TRUE(panel.groupTabs()->get(0).value("active").toBool());
    EXPECT_EQ(panel.holdings()->count(), 2);
    EXPECT_EQ(panel.watched()->count(), 1);
    EXPECT_EQ(panel.watched()->get(0).value("amount").toString(), "--");
    // Taken while no group is chosen, to compare with the total after an unknown id has cleared
    // the choice.
    const QString all = panel.totalValue();

    panel.setGroupId("a");
    EXPECT_EQ(panel.holdings()->count(), 1);
    EXPECT_TRUE(panel.groupTabs()->get(1).value("active").toBool());
    EXPECT_TRUE(panel.totalLabel().startsWith("华泰证券 · ")) << panel.totalLabel().toStdString();
    EXPECT_EQ(panel.totalValue(), "¥3.00万");
    EXPECT_EQ(panel.subtitle(), "1 只持仓 · 每 3 秒刷新");
    panel.setGroupId("gone");
    EXPECT_EQ(panel.groupId(), "") << "an unknown id shows every account";
    EXPECT_EQ(panel.totalValue(), all);

    // A holding moved to the watchlist leaves the totals; moved back, it returns.
    panel.setGroupId("b");
    // "b" is the one holding of the chosen group, so the shown list becomes empty although "a" is
    // still held in the other account. The watchlist goes from 1 row to 2.
    panel.watchHolding("b");
    EXPECT_TRUE(panel.empty());
    EXPECT_EQ(panel.watched()->count(), 2);
    panel.holdWatched("b");
    EXPECT_EQ(state().findPosition("b")->groupID, "b");

    // A delete asks first, then moves the holdings.
    panel.askRemoveGroup("b");
    EXPECT_EQ(panel.deletingGroupName(), "富途证券");
    EXPECT_EQ(panel.deleteTargetId(), "a");
    EXPECT_EQ(state().groups.size(), 2u) << "nothing changes before the answer";
    // Uses the target that the question preset, group "a", the first one other than "b". The
    // deleted group is also the one on show, so the choice has to fall back to all accounts.
    panel.confirmRemoveGroup();
    ASSERT_EQ(state().groups.size(), 1u);
    EXPECT_EQ(state().findPosition("b")->groupID, "a");
    EXPECT_EQ(panel.groupId(), "") << "the deleted account is no longer shown";
    EXPECT_EQ(panel.deletingGroupName(), "");
}

TEST_F(PanelFixture, AQuoteRefreshChangesOnlyItsRow) {
    // The spies start after SetUp has filled the rows, so they count just the signals of the
    // update below.
    QSignalSpy changed(panel.holdings(), &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(panel.holdings(), &QAbstractItemModel::rowsInserted);
    panel.link()->update([](core::AppState s) {
        s.markets["a"].currentPrice = 46;
        return s;
    });
    // A fatal check, because the next line reads the first recorded signal and must not run on an
    // empty spy.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].value<QModelIndex>().row(), 0);
    EXPECT_EQ(inserted.count(), 0);
    EXPECT_EQ(panel.holdings()->get(0).value("latestPrice").toString(), "46.00");
}

TEST_F(PanelFixture, TitleButtonsReachTheirTargets) {
    QSignalSpy windows(&panel, &HoldingsPanelModel::windowRequested);
    QSignalSpy dialogs(&panel, &HoldingsPanelModel::dialogRequested);
    QSignalSpy pin(&panel, &HoldingsPanelModel::pinToggleRequested);
    QSignalSpy collapse(&panel, &HoldingsPanelModel::collapseRequested);
    QSignalSpy refresh(&panel, &HoldingsPanelModel::refreshRequested);
    // Nine keys: two ask for windows, four for dialogs and three send a plain signal. "alpaca"
    // comes after the other dialogs, and the three plain actions after it must leave its name as
    // the active dialog.
    for (const char* key : {"settings", "debug", "addStock", "shareCard", "petStore", "alpaca", "pin", "collapse",
                            "refresh"}) {
        panel.trigger(key);
    }
    ASSERT_EQ(windows.count(), 2);
    EXPECT_EQ(windows[0][0].toString(), "preferences");
    EXPECT_EQ(windows[1][0].toString(), "debug");
    ASSERT_EQ(dialogs.count(), 4);
    EXPECT_EQ(dialogs[0][0].toString(), "positionEditor");
    EXPECT_EQ(dialogs[3][0].toString(), "alpacaCredentials");
    EXPECT_EQ(pin.count() + collapse.count() + refresh.count(), 3);
    // The Alpaca form is the last dialog asked for.
    EXPECT_EQ(panel.activeDialog(), "alpacaCredentials");
    panel.escape();
    EXPECT_EQ(panel.activeDialog(), "");
    panel.trigger("addStock");
    EXPECT_EQ(panel.activeDialog(), "positionEditor");
    // Opening one of the panel's own dialogs replaces the view dialog that was open, so a single
    // name is active at a time.
    panel.trigger("indexBar");
    EXPECT_EQ(panel.activeDialog(), "indexBar");
    panel.closeDialog();
    EXPECT_EQ(panel.activeDialog(), "");
}

TEST_F(PanelFixture, PriceMonitorOpensOnlyWithAPriceAndSwitches) {
    // "b" has no market entry, so the request is dropped and no dialog opens.
    panel.openPriceMonitor("b");
    EXPECT_EQ(panel.activeDialog(), "");
    panel.openPriceMonitor("a");
    EXPECT_EQ(panel.activeDialog(), "priceMonitor");
    EXPECT_EQ(panel.priceMonitor()->actionText(), "开启监控");
    panel.priceMonitor()->toggle();
    EXPECT_EQ(panel.activeDialog(), "");
    // The lower limit starts 3% under the price: 45 × 0.97 = 43.65. The tolerance absorbs
    // floating-point rounding.
    EXPECT_NEAR(*state().priceAlerts.at("a").lowerPrice, 43.65, 1e-9);
    EXPECT_EQ(panel.holdings()->get(0).value("monitorLabel").toString(), "已监控");
}

TEST_F(PanelFixture, MinuteDetailKeepsTheSnapshotOfTheClick) {
    panel.openMinuteDetail("a");
    EXPECT_EQ(panel.activeDialog(), "minuteDetail");
    EXPECT_EQ(panel.minuteDetail()->rows()->count(), 3);
    // The state now holds four trend samples while the open dialog still shows the three it had
    // when opened.
    panel.link()->update([](core::AppState s) {
        s.markets["a"].trend.push_back(46);
        return s;
    });
    EXPECT_EQ(panel.minuteDetail()->rows()->count(), 3);
    EXPECT_EQ(panel.minuteDetail()->sampleCount(), "3");
    panel.escape();
    EXPECT_EQ(panel.activeDialog(), "");
}

TEST_F(PanelFixture, IndexBarEditorMarksSearchResultsAndToggles) {
    auto* editor = panel.indexBarEditor();
    panel.openIndexBarEditor();
    EXPECT_EQ(editor->selectedHeading(), "已选 · 1（点勾去除）");
    editor->setSearchText("qqq");
    // One millisecond before the delay ends nothing is sent; at the exact delay the search goes
    // out once. runDue() stands in for a timer, so the test needs no waiting.
    now += kIndexSearchDelayMs - 1;
    editor->search()->runDue();
    EXPECT_TRUE(searches.empty());
    now += 1;
    editor->search()->runDue();
    ASSERT_EQ(searches.size(), 1u);
    // The first symbol arrives in lower case and is listed as USQQQ. The second matches the index
    // already in the state, so its row starts out selected.
    host.answerWith<std::vector<market::SearchResult>>(std::vector<market::SearchResult>{
        {.name = "纳指100 QQQ", .symbol = "usqqq"}, {.name = "上证指数", .symbol = "SH000001"}});
    ASSERT_EQ(editor->results()->count(), 2);
    EXPECT_EQ(editor->results()->get(0).value("symbol").toString(), "USQQQ");
    EXPECT_FALSE(editor->results()->get(0).value("selected").toBool());
    EXPECT_TRUE(editor->results()->get(1).value("selected").toBool());
    // Appends the index to the state and marks the existing result row without a new search. It
    // has no quote yet, hence the "--" price on its card.
    editor->toggle("USQQQ", "纳指100 QQQ");
    EXPECT_TRUE(editor->results()->get(0).value("selected").toBool());
    EXPECT_EQ(state().indices.back().symbol, "USQQQ");
    EXPECT_EQ(panel.indexCards()->count(), 2);
    EXPECT_EQ(panel.indexCards()->get(1).value("price").toString(), "--");
    editor->reset();
    EXPECT_EQ(state().indices.size(), 5u);
    EXPECT_EQ(state().indices[0].price, 3245.6);  // the kept entry keeps its figures
}

TEST_F(PanelFixture, TradeEditorAddsEditsAndDeletes) {
    auto* editor = panel.tradeEditor();
    panel.openTradeEditor();
    EXPECT_EQ(editor->heading(), "添加交易记录");
    EXPECT_EQ(editor->date(), "2026-12-14");
    EXPECT_EQ(editor->positionChoices().first(), "选择一项持仓…");
    // The number counts holdings from 0 and leaves out the placeholder that heads the choices, so
    // 1 is the second holding.
    editor->fillFromPosition(1);
    EXPECT_EQ(editor->name(), "腾讯控股");
    EXPECT_EQ(editor->code(), "HK00700");
    editor->setBuyPrice("1,234.5");
    EXPECT_FALSE(editor->valid());
    editor->setQuantity("10");
    EXPECT_TRUE(editor->valid());
    // (1244.5 − 1234.5) × 10 = 100, in HKD for this Hong Kong stock. Prices may be typed with
    // thousands separators.
    editor->setSellPrice("1,244.5");
    EXPECT_EQ(editor->profitText(), "+100 HKD");
    EXPECT_TRUE(editor->save());
    ASSERT_EQ(state().trades.size(), 1u);
    EXPECT_EQ(panel.trades()->get(0).value("profit").toString(), "+100 HKD");
    // Copied out, since the later saves and the delete change the trade list.
    const QString id = QString::fromStdString(state().trades[0].id);

    panel.openTradeEditor(id);
    EXPECT_EQ(editor->heading(), "编辑交易记录");
    EXPECT_EQ(editor->buyPrice(), "1234.5");
    editor->setSellPrice("");
    EXPECT_TRUE(editor->save());
    EXPECT_FALSE(state().trades[0].sellPrice);  // a cleared price is dropped, not kept
    EXPECT_EQ(state().trades[0].id, id.toStdString());

    panel.openTradeEditor(id);
    editor->togglePicker();
    editor->requestDelete();
    // The delete question lies above the picker and the picker above the editor, so each escape
    // removes one layer and two of them leave the editor open.
    panel.escape();
    EXPECT_FALSE(editor->confirmingDelete());
    EXPECT_TRUE(editor->pickerOpen());
    panel.escape();
    EXPECT_FALSE(editor->pickerOpen());
    EXPECT_TRUE(editor->isOpen());
    editor->requestDelete();
    editor->confirmDelete();
    EXPECT_TRUE(state().trades.empty());
    EXPECT_EQ(panel.activeDialog(), "");
}

TEST_F(PanelFixture, TradeEditorNoteStopsAtTheLimitAndDatePickerMoves) {
    auto* editor = panel.tradeEditor();
    panel.openTradeEditor();
    editor->setNote(QString(300, QChar(u'字')));
    EXPECT_EQ(editor->note().size(), 250);
    EXPECT_EQ(editor->noteCounter(), "250/250");
    EXPECT_TRUE(editor->noteFull());

    editor->pickDate("2024-03-31");
    // February has no 31st, so the day is cut to the month's last: 29 in the leap year 2024, then
    // 28 once the year becomes 2023.
    editor->previousMonth();
    EXPECT_EQ(editor->date(), "2024-02-29");
    editor->setYearText("2023");
    EXPECT_EQ(editor->date(), "2023-02-28");
    // The grid has a fixed six weeks of seven days, even for a month of 28 days.
    EXPECT_EQ(editor->days()->count(), 42);
    EXPECT_EQ(editor->calendarHeading(), "2023年2月");

    editor->setCategory("futures");
    editor->toggleEntryReason("突破");
    editor->setCustomExit(" 止损 ");
    editor->addCustomExit();
    EXPECT_EQ(editor->customExit(), "");
    EXPECT_EQ(editor->exitOptions()->count(), 2);
    // Leaving the category and coming back must not lose its chosen reasons; row 0 is the entry
    // reason toggled above.
    editor->setCategory("spot");
    editor->setCategory("futures");
    EXPECT_TRUE(editor->entryOptions()->get(0).value("selected").toBool());  // kept while open
}

}  // namespace
}  // namespace drovix::panels
