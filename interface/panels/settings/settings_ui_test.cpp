// The settings window's view-model against a fake host and a recording
// speaker, and the window itself driven as a user would.
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "atomic_file.h"
#include "autostart.h"
#include "panel_test_support.h"
#include "recording_speech_engine.h"
#include "settings_model.h"
#include "speaker.h"
#include "speech_settings.h"
#include "state_actions.h"
#include "test_paths.h"

Q_IMPORT_QML_PLUGIN(Drovix_PanelsPlugin)
Q_IMPORT_QML_PLUGIN(Drovix_CorePlugin)
Q_IMPORT_QML_PLUGIN(Drovix_ControlsPlugin)

namespace drovix::panels {
namespace {

using test_support::FakeHost;

// Tue 2026-03-10 10:00 in Shanghai, 22:00 of the day before in New York.
constexpr core::EpochMs kMorningInShanghai = 1'773'108'000'000;

core::AppState twoHoldings() {
    core::AppState state;
    state.positions = {{"a", "贵州茅台", "SH600519", 30000, 2.0}, {"b", "腾讯控股", "HK00700", 10000, -1.0}};
    return state;
}

// What the window speaks through: a recording engine and an output set by hand.
struct SpeechRig {
    speech::RecordingSpeechEngine engine;
    speech::FixedOutputMonitor monitor{{"内置扬声器", false}};
    speech::Speaker speaker{&engine, &monitor};
    speech::SpeechSettings settings{&speaker};
};

struct SettingsModelTest : testing::Test {
    void SetUp() override { model.link()->useOwnState(twoHoldings()); }
    const core::Preferences& prefs() { return model.link()->state().preferences; }

    FakeHost host;
    SpeechRig speech;
    SettingsModel model{host.invoker(), [] { return kMorningInShanghai; }, &speech.settings};
};

TEST_F(SettingsModelTest, ReturnDisplayModeTakesTheFirstHoldingAndTotalClearsIt) {
    EXPECT_EQ(model.positionIndex(), 0);
    model.chooseReturnDisplayMode(QStringLiteral("selectedPosition"));
    EXPECT_EQ(prefs().returnDisplayMode, "selectedPosition");
    EXPECT_EQ(prefs().returnDisplayPositionID, "a");
    EXPECT_EQ(model.returnModeHelp(), QStringLiteral("宠物数字、情绪动画和涨跌气泡只使用所选个股的今日涨跌幅。"));
    model.choosePosition(1);
    EXPECT_EQ(prefs().returnDisplayPositionID, "b");
    EXPECT_EQ(model.positionIndex(), 1);
    EXPECT_EQ(model.positionNames(), (QStringList{QStringLiteral("贵州茅台"), QStringLiteral("腾讯控股")}));
    model.choosePosition(7);  // a stale index writes nothing
    EXPECT_EQ(prefs().returnDisplayPositionID, "b");

    model.chooseReturnDisplayMode(QStringLiteral("totalPortfolio"));
    EXPECT_EQ(prefs().returnDisplayPositionID, std::nullopt);

    model.link()->useOwnState(core::AppState{});
    model.chooseReturnDisplayMode(QStringLiteral("selectedPosition"));
    EXPECT_FALSE(model.hasPositions());
    EXPECT_EQ(model.returnDisplayMode(), QStringLiteral("selectedPosition"));  // shows the hint
    EXPECT_EQ(prefs().returnDisplayPositionID, std::nullopt);
    EXPECT_EQ(model.positionIndex(), -1);
}

TEST_F(SettingsModelTest, ProviderTogglesKeepOneAndRewriteTheHelp) {
    int writes = 0;
    QObject::connect(&model, &SettingsModel::preferencesChanged, [&] { ++writes; });
    model.toggleNewsProvider(QStringLiteral("eastMoney"));
    EXPECT_EQ(prefs().newsProviders, (std::vector<std::string>{"clsTelegraph", "jin10Flash", "eastMoney"}));
    EXPECT_EQ(model.newsProvidersHelp(),
              QStringLiteral("合并东方财富、财联社、金十数据快讯并按标题去重；某个来源失败时不会冒用其他来源。"));
    EXPECT_EQ(model.newsProviders().front().toMap().value(QStringLiteral("text")).toString(), QStringLiteral("✓ 东方财富"));

    for (const char* id : {"eastMoney", "jin10Flash"}) model.toggleNewsProvider(QString::fromLatin1(id));
    EXPECT_TRUE(model.jin10Missing());
    EXPECT_EQ(model.newsProvidersHelp(), QStringLiteral("只读取财联社公开电报页并跳转财联社原文；公开发行前请确认内容授权。"));
    const int before = writes;
    model.toggleNewsProvider(QStringLiteral("clsTelegraph"));
    EXPECT_EQ(prefs().newsProviders, std::vector<std::string>{"clsTelegraph"});
    EXPECT_EQ(writes, before);

    model.setPreference(QStringLiteral("newsHoldingsOnly"), true);
    EXPECT_EQ(model.newsScopeHelp(), QStringLiteral("仅保留已选新闻源中标题或正文包含持仓名称、代码的内容。"));
    model.chooseNewsPushInterval(4);
    EXPECT_EQ(prefs().newsPushIntervalMinutes, 30);
    EXPECT_EQ(model.pushIntervalTexts().at(4), QStringLiteral("每 30 分钟最多发 1 条"));
}

TEST_F(SettingsModelTest, OutputLineAndPreviewFollowTheDeviceAndHeadphonesOnly) {
    EXPECT_EQ(model.outputText(), QStringLiteral("内置扬声器 · 等待耳机"));
    EXPECT_TRUE(model.outputBlocked());
    EXPECT_FALSE(model.previewBroadcast());
    EXPECT_TRUE(speech.engine.spoken.isEmpty());

    model.setPreference(QStringLiteral("headphonesOnly"), false);
    EXPECT_EQ(model.outputText(), QStringLiteral("内置扬声器 · 始终播放"));
    EXPECT_FALSE(model.outputBlocked());
    EXPECT_TRUE(model.previewBroadcast());
    EXPECT_EQ(speech.engine.spoken.size(), 1);

    int changes = 0;
    QObject::connect(&model, &SettingsModel::outputChanged, [&] { ++changes; });
    model.setPreference(QStringLiteral("headphonesOnly"), true);
    speech.monitor.set({"USB 耳机", true});
    EXPECT_GE(changes, 2);
    EXPECT_EQ(model.outputText(), QStringLiteral("USB 耳机 · 可以播报"));
    EXPECT_TRUE(model.outputIsHeadphones());
    EXPECT_TRUE(model.previewBroadcast());

    SettingsModel noSpeech{host.invoker(), [] { return kMorningInShanghai; }, nullptr};
    EXPECT_EQ(noSpeech.outputText(), QStringLiteral("正在检测声音输出… · 等待耳机"));
    EXPECT_FALSE(noSpeech.previewBroadcast());
}

TEST_F(SettingsModelTest, AlpacaStatusIsAskedEachTimeTheMarketSectionShows) {
    EXPECT_TRUE(host.calls.empty());  // hidden: nothing asked yet
    model.setShown(true);
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(model.alpacaStatus(), QStringLiteral("正在读取 Alpaca 配置…"));
    FakeHost::Call first = host.next();
    EXPECT_EQ(first.command, "has_alpaca_credentials");

    model.setSection(QStringLiteral("news"));
    model.setSection(QStringLiteral("market"));
    ASSERT_EQ(host.calls.size(), 1u);
    first.done(std::string("true"));  // an older query's answer is dropped
    EXPECT_EQ(model.alpacaStatus(), QStringLiteral("正在读取 Alpaca 配置…"));
    host.answer(std::string("true"));
    EXPECT_EQ(model.alpacaStatus(), QStringLiteral("Alpaca 已配置，夜盘时自动使用免费 overnight 行情"));

    model.setShown(false);
    model.setShown(true);
    host.answer(fail("keyring locked"));
    EXPECT_EQ(model.alpacaStatus(), QStringLiteral("未配置 Alpaca，夜盘将继续显示盘后最后价格"));

    SettingsModel outside{CommandInvoker{}, [] { return kMorningInShanghai; }, nullptr};
    outside.setShown(true);
    EXPECT_EQ(outside.alpacaStatus(), QStringLiteral("未配置 Alpaca，夜盘将继续显示盘后最后价格"));
}

TEST_F(SettingsModelTest, StatisticsAreMentionedOnlyWhenAUsageServiceReceivesThem) {
    const QString sent = QStringLiteral("每天首次启动会发送一次不含持仓内容的匿名统计事件。你可以查看隐私政策和项目使用的第三方组件说明。");
    const QString none = QStringLiteral("本程序不会发送任何统计事件。你可以查看隐私政策和项目使用的第三方组件说明。");
    EXPECT_EQ(model.statisticsNote(), none);
    model.setSection(QStringLiteral("privacy"));
    model.setShown(true);
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls.front().command, "has_usage_service");
    host.answer(std::string("true"));
    EXPECT_EQ(model.statisticsNote(), sent);
    model.setSection(QStringLiteral("pet"));
    model.setSection(QStringLiteral("privacy"));
    EXPECT_TRUE(host.calls.empty()) << "the address is fixed for the run: asked once";

    SettingsModel unconfigured{host.invoker(), [] { return kMorningInShanghai; }, nullptr};
    unconfigured.setSection(QStringLiteral("privacy"));
    unconfigured.setShown(true);
    host.answer(std::string("false"));
    EXPECT_EQ(unconfigured.statisticsNote(), none);

    SettingsModel outside{CommandInvoker{}, [] { return kMorningInShanghai; }, nullptr};
    outside.setSection(QStringLiteral("privacy"));
    outside.setShown(true);
    EXPECT_EQ(outside.statisticsNote(), none);
}

TEST_F(SettingsModelTest, LegendBubbleStatusAndDocuments) {
    model.setPreference(QStringLiteral("priceColorStyle"), QStringLiteral("greenUpRedDown"));
    EXPECT_EQ(model.riseColor(), QStringLiteral("#27EF91"));
    EXPECT_EQ(model.fallColor(), QStringLiteral("#FF4650"));

    EXPECT_EQ(model.bubbleStatus(), QStringLiteral("A股 · 已开市"));
    EXPECT_TRUE(model.bubbleMarketOpen());
    model.setPreference(QStringLiteral("returnBubbleMarket"), QStringLiteral("us"));
    EXPECT_EQ(model.bubbleStatus(), QStringLiteral("美股 · 隔夜交易"));
    EXPECT_FALSE(model.bubbleMarketOpen());

    std::vector<QUrl> opened;
    model.setLinkOpener([&](const QUrl& url) {
        opened.push_back(url);
        return true;
    });
    EXPECT_TRUE(model.openPrivacyPolicy());
    EXPECT_TRUE(model.openThirdPartyNotices());
    ASSERT_EQ(opened.size(), 2u);
    for (const QUrl& url : opened) {
        ASSERT_TRUE(url.isLocalFile()) << url.toString().toStdString();
        EXPECT_TRUE(std::filesystem::is_regular_file(url.toLocalFile().toStdString()));
    }
    EXPECT_TRUE(opened[0].path().endsWith(QStringLiteral("/privacy.html")));
    EXPECT_TRUE(opened[1].path().endsWith(QStringLiteral("/third-party-notices.html")));
}

TEST_F(SettingsModelTest, LaunchAtLoginWritesTheSessionsEntryBeforeThePreference) {
    // The test session's throwaway config folder stands in for the user's.
    const std::filesystem::path entry = autostart::entryPath();
    EXPECT_FALSE(model.launchAtLogin()) << "stores from before the switch load with it off";
    model.setLaunchAtLogin(true);
    EXPECT_TRUE(prefs().launchAtLogin);
    ASSERT_TRUE(std::filesystem::is_regular_file(entry)) << entry;
    const std::string text = readWholeFile(entry).value();
    EXPECT_NE(text.find("Exec=\"" + QCoreApplication::applicationFilePath().toStdString() + "\""), std::string::npos)
        << text;
    model.setLaunchAtLogin(false);
    EXPECT_FALSE(prefs().launchAtLogin);
    EXPECT_FALSE(std::filesystem::exists(entry));

    // A folder that cannot be written: the switch stays off and says why.
    model.setAutostartWriter([](bool) -> Status { return fail("权限不足"); });
    model.setLaunchAtLogin(true);
    EXPECT_FALSE(prefs().launchAtLogin);
    EXPECT_EQ(model.launchAtLoginError(), QStringLiteral("无法更新开机自动启动：权限不足"));
    model.setAutostartWriter([](bool) { return success(); });
    model.setLaunchAtLogin(true);
    EXPECT_TRUE(prefs().launchAtLogin);
    EXPECT_TRUE(model.launchAtLoginError().isEmpty());
}

// Outlive the window, whose model holds on to them.
struct SettingsRig {
    FakeHost host;
    SpeechRig speech;
    std::vector<QUrl> opened;
};

class SettingsWindowUi : public testing::Test, protected SettingsRig, protected test_support::WindowUser {
protected:
    void SetUp() override {
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(820, 680);
        view.setInitialProperties({{QStringLiteral("hostWindow"), QVariant::fromValue(static_cast<QObject*>(&view))}});
        view.setSource(QUrl(QStringLiteral("qrc:/qt-project.org/imports/Drovix/Panels/settings/SettingsWindow.qml")));
        ASSERT_EQ(view.status(), QQuickView::Ready) << view.errors().value(0).toString().toStdString();
        model = view.rootObject()->property("model").value<SettingsModel*>();
        ASSERT_NE(model, nullptr);
        model->setInvoker(host.invoker());
        model->setClock([] { return kMorningInShanghai; });
        model->setSpeech(&speech.settings);
        model->setLinkOpener([this](const QUrl& url) {
            opened.push_back(url);
            return true;
        });
        model->link()->useOwnState(twoHoldings());
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    const core::Preferences& prefs() { return model->link()->state().preferences; }
    // Scrolls the section so the named item is in view, as a user would.
    void reveal(const QString& name) {
        QQuickItem* target = item(name);
        QQuickItem* content = item(QStringLiteral("settingsContent"));
        ASSERT_TRUE(target && content) << name.toStdString();
        auto* inner = content->property("contentItem").value<QQuickItem*>();
        const double top = target->mapToItem(inner, QPointF(0, 0)).y();
        const double last = std::max(0.0, content->property("contentHeight").toDouble() - content->height());
        content->setProperty("contentY", std::clamp(top - 40, 0.0, last));
        QTest::qWait(30);
    }
    QString textOf(const QString& name) {
        QQuickItem* found = item(name);
        return found ? found->property("text").toString() : QStringLiteral("<missing %1>").arg(name);
    }

    SettingsModel* model = nullptr;
};

TEST_F(SettingsWindowUi, MarketSectionWritesAtOnce) {
    EXPECT_EQ(textOf(QStringLiteral("sectionTitle")), QStringLiteral("行情与持仓"));
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_TRUE(shows(QStringLiteral("正在读取 Alpaca 配置…")));
    host.answer(std::string("false"));
    EXPECT_EQ(textOf(QStringLiteral("alpacaStatus")), QStringLiteral("未配置 Alpaca，夜盘将继续显示盘后最后价格"));

    EXPECT_EQ(item(QStringLiteral("positionChooser")), nullptr);
    click(QStringLiteral("returnMode_selectedPosition"));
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
    clickAt(row->mapToScene(QPointF(row->width() - 19, row->height() / 2)).toPoint());
    EXPECT_FALSE(prefs().includeUSInReturn);

    click(QStringLiteral("returnMode_holdingReturn"));
    EXPECT_EQ(prefs().returnDisplayMode, "holdingReturn");
    EXPECT_EQ(prefs().returnDisplayPositionID, std::nullopt);
    EXPECT_EQ(item(QStringLiteral("positionChooser")), nullptr);
    EXPECT_TRUE(shows(QStringLiteral("宠物数字、情绪动画和涨跌气泡使用已填持有数量和成本价的持仓的总持有收益率。")));

    click(QStringLiteral("returnMode_totalPortfolio"));
    EXPECT_EQ(prefs().returnDisplayPositionID, std::nullopt);
    EXPECT_EQ(item(QStringLiteral("positionChooser")), nullptr);

    model->link()->useOwnState(core::AppState{});
    click(QStringLiteral("returnMode_selectedPosition"));
    EXPECT_NE(item(QStringLiteral("noPositionsHint")), nullptr);
    EXPECT_EQ(item(QStringLiteral("positionChooser")), nullptr);
    EXPECT_EQ(prefs().returnDisplayPositionID, std::nullopt);
}

TEST_F(SettingsWindowUi, NewsSectionTogglesWarnsAndBlocksThePreview) {
    click(QStringLiteral("section_news"));
    EXPECT_EQ(textOf(QStringLiteral("sectionTitle")), QStringLiteral("资讯设置"));
    EXPECT_EQ(item(QStringLiteral("jin10Warning")), nullptr);
    click(QStringLiteral("provider_jin10Flash"));
    EXPECT_EQ(prefs().newsProviders, std::vector<std::string>{"clsTelegraph"});
    EXPECT_NE(item(QStringLiteral("jin10Warning")), nullptr);
    click(QStringLiteral("provider_clsTelegraph"));  // the last one stays on
    EXPECT_EQ(prefs().newsProviders, std::vector<std::string>{"clsTelegraph"});
    EXPECT_EQ(textOf(QStringLiteral("provider_clsTelegraph")), QStringLiteral("✓ 财联社"));
    EXPECT_EQ(textOf(QStringLiteral("providersBlockHelp")),
              QStringLiteral("只读取财联社公开电报页并跳转财联社原文；公开发行前请确认内容授权。"));

    click(QStringLiteral("newsHoldingsOnly_true"));
    EXPECT_TRUE(prefs().newsHoldingsOnly);
    reveal(QStringLiteral("broadcastNewsScope_allJin10"));
    click(QStringLiteral("broadcastNewsScope_allJin10"));
    EXPECT_EQ(prefs().broadcastNewsScope, "allJin10");

    reveal(QStringLiteral("outputLine"));
    EXPECT_EQ(textOf(QStringLiteral("outputText")), QStringLiteral("内置扬声器 · 等待耳机"));
    EXPECT_FALSE(item(QStringLiteral("previewButton"))->isEnabled());
    click(QStringLiteral("previewButton"));
    EXPECT_TRUE(speech.engine.spoken.isEmpty());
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
    view.grabWindow().save(QString::fromStdString(test_paths::binaryDir()) + "/settings_preview_silent.png");
    speech.engine.setRefusing(false);
    click(QStringLiteral("previewButton"));
    EXPECT_EQ(item(QStringLiteral("previewNote")), nullptr);
    EXPECT_EQ(speech.engine.spoken.size(), 2);
}

TEST_F(SettingsWindowUi, ChangeFromAnotherWindowShowsWhileTheDropDownIsOpen) {
    click(QStringLiteral("section_news"));
    QQuickItem* box = item(QStringLiteral("pushInterval"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->property("displayText").toString(), QStringLiteral("每 5 分钟最多发 1 条"));
    click(QStringLiteral("pushInterval"));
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
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    EXPECT_EQ(prefs().newsPushIntervalMinutes, 60);
    EXPECT_FALSE(prefs().liveBroadcastEnabled);
    EXPECT_EQ(box->property("displayText").toString(), QStringLiteral("每 60 分钟最多发 1 条"));
}

TEST_F(SettingsWindowUi, PetAndPrivacySectionsAndCloseOnlyHides) {
    click(QStringLiteral("section_pet"));
    EXPECT_EQ(textOf(QStringLiteral("bubbleMarketBlockStatus")), QStringLiteral("A股 · 已开市"));
    click(QStringLiteral("returnBubbleMarket_us"));
    EXPECT_EQ(prefs().returnBubbleMarket, "us");
    EXPECT_EQ(textOf(QStringLiteral("bubbleMarketBlockStatus")), QStringLiteral("美股 · 隔夜交易"));
    click(QStringLiteral("returnAnimationInterval_60"));
    EXPECT_EQ(prefs().returnAnimationIntervalSeconds, 60);

    click(QStringLiteral("section_privacy"));
    click(QStringLiteral("privacyPolicyLink"));
    click(QStringLiteral("thirdPartyLink"));
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_TRUE(opened[0].toLocalFile().endsWith(QStringLiteral("privacy.html")));
    EXPECT_TRUE(opened[1].toLocalFile().endsWith(QStringLiteral("third-party-notices.html")));

    host.calls.clear();
    click(QStringLiteral("closeButton"));
    EXPECT_FALSE(view.isVisible());
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_EQ(model->section(), QStringLiteral("privacy"));  // the chosen section stays
    EXPECT_TRUE(host.calls.empty());
    click(QStringLiteral("section_market"));
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls.front().command, "has_alpaca_credentials");
}

}  // namespace
}  // namespace drovix::panels
