// The settings window driven as a user would, against a fake host and a
// recording speaker.
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

#include "host/testing/test_paths.h"
#include "panels/settings/settings_model.h"
#include "panels/settings/settings_test_rig.h"
#include "viewkit/panel_test_support.h"

// Refers to the statically linked QML plugins by name, so the linker keeps them and the window's
// imports resolve.
Q_IMPORT_QML_PLUGIN(Drovix_PanelsPlugin)
Q_IMPORT_QML_PLUGIN(Drovix_CorePlugin)
Q_IMPORT_QML_PLUGIN(Drovix_ControlsPlugin)

namespace drovix::panels {
namespace {

using test_support::FakeHost;

// Base order matters here: bases are destroyed in reverse, so the view inherited through
// WindowUser goes before SettingsRig, and the host and speech objects outlive the model that
// points to them.
class SettingsWindowUi : public testing::Test, protected SettingsRig, protected test_support::WindowUser {
protected:
    // The model is created by the QML, so it can be reached only after setSource. Host, clock,
    // speech and link opener are then replaced before the holdings are loaded and the window is
    // shown, which keeps the tests independent of the real time and desktop.
    void SetUp() override {
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(820, 680);
        // Initial properties are applied when the root object is created, so they must be set
        // before setSource.
        view.setInitialProperties({{QStringLiteral("hostWindow"), QVariant::fromValue(static_cast<QObject*>(&view))}});
        view.setSource(QUrl(QStringLiteral("qrc:/qt-project.org/imports/Drovix/Panels/settings/SettingsWindow.qml")));
        // Stops here on a QML error, because the next line would dereference a null root object.
        ASSERT_EQ(view.status(), QQuickView::Ready) << view.errors().value(0).toString().toStdString();
        model = view.rootObject()->property("model").value<SettingsModel*>();
        ASSERT_NE(model, nullptr);
        model->setHostCalls(host.hostCalls());
        model->setClock([] { return kMorningInShanghai; });
        model->setSpeech(&speech.settings);
        // Records the address and reports success, so no browser starts during the test.
        model->setLinkOpener([this](const QUrl& url) {
            opened.push_back(url);
            return true;
        });
        model->link()->useOwnState(twoHoldings());
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    const core::Preferences& prefs() { return model->link()->state().preferences; }
    void reveal(const QString& name) { WindowUser::reveal(QStringLiteral("settingsContent"), name); }
    // Space above the heading and below the shown section (negative: it runs on).
    std::pair<double, double> gaps(const QString& section) {
        QQuickItem* area = item(QStringLiteral("settingsContent"));
        QQuickItem* shown = item(section);
        if (!area || !shown) return {-1000, -1000};
        const double top = item(QStringLiteral("sectionTitle"))->mapToItem(area, QPointF(0, 0)).y();
        // Both positions are taken in the content area's coordinates. With an area 600 high and a
        // section ending at 750, the second value is -150.
        return {top, area->height() - shown->mapToItem(area, QPointF(0, shown->height())).y()};
    }
    // A missing item yields a text with its name in it, so a failed comparison says which item was
    // not found.
    QString textOf(const QString& name) {
        QQuickItem* found = item(name);
        return found ? found->property("text").toString() : QStringLiteral("<missing %1>").arg(name);
    }

    // The sources' list reads the host's record while the market section
    // is on screen; the tests about other answers leave those reads aside.
    void setAsideSourceHealthReads() {
        // Edits the fake host's record of calls, so it has to run before a test counts them.
        std::erase_if(host.calls, [](const auto& call) { return call.command == "recorded_source_health"; });
    }

    SettingsModel* model = nullptr;
};

// One continuous session: each step starts from the state the previous click left, so the order of
// the steps matters. Preferences are read right after a click because there is no save step to
// wait for.
TEST_F(SettingsWindowUi, MarketSectionWritesAtOnce) {
    EXPECT_EQ(textOf(QStringLiteral("sectionTitle")), QStringLiteral("行情与持仓"));
    setAsideSourceHealthReads();
    // The call that remains is the Alpaca credential query. It is still unanswered, which is why
    // the reading text is expected until answerWith delivers false.
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_TRUE(shows(QStringLiteral("正在读取 Alpaca 配置…")));
    host.answerWith(Result<bool>(false));
    EXPECT_EQ(textOf(QStringLiteral("alpacaStatus")), QStringLiteral("未配置 Alpaca，夜盘将继续显示盘后最后价格"));

    EXPECT_EQ(item(QStringLiteral("positionChooser")), nullptr);
    click(QStringLiteral("returnMode_selectedPosition"));
    // No holding had been chosen, so the first of twoHoldings is written.
    EXPECT_EQ(prefs().returnDisplayPositionID, "a");
    ASSERT_NE(item(QStringLiteral("positionChooser")), nullptr);
    EXPECT_EQ(item(QStringLiteral("positionChooser"))->property("displayText").toString(), QStringLiteral("贵州茅台"));
    EXPECT_TRUE(shows(QStringLiteral("宠物数字、情绪动画和涨跌气泡只使用所选个股的今日涨跌幅。")));

    click(QStringLiteral("priceColorStyle_greenUpRedDown"));
    EXPECT_EQ(prefs().priceColorStyle, "greenUpRedDown");
    EXPECT_EQ(item(QStringLiteral("riseLegend"))->property("border").value<QObject*>()->property("color").value<QColor>(),
              QColor(QStringLiteral("#27EF91")));

    QQuickItem* row = item(QStringLiteral("includeUSInReturn"));
    ASSERT_NE(row, nullptr);
    // Clicks 19 pixels in from the row's right edge at half its height, not at its centre: in a
    // row 400 wide and 40 high that is (381, 20).
    clickAt(row->mapToScene(QPointF(row->width() - 19, row->height() / 2)).toPoint());
    EXPECT_FALSE(prefs().includeUSInReturn);

    click(QStringLiteral("returnMode_holdingReturn"));
    EXPECT_EQ(prefs().returnDisplayMode, "holdingReturn");
    // Leaving the single mode for another one writes a null id, which removes "a" from the
    // preferences.
    EXPECT_EQ(prefs().returnDisplayPositionID, std::nullopt);
    EXPECT_EQ(item(QStringLiteral("positionChooser")), nullptr);
    EXPECT_TRUE(shows(QStringLiteral("宠物数字、情绪动画和涨跌气泡使用已填持有数量和成本价的持仓的总持有收益率。")));

    click(QStringLiteral("returnMode_totalPortfolio"));
    EXPECT_EQ(prefs().returnDisplayPositionID, std::nullopt);
    EXPECT_EQ(item(QStringLiteral("positionChooser")), nullptr);

    // Swaps in a default state without holdings, so the same click now has no id to write and the
    // hint takes the chooser's place.
    model->link()->useOwnState(core::AppState{});
    click(QStringLiteral("returnMode_selectedPosition"));
    EXPECT_NE(item(QStringLiteral("noPositionsHint")), nullptr);
    EXPECT_EQ(item(QStringLiteral("positionChooser")), nullptr);
    EXPECT_EQ(prefs().returnDisplayPositionID, std::nullopt);
}

// Starts from the default providers, clsTelegraph and jin10Flash, and works down the section. The
// later steps depend on the earlier ones, since the provider help expects clsTelegraph to be the
// one left.
TEST_F(SettingsWindowUi, NewsSectionTogglesWarnsAndBlocksThePreview) {
    click(QStringLiteral("section_news"));
    EXPECT_EQ(textOf(QStringLiteral("sectionTitle")), QStringLiteral("资讯设置"));
    EXPECT_EQ(item(QStringLiteral("jin10Warning")), nullptr);
    click(QStringLiteral("provider_jin10Flash"));
    EXPECT_EQ(prefs().newsProviders, std::vector<std::string>{"clsTelegraph"});
    EXPECT_NE(item(QStringLiteral("jin10Warning")), nullptr);
    // toggledNewsProviders returns nullopt for this press, so the list must be unchanged and the
    // button must still show its check mark.
    click(QStringLiteral("provider_clsTelegraph"));  // the last one stays on
    EXPECT_EQ(prefs().newsProviders, std::vector<std::string>{"clsTelegraph"});
    EXPECT_EQ(textOf(QStringLiteral("provider_clsTelegraph")), QStringLiteral("财联社"));
    EXPECT_EQ(item(QStringLiteral("provider_clsTelegraph"))->property("icon").toString(), QStringLiteral("check"));
    EXPECT_EQ(textOf(QStringLiteral("providersBlockHelp")),
              QStringLiteral("只读取财联社公开电报页并跳转财联社原文；公开发行前请确认内容授权。"));

    click(QStringLiteral("newsHoldingsOnly_true"));
    EXPECT_TRUE(prefs().newsHoldingsOnly);
    // The news section is taller than the window, so lower controls are scrolled into view before
    // they are clicked.
    reveal(QStringLiteral("broadcastNewsScope_allJin10"));
    click(QStringLiteral("broadcastNewsScope_allJin10"));
    EXPECT_EQ(prefs().broadcastNewsScope, "allJin10");

    reveal(QStringLiteral("outputLine"));
    // The rig starts with the built-in speaker, which is not headphones, so the headphone
    // requirement blocks the preview.
    EXPECT_EQ(textOf(QStringLiteral("outputText")), QStringLiteral("内置扬声器 · 等待耳机"));
    EXPECT_FALSE(item(QStringLiteral("previewButton"))->isEnabled());
    // Clicks the disabled button as well, to show that nothing is spoken and not merely that it
    // looks disabled.
    click(QStringLiteral("previewButton"));
    EXPECT_TRUE(speech.engine.spoken.isEmpty());
    // Changes the output device without touching the window; the line, icon and button must follow
    // by themselves.
    speech.monitor.set({"USB 耳机", true});
    EXPECT_EQ(textOf(QStringLiteral("outputText")), QStringLiteral("USB 耳机 · 可以播报"));
    EXPECT_EQ(item(QStringLiteral("outputIcon"))->property("name").toString(), QStringLiteral("headphones"));
    click(QStringLiteral("previewButton"));
    EXPECT_EQ(speech.engine.spoken.size(), 1);
    EXPECT_EQ(item(QStringLiteral("previewNote")), nullptr);

    // A synthesiser that cannot open: the preview says why it stays silent.
    speech.engine.setRefusing(true, QStringLiteral("无法打开语音合成（speech-dispatcher），稍后会自动重试"));
    click(QStringLiteral("previewButton"));
    EXPECT_EQ(textOf(QStringLiteral("previewNote")),
              QStringLiteral("试听没有声音：无法打开语音合成（speech-dispatcher），稍后会自动重试"));
    // Saves a picture for viewing by eye; the result of saving is not checked.
    view.grabWindow().save(QString::fromStdString(test_paths::binaryDir()) + "/settings_preview_silent.png");
    // Once the engine accepts speech again, the next preview has to take the note away.
    speech.engine.setRefusing(false);
    click(QStringLiteral("previewButton"));
    EXPECT_EQ(item(QStringLiteral("previewNote")), nullptr);
    // One utterance from before the refusal and one from after it; the refused preview adds none.
    EXPECT_EQ(speech.engine.spoken.size(), 2);
}

// Covers two windows editing the same preferences: an open list must neither hide the other
// window's change nor overwrite it later.
TEST_F(SettingsWindowUi, ChangeFromAnotherWindowShowsWhileTheDropDownIsOpen) {
    click(QStringLiteral("section_news"));
    QQuickItem* box = item(QStringLiteral("pushInterval"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->property("displayText").toString(), QStringLiteral("每 5 分钟最多发 1 条"));
    click(QStringLiteral("pushInterval"));
    // Lets the event loop run so the list is really open before the outside change arrives.
    QTest::qWait(50);

    // Another window writes while the list is open.
    model->link()->update([](core::AppState state) {
        return core::setPreferences(std::move(state),
                                    core::Json{{"newsPushIntervalMinutes", 30}, {"liveBroadcastEnabled", false}});
    });
    EXPECT_EQ(box->property("displayText").toString(), QStringLiteral("每 30 分钟最多发 1 条"));
    EXPECT_FALSE(item(QStringLiteral("liveBroadcastEnabled"))->property("checked").toBool());

    // Closing the list writes nothing; picking from it again starts at what
    // is shown, and the other window's change stays.
    press(Qt::Key_Escape);
    QTest::qWait(50);
    EXPECT_EQ(prefs().newsPushIntervalMinutes, 30);
    click(QStringLiteral("pushInterval"));
    QTest::qWait(50);
    // The intervals run 1, 5, 10, 15, 30, 60, so one step down from the shown 30 gives 60. Had the
    // list stayed at the 5 it was first opened with, the same keys would have picked 10.
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    EXPECT_EQ(prefs().newsPushIntervalMinutes, 60);
    // Picking an interval writes that key alone, so the broadcast switch set by the other window
    // keeps its value.
    EXPECT_FALSE(prefs().liveBroadcastEnabled);
    EXPECT_EQ(box->property("displayText").toString(), QStringLiteral("每 60 分钟最多发 1 条"));
}

TEST_F(SettingsWindowUi, PetAndPrivacySectionsAndCloseOnlyHides) {
    click(QStringLiteral("section_pet"));
    EXPECT_EQ(textOf(QStringLiteral("bubbleMarketBlockStatus")), QStringLiteral("A股 · 已开市"));
    click(QStringLiteral("returnBubbleMarket_us"));
    EXPECT_EQ(prefs().returnBubbleMarket, "us");
    // The clock has not moved: the fixed morning in Shanghai is 22:00 in New York, which is the
    // overnight phase.
    EXPECT_EQ(textOf(QStringLiteral("bubbleMarketBlockStatus")), QStringLiteral("美股 · 隔夜交易"));
    click(QStringLiteral("returnAnimationInterval_60"));
    EXPECT_EQ(prefs().returnAnimationIntervalSeconds, 60);

    click(QStringLiteral("section_privacy"));
    click(QStringLiteral("privacyPolicyLink"));
    click(QStringLiteral("thirdPartyLink"));
    // Asserted before indexing, because a link that did not open would leave opened[1] out of
    // range.
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_TRUE(opened[0].toLocalFile().endsWith(QStringLiteral("privacy.html")));
    EXPECT_TRUE(opened[1].toLocalFile().endsWith(QStringLiteral("third-party-notices.html")));

    // Empties the record, so the counts below cover just what closing, reopening and changing
    // section ask for.
    host.calls.clear();
    click(QStringLiteral("closeButton"));
    EXPECT_FALSE(view.isVisible());
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_EQ(model->section(), QStringLiteral("privacy"));  // the chosen section stays
    // Reopening on the privacy section asks the host nothing.
    EXPECT_TRUE(host.calls.empty());
    click(QStringLiteral("section_market"));
    setAsideSourceHealthReads();
    // Coming back to the market section asks for the credentials again, although the query had
    // already been made when the window first opened.
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls.front().command, "has_alpaca_credentials");
}

// Takes the heading's position above the long news section as the reference and expects the
// shorter sections to match it exactly, at a height where the content may be tight and at one with
// room to spare.
TEST_F(SettingsWindowUi, EverySectionStartsAtTheSamePlaceAndStaysStillAsLinesAppear) {
    click(QStringLiteral("section_news"));
    const auto [longTop, longBottom] = gaps(QStringLiteral("newsSection"));
    EXPECT_LT(longBottom, 0) << "the news section scrolls at the window's first size";
    for (const int height : {680, 1000}) {
        view.resize(820, height);
        // A resize may take effect later, so the height is awaited before positions are measured.
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.height() == height; }));
        for (const char* section : {"pet", "privacy", "market"}) {
            click(QStringLiteral("section_%1").arg(QLatin1String(section)));
            EXPECT_EQ(gaps(QStringLiteral("%1Section").arg(QLatin1String(section))).first, longTop)
                << section << " at " << height;
        }
    }

    // A line appearing inside a section pushes only what is below it.
    QQuickItem* pill = item(QStringLiteral("returnMode_selectedPosition"));
    // Measured before the click that makes the chooser appear; the pill lies above the new line
    // and must not shift.
    const double pillY = pill->mapToScene(QPointF(0, 0)).y();
    click(QStringLiteral("returnMode_selectedPosition"));
    ASSERT_NE(item(QStringLiteral("positionChooser")), nullptr);
    EXPECT_EQ(pill->mapToScene(QPointF(0, 0)).y(), pillY);
}

}  // namespace
}  // namespace drovix::panels
