// Each dialog of the holdings panel driven as a user would: clicks, typing
// and Escape in a real window.
#include <QClipboard>
#include <QColor>
#include <QGuiApplication>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <gtest/gtest.h>

#include "core/fx_rate_book.h"
#include "panels/attribution/attribution_card_model.h"
#include "panels/holdings/holdings_model.h"
#include "panels/position_editor/position_editor_model.h"
#include "viewkit/panel_test_support.h"

Q_IMPORT_QML_PLUGIN(Drovix_PanelsPlugin)
Q_IMPORT_QML_PLUGIN(Drovix_CorePlugin)
Q_IMPORT_QML_PLUGIN(Drovix_ControlsPlugin)

namespace drovix::panels {
namespace {

core::AppState sampleState() {
    core::AppState state;
    state.positions = {{"a", "贵州茅台", "SH600519", 30000, {}}, {"b", "腾讯控股", "HK00700", 10000, {}}};
    core::MarketSnapshot priced;
    priced.currentPrice = 45;
    priced.changePercent = 1;
    priced.trend = {10, 10.5, 10.2};
    state.markets["a"] = priced;
    state.indices = {{"sh000001", "上证指数", "SH000001", 3245.6, 12.3, 0.38}};
    return state;
}

class DialogsUi : public testing::Test, protected test_support::WindowUser {
protected:
    void SetUp() override {
        panel = qobject_cast<HoldingsPanelModel*>(loadHoldingsPanel());
        ASSERT_NE(panel, nullptr);
        panel->link()->useOwnState(sampleState());
        showView();
    }

    const core::AppState& state() { return panel->link()->state(); }
    // The pointer comes to rest over the item, as a user's would.
    void hover(const QString& name) {
        QQuickItem* target = item(name);
        ASSERT_NE(target, nullptr) << name.toStdString();
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseMove(&view, centre.toPoint() + QPoint(1, 0));
        QTest::mouseMove(&view, centre.toPoint());
    }
    // Whether a tooltip (drawn in the window's popup layer) shows `text`.
    bool tooltipShows(const QString& text) {
        for (QQuickItem* layer : view.contentItem()->childItems()) {
            if (QByteArray(layer->metaObject()->className()).contains("Overlay") &&
                test_support::showsText(layer, text))
                return true;
        }
        return false;
    }

    HoldingsPanelModel* panel = nullptr;
};

TEST_F(DialogsUi, TheAccountSwitchTheWatchlistTabAndAGroupDeleteByClicks) {
    core::AppState accounts = state();
    accounts.groups = {{"g1", "华泰证券"}, {"g2", "富途证券"}};
    accounts.positions[0].groupID = "g1";
    accounts.positions[1].groupID = "g2";
    accounts.watchlist = {{"w", "阿里巴巴-W", "HK09988", 0, {}}};
    panel->link()->useOwnState(accounts);
    QTest::qWait(50);

    click("groupTab_g1");
    EXPECT_EQ(panel->groupId(), "g1");
    EXPECT_TRUE(shows("华泰证券 · 持仓总市值"));
    EXPECT_NE(item("holdingRow_a"), nullptr);
    EXPECT_EQ(item("holdingRow_b"), nullptr) << "the other account's holding is not shown";
    click("groupTab_all");
    EXPECT_EQ(panel->groupId(), "");

    click("listWatchlist");
    QTest::qWait(50);
    EXPECT_NE(item("watchedRow_w"), nullptr);
    EXPECT_EQ(item("holdingRow_a"), nullptr);
    click("listHoldings");

    click("manageGroups");
    QTest::qWait(50);
    ASSERT_NE(item("groupEditorDialog"), nullptr);
    click("deleteGroup_g2");
    QTest::qWait(50);
    EXPECT_TRUE(shows("删除「富途证券」？其中的持仓将移到："));
    click("confirmDeleteGroup");
    QTest::qWait(50);
    ASSERT_EQ(state().groups.size(), 1u);
    EXPECT_EQ(state().findPosition("b")->groupID, "g1");
}

TEST_F(DialogsUi, HoldingColumnsAndFigureAppearWithACostAndTotalsTurnCnyWithRates) {
    core::FxRateBook::shared().clear();
    EXPECT_EQ(item("holdingProfit_a"), nullptr);  // only visible items are found
    EXPECT_EQ(item("holdingSummary"), nullptr);
    EXPECT_TRUE(shows("持仓总市值 · 未折算汇率"));  // a HK holding and no rate yet

    core::AppState withCost = state();
    withCost.positions[0].quantity = 100;
    withCost.positions[0].costPrice = 40;
    panel->link()->useOwnState(withCost);
    QTest::qWait(50);
    ASSERT_NE(item("holdingProfit_a"), nullptr);
    EXPECT_EQ(item("holdingProfit_a")->property("text").toString(), "+¥500.00");
    EXPECT_EQ(item("holdingReturn_a")->property("text").toString(), "+12.50%");
    EXPECT_EQ(item("holdingProfit_b")->property("text").toString(), "--");
    EXPECT_TRUE(shows("持有收益率"));
    EXPECT_NE(item("holdingSummary"), nullptr);
    EXPECT_TRUE(shows("+¥500.00"));

    core::FxRateBook::shared().update(core::FxRates{7.1, 0.9, "2026-03-02 10:00:00"});
    EXPECT_TRUE(shows("持仓总市值"));
    EXPECT_EQ(panel->totalValue(), "¥1.35万");  // 4,500 live + HK$10,000 × 0.9
    EXPECT_EQ(panel->fxTooltip(), "汇率 美元 7.1000 · 港币 0.9000（2026-03-02 10:00:00）");

    view.resize(590, 680);  // narrow: the holding columns go first, the figure stays
    QTest::qWait(50);
    EXPECT_EQ(item("holdingProfit_a"), nullptr);
    EXPECT_NE(item("holdingSummary"), nullptr);
    core::FxRateBook::shared().clear();
}

TEST_F(DialogsUi, TheDayFigureOpensWhatMadeIt) {
    click("dayFigure");
    ASSERT_EQ(panel->activeDialog(), "dayAttribution");
    ASSERT_NE(item("dayAttributionCard"), nullptr);
    auto* card = view.rootObject()->findChild<AttributionCardModel*>("attributionCardModel");
    ASSERT_NE(card, nullptr);
    card->link()->useOwnState(state());
    QTest::qWait(50);
    // The card's return is the summary's: ¥4,500 at +1 % of ¥14,500 (HK$ raw).
    EXPECT_EQ(card->returnText(), panel->returnValue());
    EXPECT_TRUE(shows("拉动"));
    EXPECT_TRUE(shows("贵州茅台"));
    press(Qt::Key_Escape);
    EXPECT_EQ(panel->activeDialog(), "");
}

TEST_F(DialogsUi, TheDefaultWindowShowsEveryColumnAndANarrowerOneKeepsTheNamesInPlace) {
    const auto sceneX = [&](const char* name) { return item(name)->mapToScene(QPointF(0, 0)).x(); };
    ASSERT_NE(item("monitor_a"), nullptr);
    EXPECT_EQ(item("tableScrollBar"), nullptr) << "nothing to scroll to at 1000 x 680";
    EXPECT_LE(sceneX("monitor_a") + item("monitor_a")->width(), view.width());

    view.resize(880, 680);
    ASSERT_TRUE(QTest::qWaitFor([&] { return item("tableScrollBar") != nullptr; }));
    EXPECT_GT(sceneX("monitor_a") + item("monitor_a")->width(), view.width()) << "the wide table scrolls in a narrower wide window";
    const double nameX = sceneX("holdingName_a");
    QMetaObject::invokeMethod(item("tableScrollBar"), "scrollToEnd");
    QTest::qWait(50);
    EXPECT_LE(sceneX("monitor_a") + item("monitor_a")->width(), view.width()) << "the last column comes into view";
    EXPECT_EQ(sceneX("holdingName_a"), nameX) << "the name column stays put";
}

TEST_F(DialogsUi, PriceMonitorSwitchesOnAndClosesByEscapeAndBackdrop) {
    click("monitor_a");
    ASSERT_EQ(panel->activeDialog(), "priceMonitor");
    ASSERT_NE(item("priceMonitorDialog"), nullptr);
    ASSERT_NE(item("dialogIcon"), nullptr);
    EXPECT_FALSE(item("dialogIcon")->property("filled").toBool()) << "the heading's bell is outlined while off";
    click("monitorAction");
    EXPECT_TRUE(state().priceAlerts.at("a").isEnabled);
    EXPECT_EQ(panel->activeDialog(), "");

    click("monitor_a");
    EXPECT_EQ(panel->priceMonitor()->actionText(), "关闭监控");
    EXPECT_TRUE(item("dialogIcon")->property("filled").toBool());
    press(Qt::Key_Escape);
    EXPECT_EQ(panel->activeDialog(), "");
    EXPECT_TRUE(state().priceAlerts.contains("a"));

    click("monitor_a");
    clickAt({10, 670});  // the backdrop, far from the dialog
    EXPECT_EQ(panel->activeDialog(), "");
    click("monitor_b");  // no price: the button is disabled
    EXPECT_EQ(panel->activeDialog(), "");
    // ...and still says why when the pointer rests on it.
    hover("monitor_b");
    EXPECT_TRUE(shows("等待最新价后可设置监控"));
}

TEST_F(DialogsUi, TheSparklineOpensTheHoldingsPageAndItsMinuteTable) {
    // The row's trend reaches the drawn line, not only the dialog.
    QQuickItem* spark = item("sparkline_a");
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->property("values").value<QList<double>>(), (QList<double>{10, 10.5, 10.2}));
    click("sparkline_a");
    ASSERT_TRUE(panel->holdingPage()->isOpen());
    ASSERT_NE(item("holdingPage"), nullptr);
    EXPECT_TRUE(item("holdingPage")->isVisible());
    EXPECT_FALSE(spark->isVisible()) << "the page takes the table's place";
    // The minute table of every sample is one click away on the intraday tab.
    click("holdingPageMinuteDetail");
    ASSERT_EQ(panel->activeDialog(), "minuteDetail");
    ASSERT_NE(item("minuteDetailDialog"), nullptr);
    EXPECT_EQ(panel->minuteDetail()->totalChange(), "0.2000 (+2.00%)");
    press(Qt::Key_Escape);
    EXPECT_EQ(panel->activeDialog(), "");
    EXPECT_TRUE(panel->holdingPage()->isOpen()) << "Escape closes the dialog over the page first";
    press(Qt::Key_Escape);
    EXPECT_FALSE(panel->holdingPage()->isOpen());
    EXPECT_TRUE(spark->isVisible());
}

TEST_F(DialogsUi, IndexBarEditorTogglesAndResets) {
    click("titleButton_indexBar");
    ASSERT_EQ(panel->activeDialog(), "indexBar");
    click("option_SH000905");
    EXPECT_EQ(state().indices.back().symbol, "SH000905");
    click("resetIndices");
    EXPECT_EQ(state().indices.size(), 5u);
    click("indexSearchField");
    type("qqq");
    EXPECT_EQ(panel->indexBarEditor()->searchText(), "qqq");
    clickAt({5, 675});
    EXPECT_EQ(panel->activeDialog(), "");
    click("titleButton_indexBar");  // a fresh search, not the old query over no results
    ASSERT_EQ(panel->activeDialog(), "indexBar");
    EXPECT_EQ(item("indexSearchField")->property("text").toString(), "");
    EXPECT_EQ(panel->indexBarEditor()->searchText(), "");
}

TEST_F(DialogsUi, TradeEditorSavesEditsAndConfirmsDelete) {
    view.resize(1400, 800);  // the trade table is 1,320 px wide; its edit buttons sit at the right end
    QTest::qWait(50);
    click("tabTrades");
    click("addTrade");
    ASSERT_EQ(panel->activeDialog(), "tradeEditor");
    EXPECT_FALSE(panel->tradeEditor()->valid());
    click("nameFieldInput");
    type("Intel");
    click("codeFieldInput");
    type("usintc");
    click("buyFieldInput");
    type("105.45");
    click("sellFieldInput");
    type("112.80");
    click("quantityFieldInput");
    type("100");
    EXPECT_EQ(panel->tradeEditor()->profitText(), "+735 USD");

    click("dateButton");
    EXPECT_TRUE(panel->tradeEditor()->pickerOpen());
    click("previousMonth");
    press(Qt::Key_Escape);  // closes only the picker
    EXPECT_FALSE(panel->tradeEditor()->pickerOpen());
    EXPECT_EQ(panel->activeDialog(), "tradeEditor");

    click("saveTrade");
    ASSERT_EQ(state().trades.size(), 1u);
    EXPECT_EQ(state().trades[0].symbol, "USINTC");
    EXPECT_EQ(panel->activeDialog(), "");

    click("editTrade_" + QString::fromStdString(state().trades[0].id));
    ASSERT_EQ(panel->tradeEditor()->heading(), "编辑交易记录");
    click("deleteTrade");
    ASSERT_TRUE(panel->tradeEditor()->confirmingDelete());
    press(Qt::Key_Escape);
    EXPECT_FALSE(panel->tradeEditor()->confirmingDelete());
    EXPECT_EQ(panel->activeDialog(), "tradeEditor");
    click("deleteTrade");
    click("confirmDelete");
    EXPECT_TRUE(state().trades.empty());
    EXPECT_EQ(panel->activeDialog(), "");
}

TEST_F(DialogsUi, EscapeInThePositionEditorClearsTheSearchFirstAndNeverDiscardsAPreview) {
    click("titleButton_addStock");
    ASSERT_EQ(panel->activeDialog(), "positionEditor");
    auto* editor = item("positionEditorDialog")->property("editor").value<PositionEditorModel*>();
    ASSERT_NE(editor, nullptr);
    QTest::qWait(50);  // the search field takes the focus once the dialog shows
    type("ndq");
    ASSERT_EQ(editor->query(), "ndq");
    press(Qt::Key_Escape);
    EXPECT_EQ(editor->query(), "");
    EXPECT_EQ(item("positionSearchField")->property("text").toString(), "");
    EXPECT_EQ(panel->activeDialog(), "positionEditor");

    click("loadSample");
    ASSERT_EQ(editor->preview()->count(), 3);
    press(Qt::Key_Escape);
    EXPECT_EQ(panel->activeDialog(), "positionEditor");
    EXPECT_EQ(editor->preview()->count(), 3);

    editor->cancelImport();  // the preview's own close button
    press(Qt::Key_Escape);
    EXPECT_EQ(panel->activeDialog(), "");
}

TEST_F(DialogsUi, TradeEditorFollowsTheColourStyleAndTakesAPastedYear) {
    core::AppState greenUp = sampleState();
    greenUp.preferences.priceColorStyle = "greenUpRedDown";
    core::Trade trade;
    trade.id = "t1";
    trade.date = "2026-03-10";
    trade.type = "buy";
    trade.name = "贵州茅台";
    trade.symbol = "SH600519";
    trade.price = trade.amount = 1650;
    trade.buyPrice = 1650;
    trade.quantity = 1;
    greenUp.trades = {trade};
    panel->link()->useOwnState(greenUp);
    view.resize(1400, 800);
    QTest::qWait(50);
    click("tabTrades");

    hover("editTrade_t1");
    // The first tooltip loads Qt Quick Controls once the pointer has rested:
    // on a busy machine (the sanitizer build, tests two at a time) that can
    // take seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return tooltipShows("编辑"); }, 10000));
    click("editTrade_t1");
    ASSERT_EQ(panel->activeDialog(), "tradeEditor");
    // The tone of a rise is green in this style, and so is the dialog's accent.
    EXPECT_EQ(item("categorySpot")->property("accent").value<QColor>(), QColor("#27EF91"));

    click("dateButton");
    QGuiApplication::clipboard()->setText(QStringLiteral("2024年"));
    click("yearField");
    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&view, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(panel->tradeEditor()->yearText(), "2024");
    EXPECT_EQ(item("yearField")->property("text").toString(), "2024");
    EXPECT_EQ(panel->tradeEditor()->date(), "2024-03-10");
}

TEST_F(DialogsUi, TradeEditorRowsEndOnTheContentEdge) {
    view.resize(1400, 800);
    QTest::qWait(50);
    click("tabTrades");
    click("addTrade");
    ASSERT_EQ(panel->activeDialog(), "tradeEditor");
    // The inner items sit inset in their frames: a field's text 10 px, the note 6 px.
    const auto rightEdge = [&](const char* name, double inset) {
        QQuickItem* target = item(name);
        return target ? target->mapToScene(QPointF(target->width() + inset, 0)).x() : -1.0;
    };
    for (const int width : {1000, 420}) {
        SCOPED_TRACE(width);
        view.resize(width, 680);
        QTest::qWait(100);
        const double edge = rightEdge("noteField", 6);
        ASSERT_GT(edge, 0);
        // Three number fields a row when wide, two when narrow: the last of a row ends where the note does.
        EXPECT_NEAR(rightEdge(width > 500 ? "buyFieldInput" : "codeFieldInput", 10), edge, 2);
        EXPECT_NEAR(rightEdge("saveTrade", 0), edge, 2);
    }
}

TEST_F(DialogsUi, NarrowWindowShowsTheMarketContentOnly) {
    click("tabTrades");
    view.resize(420, 680);
    QTest::qWait(50);
    EXPECT_TRUE(panel->narrow());
    EXPECT_EQ(item("tabTrades"), nullptr);
    EXPECT_EQ(item("sparkline_a"), nullptr);
    EXPECT_NE(item("monitor_a"), nullptr);
}

TEST_F(DialogsUi, ReturnsCalendarIsTheThirdTabAndATitleButtonWhenNarrow) {
    EXPECT_EQ(item("titleButton_returnsCalendar"), nullptr);
    click("tabCalendar");
    EXPECT_NE(item("returnsCalendar"), nullptr);
    EXPECT_EQ(item("monitor_a"), nullptr);
    click("tabMarket");
    EXPECT_EQ(item("returnsCalendar"), nullptr);

    view.resize(420, 680);
    QTest::qWait(50);
    click("titleButton_returnsCalendar");
    EXPECT_NE(item("returnsCalendar"), nullptr);
    EXPECT_EQ(item("monitor_a"), nullptr);
    click("titleButton_returnsCalendar");
    EXPECT_EQ(item("returnsCalendar"), nullptr);
    EXPECT_NE(item("monitor_a"), nullptr);
}

}  // namespace
}  // namespace drovix::panels
