// The settings window's section models against a fake host and a recording
// speaker.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "host/commands/atomic_file.h"
#include "host/platform/autostart.h"
#include "host/platform/event_bus.h"
#include "host/platform/event_names.h"
#include "panels/settings/discretion_settings.h"
#include "panels/settings/settings_model.h"
#include "panels/settings/settings_test_rig.h"
#include "viewkit/panel_test_support.h"

namespace drovix::panels {
namespace {

using test_support::FakeHost;

// Gives each test a model with two holdings, a fake host that queues its calls and a clock fixed
// at kMorningInShanghai. The host and the speech rig are declared before the model, so they
// outlive it, and the section references point into the model itself.
struct SettingsModelTest : testing::Test {
    void SetUp() override { model.link()->useOwnState(twoHoldings()); }
    // Read from the link each time, so a check sees the latest write and also a state swapped in
    // by useOwnState.
    const core::Preferences& prefs() { return model.link()->state().preferences; }

    FakeHost host;
    SpeechRig speech;
    SettingsModel model{host.hostCalls(), [] { return kMorningInShanghai; }, &speech.settings};
    MarketSettingsModel& market = *model.market();
    NewsSettingsModel& news = *model.news();
    PetFeedbackSettingsModel& pet = *model.pet();
    PrivacySettingsModel& privacy = *model.privacy();
};

// The display mode and the chosen position have to agree: picking the single-position mode
// supplies a holding, and going back to the total removes it.
TEST_F(SettingsModelTest, ReturnDisplayModeTakesTheFirstHoldingAndTotalClearsIt) {
    EXPECT_EQ(market.positionIndex(), 0);
    // No position is stored yet, so the first holding, "a", is taken.
    market.chooseReturnDisplayMode(QStringLiteral("selectedPosition"));
    EXPECT_EQ(prefs().returnDisplayMode, "selectedPosition");
    EXPECT_EQ(prefs().returnDisplayPositionID, "a");
    EXPECT_EQ(market.returnModeHelp(), QStringLiteral("宠物数字、情绪动画和涨跌气泡只使用所选个股的今日涨跌幅。"));
    market.choosePosition(1);
    EXPECT_EQ(prefs().returnDisplayPositionID, "b");
    EXPECT_EQ(market.positionIndex(), 1);
    EXPECT_EQ(market.positionNames(), (QStringList{QStringLiteral("贵州茅台"), QStringLiteral("腾讯控股")}));
    market.choosePosition(7);  // a stale index writes nothing
    EXPECT_EQ(prefs().returnDisplayPositionID, "b");

    market.chooseReturnDisplayMode(QStringLiteral("totalPortfolio"));
    EXPECT_EQ(prefs().returnDisplayPositionID, std::nullopt);

    // With no holdings there is nothing to select: the mode still reads as selectedPosition so the
    // hint can appear, while the position stays unset and its index is -1.
    model.link()->useOwnState(core::AppState{});
    market.chooseReturnDisplayMode(QStringLiteral("selectedPosition"));
    EXPECT_FALSE(market.hasPositions());
    EXPECT_EQ(market.returnDisplayMode(), QStringLiteral("selectedPosition"));  // shows the hint
    EXPECT_EQ(prefs().returnDisplayPositionID, std::nullopt);
    EXPECT_EQ(market.positionIndex(), -1);
}

// Follows the provider list through adding, removing and the refusal to remove the last one.
TEST_F(SettingsModelTest, ProviderTogglesKeepOneAndRewriteTheHelp) {
    // Counts the change signals, so the refused toggle further down can be shown to write nothing.
    int writes = 0;
    QObject::connect(&news, &NewsSettingsModel::preferencesChanged, [&] { ++writes; });
    // The new provider is appended to the stored list, while the help text and the rows name it
    // first: they don't follow the order of switching on.
    news.toggleNewsProvider(QStringLiteral("eastMoney"));
    EXPECT_EQ(prefs().newsProviders, (std::vector<std::string>{"clsTelegraph", "jin10Flash", "eastMoney"}));
    EXPECT_EQ(news.newsProvidersHelp(),
              QStringLiteral("合并东方财富、财联社、金十数据快讯并按标题去重；某个来源失败时不会冒用其他来源。"));
    EXPECT_EQ(news.newsProviders().front().toMap().value(QStringLiteral("label")).toString(), QStringLiteral("东方财富"));
    EXPECT_TRUE(news.newsProviders().front().toMap().value(QStringLiteral("enabled")).toBool());

    // Both are enabled at this point, so each toggle removes one and only clsTelegraph remains.
    for (const char* id : {"eastMoney", "jin10Flash"}) news.toggleNewsProvider(QString::fromLatin1(id));
    EXPECT_TRUE(news.jin10Missing());
    EXPECT_EQ(news.newsProvidersHelp(), QStringLiteral("只读取财联社公开电报页并跳转财联社原文；公开发行前请确认内容授权。"));
    const int before = writes;
    // This would leave no provider at all; the list stays as it was and no change is signalled.
    news.toggleNewsProvider(QStringLiteral("clsTelegraph"));
    EXPECT_EQ(prefs().newsProviders, std::vector<std::string>{"clsTelegraph"});
    EXPECT_EQ(writes, before);

    news.setPreference(QStringLiteral("newsHoldingsOnly"), true);
    EXPECT_EQ(news.newsScopeHelp(), QStringLiteral("仅保留已选新闻源中标题或正文包含持仓名称、代码的内容。"));
    // Index 4 is the fifth interval offered, which is 30 minutes; the text at the same index has
    // to agree.
    news.chooseNewsPushInterval(4);
    EXPECT_EQ(prefs().newsPushIntervalMinutes, 30);
    EXPECT_EQ(news.pushIntervalTexts().at(4), QStringLiteral("每 30 分钟最多发 1 条"));
}

// Starts on the built-in speaker with headphones-only on, then lifts the block in two ways: by
// turning the preference off, and by plugging in headphones.
TEST_F(SettingsModelTest, OutputLineAndPreviewFollowTheDeviceAndHeadphonesOnly) {
    EXPECT_EQ(news.outputText(), QStringLiteral("内置扬声器 · 等待耳机"));
    EXPECT_TRUE(news.outputBlocked());
    // The refusal happens before the speaker is asked, so the engine has nothing recorded.
    EXPECT_FALSE(news.previewBroadcast());
    EXPECT_TRUE(speech.engine.spoken.isEmpty());

    news.setPreference(QStringLiteral("headphonesOnly"), false);
    EXPECT_EQ(news.outputText(), QStringLiteral("内置扬声器 · 始终播放"));
    EXPECT_FALSE(news.outputBlocked());
    EXPECT_TRUE(news.previewBroadcast());
    EXPECT_EQ(speech.engine.spoken.size(), 1);

    int changes = 0;
    QObject::connect(&news, &NewsSettingsModel::outputChanged, [&] { ++changes; });
    news.setPreference(QStringLiteral("headphonesOnly"), true);
    speech.monitor.set({"USB 耳机", true});
    // One signal comes from the preference and at least one from the device. The check is a lower
    // bound because a single change may signal more than once.
    EXPECT_GE(changes, 2);
    EXPECT_EQ(news.outputText(), QStringLiteral("USB 耳机 · 可以播报"));
    EXPECT_TRUE(news.outputIsHeadphones());
    EXPECT_TRUE(news.previewBroadcast());

    // With no speaker the line shows the detecting text, and a preview is refused whatever the
    // preference says.
    SettingsModel noSpeech{host.hostCalls(), [] { return kMorningInShanghai; }, nullptr};
    EXPECT_EQ(noSpeech.news()->outputText(), QStringLiteral("正在检测声音输出… · 等待耳机"));
    EXPECT_FALSE(noSpeech.news()->previewBroadcast());
}

// Covers both ways of filling the source rows, reading the recorded health and checking each
// source live, and then how a report turns into text.
TEST_F(SettingsModelTest, SourceRowsFromTheRecordAndACheckOfEverySource) {
    market.refreshSourceHealth();
    // next() takes the call off the queue, so the check after it proves that a single query was
    // made.
    EXPECT_EQ(host.next().command, "recorded_source_health");
    ASSERT_TRUE(host.calls.empty());

    market.probeSources();
    EXPECT_TRUE(market.probingSources());
    market.probeSources();  // one check at a time
    market.refreshSourceHealth();  // and no older record over it meanwhile
    // Neither the second check nor the refresh reached the host while the first check was running.
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls.front().command, "source_health");
    const auto source = [](const char* id, const char* label, const char* state) {
        return core::SourceHealth{id, label, "cn", "", state};
    };
    // One source for each state, so the four rows cover the four wordings and their tones.
    std::vector<core::SourceHealth> report{source("tencent-quote", "腾讯行情", "ok"),
                                           source("jin10-flash", "金十快讯", "failing"),
                                           source("eastmoney-search", "东方财富持仓资讯", "formatChanged"),
                                           source("sina-roll", "新浪财经资讯", "unknown")};
    // 3000 ms before the fixed clock, which the row shows as 3 seconds ago.
    report[0].lastSuccessAt = kMorningInShanghai - 3000;
    // Twelve failures and status 404 both belong in the state line; the error text holds the same
    // status, so the detail ends up empty.
    report[1].consecutiveFailures = 12;
    report[1].httpStatus = 404;
    report[1].lastError = "HTTP 404 Not Found";
    report[2].consecutiveFailures = 1;
    // This error says something the state line doesn't, so it is kept as the detail.
    report[2].lastError = "东方财富持仓资讯返回空结果";
    host.answerWith(Result<std::vector<core::SourceHealth>>(report));
    EXPECT_FALSE(market.probingSources());

    QStringList lines;
    for (const auto& row : market.sourceRows()) {
        const auto map = row.toMap();
        lines << map["label"].toString() + " | " + map["stateText"].toString() + " | " + map["tone"].toString() +
                     " | " + map["detail"].toString();
    }
    EXPECT_EQ(lines, (QStringList{"腾讯行情 | 正常 · 3 秒前 | ok | ",
                                  // The status is in the state line; the detail would only repeat it.
                                  "金十快讯 | 失败 · HTTP 404 · 连续 12 次 | broken | ",
                                  "东方财富持仓资讯 | 格式可能已变更 | broken | 东方财富持仓资讯返回空结果",
                                  "新浪财经资讯 | 尚未使用 | unknown | "}));
}

// The market section is the default one, so showing the window is enough to trigger its query. The
// status may change outside the window, which is why each new showing asks again.
TEST_F(SettingsModelTest, AlpacaStatusIsAskedEachTimeTheMarketSectionShows) {
    EXPECT_TRUE(host.calls.empty());  // hidden: nothing asked yet
    model.setShown(true);
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(market.alpacaStatus(), QStringLiteral("正在读取 Alpaca 配置…"));
    // Kept unanswered, to be replied to after a newer query has gone out.
    FakeHost::Call first = host.next();
    EXPECT_EQ(first.command, "has_alpaca_credentials");

    // Leaving and returning while the window is visible counts as a new showing and sends a second
    // query.
    model.setSection(QStringLiteral("news"));
    model.setSection(QStringLiteral("market"));
    ASSERT_EQ(host.calls.size(), 1u);
    // The late reply must not settle the status: the second query is still open, so the text stays
    // at "reading".
    first.reply(Result<bool>(true));  // an older query's answer is dropped
    EXPECT_EQ(market.alpacaStatus(), QStringLiteral("正在读取 Alpaca 配置…"));
    host.answerWith(Result<bool>(true));
    EXPECT_EQ(market.alpacaStatus(), QStringLiteral("Alpaca 已配置，夜盘时自动使用免费 overnight 行情"));

    model.setShown(false);
    model.setShown(true);
    // A failed query is shown as not configured, not as an error.
    host.answerWith<bool>(fail("keyring locked"));
    EXPECT_EQ(market.alpacaStatus(), QStringLiteral("未配置 Alpaca，夜盘将继续显示盘后最后价格"));

    // With empty host calls there is nobody to ask, so the status settles at once instead of
    // staying at "reading".
    SettingsModel outside{HostCalls{}, [] { return kMorningInShanghai; }, nullptr};
    outside.setShown(true);
    EXPECT_EQ(outside.market()->alpacaStatus(), QStringLiteral("未配置 Alpaca，夜盘将继续显示盘后最后价格"));

    // A window closed while the host is still answering: the answer goes nowhere.
    auto closed = std::make_unique<SettingsModel>(host.hostCalls(), [] { return kMorningInShanghai; }, nullptr);
    closed->setShown(true);
    ASSERT_EQ(host.calls.size(), 1u);
    // The model goes away with its query open; the answer below must not touch the destroyed
    // object.
    closed.reset();
    host.answerWith(Result<bool>(true));
}

// The note may promise that nothing is sent only while no usage service is known, so each of the
// three outcomes is checked: service present, service absent and no host.
TEST_F(SettingsModelTest, StatisticsAreMentionedOnlyWhenAUsageServiceReceivesThem) {
    const QString sent = QStringLiteral("每天首次启动会发送一次不含持仓内容的匿名统计事件。你可以查看隐私政策和项目使用的第三方组件说明。");
    const QString none = QStringLiteral("本程序不会发送任何统计事件。你可以查看隐私政策和项目使用的第三方组件说明。");
    EXPECT_EQ(privacy.statisticsNote(), none);
    // Choosing a section in a hidden window asks nothing; the single query comes from showing it.
    model.setSection(QStringLiteral("privacy"));
    model.setShown(true);
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls.front().command, "has_usage_service");
    host.answerWith(Result<bool>(true));
    EXPECT_EQ(privacy.statisticsNote(), sent);
    // Unlike the Alpaca status, returning to this section sends no new query.
    model.setSection(QStringLiteral("pet"));
    model.setSection(QStringLiteral("privacy"));
    EXPECT_TRUE(host.calls.empty()) << "the address is fixed for the run: asked once";

    // The asked-once flag belongs to the model, so a second model asks for itself; a "no" leaves
    // the default note in place.
    SettingsModel unconfigured{host.hostCalls(), [] { return kMorningInShanghai; }, nullptr};
    unconfigured.setSection(QStringLiteral("privacy"));
    unconfigured.setShown(true);
    host.answerWith(Result<bool>(false));
    EXPECT_EQ(unconfigured.privacy()->statisticsNote(), none);

    SettingsModel outside{HostCalls{}, [] { return kMorningInShanghai; }, nullptr};
    outside.setSection(QStringLiteral("privacy"));
    outside.setShown(true);
    EXPECT_EQ(outside.privacy()->statisticsNote(), none);
}

// Three small parts of the window: the colour legend, the market phase over the pet and the two
// document links.
TEST_F(SettingsModelTest, LegendBubbleStatusAndDocuments) {
    market.setPreference(QStringLiteral("priceColorStyle"), QStringLiteral("greenUpRedDown"));
    EXPECT_EQ(market.riseColor(), QStringLiteral("#27EF91"));
    EXPECT_EQ(market.fallColor(), QStringLiteral("#FF4650"));

    // The fixed clock falls within Shanghai trading hours. The same instant is overnight trading
    // in the US, which has a label of its own but doesn't count as open.
    EXPECT_EQ(pet.bubbleStatus(), QStringLiteral("A股 · 已开市"));
    EXPECT_TRUE(pet.bubbleMarketOpen());
    // The label follows without an explicit refresh, because the preference change reaches the pet
    // section through the state link.
    pet.setPreference(QStringLiteral("returnBubbleMarket"), QStringLiteral("us"));
    EXPECT_EQ(pet.bubbleStatus(), QStringLiteral("美股 · 隔夜交易"));
    EXPECT_FALSE(pet.bubbleMarketOpen());

    std::vector<QUrl> opened;
    // Records the address instead of opening it; the returned true is what the two open calls pass
    // back.
    model.setLinkOpener([&](const QUrl& url) {
        opened.push_back(url);
        return true;
    });
    EXPECT_TRUE(privacy.openPrivacyPolicy());
    EXPECT_TRUE(privacy.openThirdPartyNotices());
    ASSERT_EQ(opened.size(), 2u);
    for (const QUrl& url : opened) {
        ASSERT_TRUE(url.isLocalFile()) << url.toString().toStdString();
        // The file has to exist as well, so this fails if neither the installed folder nor the
        // source tree holds the document.
        EXPECT_TRUE(std::filesystem::is_regular_file(url.toLocalFile().toStdString()));
    }
    EXPECT_TRUE(opened[0].path().endsWith(QStringLiteral("/privacy.html")));
    EXPECT_TRUE(opened[1].path().endsWith(QStringLiteral("/third-party-notices.html")));
}

// The first half uses the real autostart writer on a real file, the second half replaces the
// writer to force a failure and a recovery.
TEST_F(SettingsModelTest, LaunchAtLoginWritesTheSessionsEntryBeforeThePreference) {
    // The test session's throwaway config folder stands in for the user's.
    const std::filesystem::path entry = autostart::entryPath();
    EXPECT_FALSE(privacy.launchAtLogin()) << "stores from before the switch load with it off";
    privacy.setLaunchAtLogin(true);
    EXPECT_TRUE(prefs().launchAtLogin);
    ASSERT_TRUE(std::filesystem::is_regular_file(entry)) << entry;
    const std::string text = readWholeFile(entry).value();
    // The path is expected in quotes, and it is the path of the running program, here the test
    // binary.
    EXPECT_NE(text.find("Exec=\"" + QCoreApplication::applicationFilePath().toStdString() + "\""), std::string::npos)
        << text;
    privacy.setLaunchAtLogin(false);
    EXPECT_FALSE(prefs().launchAtLogin);
    // Switching off removes the entry altogether rather than leaving a disabled one.
    EXPECT_FALSE(std::filesystem::exists(entry));

    // A folder that cannot be written: the switch stays off and says why.
    privacy.setAutostartWriter([](bool) -> Status { return fail("权限不足"); });
    privacy.setLaunchAtLogin(true);
    EXPECT_FALSE(prefs().launchAtLogin);
    EXPECT_EQ(privacy.launchAtLoginError(), QStringLiteral("无法更新开机自动启动：权限不足"));
    privacy.setAutostartWriter([](bool) { return success(); });
    // The error from the failed attempt has to disappear with the first success.
    privacy.setLaunchAtLogin(true);
    EXPECT_TRUE(prefs().launchAtLogin);
    EXPECT_TRUE(privacy.launchAtLoginError().isEmpty());
}

// Tells apart two results of recording a shortcut: the same combination publishes a retry event, a
// different one changes the preference and publishes none.
TEST(BossKeyRecorder, RecordingTheStoredShortcutAgainAsksTheShellToGrabItAgain) {
    EventBus bus;
    int retries = 0;
    bus.listen(events::kBossKeyRetry, [&](const nlohmann::json&) { ++retries; });
    DiscretionSettings discretion(&bus, nullptr);
    core::AppState state = twoHoldings();
    state.preferences.bossKeyShortcut = "Ctrl+Alt+J";
    discretion.link()->useOwnState(state);
    // Records one combination with Ctrl and Alt held, then lets the event loop run so the event
    // can arrive before the count is checked.
    const auto record = [&](int key) {
        discretion.startRecording();
        discretion.keyPressed(key, Qt::ControlModifier | Qt::AltModifier);
        QTest::qWait(20);  // the bus delivers later
    };
    // Unchanged, the preference reaches the shell no more: only the retry does.
    record(Qt::Key_J);
    EXPECT_EQ(retries, 1);
    EXPECT_FALSE(discretion.recording());
    // Another combination is a change of the preference, which the shell hears of anyway.
    record(Qt::Key_K);
    EXPECT_EQ(discretion.link()->state().preferences.bossKeyShortcut, "Ctrl+Alt+K");
    // Still the one from before: a changed shortcut must not cause a second grab request on top of
    // the preference change.
    EXPECT_EQ(retries, 1);
}

}  // namespace
}  // namespace drovix::panels
