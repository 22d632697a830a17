// The position editor driven as a user would, in a real window, over a fake
// host and manual time: search, add, delete, blank rows, and a screenshot
// import through its preview to the confirm step.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <deque>

#include "host/testing/test_paths.h"
#include "panels/position_editor/position_editor_model.h"
#include "viewkit/panel_test_support.h"

Q_IMPORT_QML_PLUGIN(Drovix_PanelsPlugin)
Q_IMPORT_QML_PLUGIN(Drovix_CorePlugin)
Q_IMPORT_QML_PLUGIN(Drovix_ControlsPlugin)

namespace drovix::panels {
namespace {

// The dialog as the holdings panel places it: over a backdrop, centred.
constexpr const char* kHostQml = R"(
import QtQuick
import Drovix.Controls
import Drovix.Panels
Rectangle {
    property alias dialog: dialog
    property int refreshes: 0
    property int closes: 0
    color: Theme.panel
    DialogBackdrop {
        open: true
        PositionEditorDialog {
            id: dialog
            anchors.centerIn: parent
            onRefreshRequested: refreshes++
            onCloseRequested: closes++
        }
    }
}
)";

// Outlives the window, whose editor holds on to both.
struct EditorHost {
    test_support::FakeHost host;
    core::ManualTimeline time;
};

class PositionEditorUi : public testing::Test, protected EditorHost, protected test_support::WindowUser {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        const QString qml = dir.filePath("Host.qml");
        QFile file(qml);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kHostQml);
        file.close();
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(1000, 680);
        view.setSource(QUrl::fromLocalFile(qml));
        ASSERT_EQ(view.status(), QQuickView::Ready) << view.errors().value(0).toString().toStdString();
        dialog = view.rootObject()->property("dialog").value<QQuickItem*>();
        ASSERT_NE(dialog, nullptr);
        editor = dialog->property("editor").value<PositionEditorModel*>();
        ASSERT_NE(editor, nullptr);
        core::AppState state;
        state.positions = {{"a", "贵州茅台", "SH600519", 30000, {}}, {"us", "纳指100", "USQQQ", 5000, {}}};
        editor->link()->useOwnState(state);
        editor->useHost(host.hostCalls(), time);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    const core::AppState& state() { return editor->link()->state(); }
    const core::Position* held(const std::string& symbol) {
        for (const auto& p : state().positions) {
            if (p.symbol == symbol) return &p;
        }
        return nullptr;
    }
    // Renders the window for a look at the layout (kept in the build folder).
    void grab(const char* name) {
        QTest::qWait(50);
        view.grabWindow().save((QString::fromStdString(drovix::test_paths::binaryDir()) + QStringLiteral("/%1.png")).arg(name));
    }

    QTemporaryDir dir;
    QQuickItem* dialog = nullptr;
    PositionEditorModel* editor = nullptr;
};

TEST_F(PositionEditorUi, SearchAddsAResultAndTheListEditsLive) {
    grab("position_editor_empty_search");
    ASSERT_TRUE(item("positionSearchField")->property("inputItem").value<QQuickItem*>()->hasActiveFocus())
        << "focus on " << (view.activeFocusItem() ? view.activeFocusItem()->objectName().toStdString() : "nothing");
    type("nzkj");  // the search box has the focus when the dialog opens
    EXPECT_EQ(editor->query(), "nzkj");
    EXPECT_NE(item("clearSearch"), nullptr);
    time.advance(279);
    EXPECT_TRUE(host.calls.empty());
    time.advance(1);
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls.front().requestOf<std::string>(), "nzkj");
    EXPECT_NE(item("searchBusy"), nullptr);
    EXPECT_TRUE(shows("正在查找匹配股票…"));
    host.answerWith<std::vector<SearchResult>>(std::vector<SearchResult>{
        {.name = "纳指科技ETF", .symbol = "SZ159509", .marketName = "深圳", .instrumentName = "ETF"},
        {.name = "贵州茅台", .symbol = "sh600519", .marketName = "上海", .instrumentName = "股票"}});
    EXPECT_TRUE(shows("SZ159509 · 深圳"));
    EXPECT_TRUE(shows("已添加"));
    grab("position_editor_search_results");

    click("result_SH600519");  // held: the row is disabled
    EXPECT_EQ(state().positions.size(), 2u);
    click("result_SZ159509");
    ASSERT_NE(held("SZ159509"), nullptr);
    EXPECT_EQ(held("SZ159509")->name, "纳指科技ETF");
    EXPECT_EQ(editor->query(), "");
    EXPECT_EQ(item("positionSearchField")->property("text").toString(), "");
    EXPECT_EQ(item("searchResultArea"), nullptr);

    click("deletePosition_a");
    EXPECT_EQ(held("SH600519"), nullptr);

    click("addBlankPosition");
    click("addBlankPosition");
    ASSERT_EQ(state().positions.size(), 4u);
    const std::string blank = state().positions[2].id;
    EXPECT_EQ(state().positions[3].symbol, "");

    click(QString::fromStdString("positionSymbol_" + blank));
    type(" sh600000");
    EXPECT_EQ(state().positions[2].symbol, "SH600000");
    EXPECT_EQ(item(QString::fromStdString("positionSymbol_" + blank))->property("text").toString(), "SH600000");
    click(QString::fromStdString("positionValue_" + blank));
    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
    type("1234.5");
    EXPECT_EQ(state().positions[2].value, 1234.5);
    type("x");
    EXPECT_EQ(state().positions[2].value, 0);

    view.resize(420, 680);  // the narrowest holdings panel
    grab("position_editor_narrow");
}

TEST_F(PositionEditorUi, QuantityAndCostAreStoredOrRefusedAndFillFromTheJournal) {
    click("positionQuantity_a");
    type("300");
    EXPECT_EQ(held("SH600519")->quantity, 300);
    click("positionCost_a");
    type("0");
    EXPECT_TRUE(shows("成本价须为大于 0 的数字"));
    EXPECT_FALSE(held("SH600519")->costPrice);
    QTest::keyClick(&view, Qt::Key_Backspace);
    type("1500.5");
    EXPECT_EQ(held("SH600519")->costPrice, 1500.5);
    EXPECT_FALSE(shows("成本价须为大于 0 的数字"));
    EXPECT_EQ(held("SH600519")->value, 30000);  // the typed value is kept
    grab("position_editor_holding_cost");

    // Clearing the quantity removes it from the store.
    click("positionQuantity_a");
    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&view, Qt::Key_Backspace);
    EXPECT_FALSE(held("SH600519")->quantity);

    core::AppState state = this->state();
    core::Trade buy;
    buy.id = "t1";
    buy.date = "2026-03-02";
    buy.type = std::string("buy");
    buy.symbol = "SH600519";
    buy.price = 1400;
    buy.quantity = 200;
    core::Trade sell = buy;
    sell.id = "t2";
    sell.date = "2026-03-03";
    sell.type = std::string("sell");
    sell.quantity = 500;
    state.trades = {sell, buy};
    editor->link()->useOwnState(state);
    click("positionCostFromJournal_a");
    EXPECT_TRUE(shows("无法计算：2026-03-03 卖出 500，超过当时持有的 200，请检查交易记录"));
    EXPECT_FALSE(held("SH600519")->quantity);

    state.trades[0].quantity = 50;
    editor->link()->useOwnState(state);
    click("positionCostFromJournal_a");
    EXPECT_TRUE(shows("已按 1 笔买入、1 笔卖出（2026-03-02 至 2026-03-03）计算：持有数量 150，成本价 1400"));
    EXPECT_EQ(held("SH600519")->quantity, 150);
    EXPECT_EQ(held("SH600519")->costPrice, 1400);
    EXPECT_EQ(item("positionCost_a")->property("text").toString(), "1400");  // a field not being typed in follows
}

TEST_F(PositionEditorUi, ValueAndCostFieldsSayTheHoldingsCurrency) {
    const auto unit = [this](const std::string& field) {
        QQuickItem* found = item(QString::fromStdString(field + "_unit"));
        return found && found->isVisible() ? found->property("text").toString().toStdString() : std::string();
    };
    EXPECT_EQ(unit("positionValue_a"), "¥");
    EXPECT_EQ(unit("positionCost_a"), "¥");
    EXPECT_EQ(unit("positionValue_us"), "US$");
    EXPECT_EQ(unit("positionCost_us"), "US$");
    EXPECT_EQ(unit("positionQuantity_us"), "");  // a count of shares has no currency

    click("positionSymbol_a");
    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
    type("hk00700");
    EXPECT_EQ(unit("positionValue_a"), "HK$");
    EXPECT_EQ(unit("positionCost_a"), "HK$");
    grab("position_editor_currency");

    editor->loadSample();
    const std::string row = editor->preview()->get(0).value("rowId").toString().toStdString();
    EXPECT_EQ(unit("rowValue_" + row), "¥");
}

TEST_F(PositionEditorUi, ScreenshotImportPreviewsMatchesAndReplacesNonUsHoldings) {
    const QString shot = dir.filePath("shot.png");
    QFile file(shot);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("png bytes");
    file.close();

    editor->dropFiles({QUrl::fromLocalFile(shot)});
    EXPECT_TRUE(shows("正在本机识别持仓截图…"));
    EXPECT_FALSE(item("chooseScreenshot")->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.calls.size() == 1; }));  // read on a worker thread
    host.answerWith(Result<std::vector<RecognizedRow>>(std::vector<RecognizedRow>{{"纳指科技ETF景顺", 76297.2, 2.278}, {"恒生科技", 1200, -0.5}}));
    while (!host.calls.empty()) {
        const std::string query = host.calls.front().requestOf<std::string>();
        std::vector<SearchResult> found;
        if (query == "纳指科技") found.push_back({.name = "纳指科技ETF", .symbol = "SZ159509"});
        host.answerWith<std::vector<SearchResult>>(std::move(found));
    }
    ASSERT_NE(item("importPreview"), nullptr);
    EXPECT_TRUE(shows("2 条"));
    EXPECT_TRUE(shows("已识别 2 条仓位，还有 1 条需要手动输入证券代码"));
    EXPECT_TRUE(shows("还有 1 条需要手动输入证券代码"));
    EXPECT_TRUE(shows("截图中没有的 1 条持仓将被移除：贵州茅台"));
    EXPECT_TRUE(shows("新增持仓"));
    grab("position_editor_import_preview");

    reveal("positionEditorScroller", "confirmImport");
    click("confirmImport");
    EXPECT_TRUE(shows("请先为「恒生科技」手动输入证券代码"));
    EXPECT_NE(held("SH600519"), nullptr);

    // A code already held says what the holding keeps; nothing is removed then.
    const QString unresolved = "rowSymbol_" + editor->preview()->get(1).value("rowId").toString();
    reveal("positionEditorScroller", unresolved);
    click(unresolved);
    type("sh600519");
    EXPECT_TRUE(shows("已在持仓中：保留名称「贵州茅台」，只更新持仓市值和涨跌幅"));
    EXPECT_FALSE(shows("截图中没有的 1 条持仓将被移除：贵州茅台"));
    grab("position_editor_import_preview_held");

    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&view, Qt::Key_Backspace);
    type("hkhstech");
    EXPECT_EQ(editor->preview()->get(1).value("symbol").toString(), "HKHSTECH");
    EXPECT_FALSE(shows("还有 1 条需要手动输入证券代码"));

    reveal("positionEditorScroller", "confirmImport");
    click("confirmImport");
    EXPECT_EQ(view.rootObject()->property("refreshes").toInt(), 1);
    EXPECT_EQ(item("importPreview"), nullptr);
    EXPECT_TRUE(shows("已写入截图仓位，并保留 1 条美股仓位"));
    EXPECT_EQ(held("SH600519"), nullptr);
    ASSERT_NE(held("USQQQ"), nullptr);
    ASSERT_NE(held("SZ159509"), nullptr);
    EXPECT_EQ(held("SZ159509")->value, 76297.2);
    ASSERT_NE(held("HKHSTECH"), nullptr);
    EXPECT_EQ(held("HKHSTECH")->manualChangePercent, -0.5);

    click("saveAndRefresh");
    EXPECT_EQ(view.rootObject()->property("refreshes").toInt(), 2);
    EXPECT_EQ(view.rootObject()->property("closes").toInt(), 1);
}

// A field keeps showing what was typed while it has the focus, so its row
// must stay with its holding when rows above it go or the list is rebuilt:
// otherwise the next keystroke writes that text into another holding (and a
// changed code drops that holding's quote and price alert).
class PositionEditorRowIdentity : public PositionEditorUi {
protected:
    void SetUp() override {
        PositionEditorUi::SetUp();
        core::AppState start;
        start.positions = {{"a", "贵州茅台", "SH600519", 30000, {}},
                           {"b", "招商银行", "SH600036", 20000, {}},
                           {"c", "中国平安", "SH601318", 10000, 1.5},
                           {"us", "纳指100", "USQQQ", 5000, {}}};
        for (const char* id : {"c", "us"}) {
            start.markets[id].currentPrice = 45;
            start.priceAlerts[id] = {id, 40, 50, true, {}};
        }
        editor->link()->useOwnState(start);
    }
    // Scrolls the editor's list as a user would with the wheel, until the
    // item is in view: with quantity and cost fields each holding takes three
    // lines and the last one sits below the fold.
    void scrollIntoView(const QString& name) {
        QQuickItem* target = item(name);
        ASSERT_NE(target, nullptr) << name.toStdString();
        QQuickItem* flickable = target->parentItem();
        while (flickable && !flickable->inherits("QQuickFlickable")) flickable = flickable->parentItem();
        ASSERT_NE(flickable, nullptr) << name.toStdString();
        for (int step = 0; step < 20 && !inView(target, flickable); ++step) {
            const QPointF at = flickable->mapToScene(QPointF(flickable->width() / 2, flickable->height() / 2));
            QWheelEvent wheel(at, view.mapToGlobal(at.toPoint()), QPoint(), QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(&view, &wheel);
            QTest::qWait(50);
        }
        ASSERT_TRUE(inView(target, flickable)) << name.toStdString();
    }
    static bool inView(QQuickItem* target, QQuickItem* flickable) {
        const QRectF box = target->mapRectToItem(flickable, QRectF(0, 0, target->width(), target->height()));
        return box.top() >= 0 && box.bottom() <= flickable->height();
    }
    const core::Position& position(const std::string& id) {
        const core::Position* found = state().findPosition(id);
        EXPECT_NE(found, nullptr) << id;
        static const core::Position missing;
        return found ? *found : missing;
    }
    void focusAtEnd(const std::string& field) {
        click(QString::fromStdString(field));
        press(Qt::Key_End);
    }
};

TEST_F(PositionEditorRowIdentity, TypingAfterARowAboveIsDeletedStaysInItsHolding) {
    const core::AppState before = state();
    focusAtEnd("positionName_b");
    type("A");
    click("deletePosition_a");
    type("B");
    EXPECT_EQ(position("b").name, "招商银行AB");
    EXPECT_EQ(position("c"), before.positions[2]);
    EXPECT_EQ(position("us"), before.positions[3]);

    focusAtEnd("positionSymbol_c");
    click("deletePosition_b");
    type("8");
    EXPECT_EQ(position("c").symbol, "SH6013188");
    EXPECT_EQ(position("us"), before.positions[3]);
    EXPECT_EQ(state().markets.count("us"), 1u);  // a code change drops only its own holding's quote and alert
    EXPECT_EQ(state().priceAlerts.count("us"), 1u);
}

TEST_F(PositionEditorRowIdentity, TypingAfterAnImportConfirmStaysInItsHolding) {
    scrollIntoView("positionValue_us");
    click("positionValue_us");
    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
    type("6000");
    editor->loadSample();
    // As the preview's confirm button does; with four holdings listed the
    // button sits below the fold of this window.
    editor->confirmImport();
    ASSERT_EQ(state().positions.size(), 4u);  // the US holding kept, the rest replaced
    ASSERT_EQ(state().findPosition("a"), nullptr);
    ASSERT_EQ(state().positions.front().id, "us");  // moved up from the last row
    const core::AppState imported = state();
    type("0");
    EXPECT_EQ(position("us").value, 60000);
    EXPECT_EQ(position("us").name, "纳指100");
    for (std::size_t i = 0; i < imported.positions.size(); ++i) {
        if (imported.positions[i].id != "us") EXPECT_EQ(state().positions[i], imported.positions[i]);
    }
    EXPECT_EQ(state().markets, imported.markets);
    EXPECT_EQ(state().priceAlerts, imported.priceAlerts);
}

TEST_F(PositionEditorUi, TheScreenshotButtonOpensTheFileChooserForImages) {
    click("chooseScreenshot");
    QObject* chooser = view.rootObject()->findChild<QObject*>("screenshotChooser");
    ASSERT_NE(chooser, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return chooser->property("visible").toBool(); }, 3000));
    EXPECT_TRUE(chooser->property("nameFilters").toStringList().value(0).contains("*.webp"));
    QMetaObject::invokeMethod(chooser, "reject");
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(PositionEditorUi, SampleRowsAndClosingForgetTheViewState) {
    click("loadSample");
    EXPECT_TRUE(shows("这是虚构示例数据；可以体验更新流程，不会要求登录"));
    EXPECT_EQ(editor->preview()->count(), 3);
    type("ndq");
    dialog->setVisible(false);
    EXPECT_EQ(editor->preview()->count(), 0);
    EXPECT_EQ(editor->query(), "");
    dialog->setVisible(true);
    EXPECT_EQ(item("importPreview"), nullptr);
    EXPECT_EQ(item("positionSearchField")->property("text").toString(), "");
}

}  // namespace
}  // namespace drovix::panels
