// The settings window's rules without a window: provider toggles and their
// help lines, the return display mode's writes, the output line, the bubble
// market's status and where the privacy documents are found.
#include "panels/settings/settings_rules.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "state/state_actions.h"
#include "host/testing/test_paths.h"
#include "panels/settings/privacy_documents.h"

namespace drovix::panels::settings {
namespace {

using Providers = std::vector<std::string>;

// A nullopt result means there is nothing to write. The appended id goes to the end of the stored
// list even though eastMoney comes first on display, and the unlisted id is refused before it
// could be appended.
TEST(NewsProviderToggle, RemovesAppendsAndNeverEmpties) {
    EXPECT_EQ(toggledNewsProviders({"clsTelegraph", "jin10Flash"}, "clsTelegraph"), Providers{"jin10Flash"});
    EXPECT_EQ(toggledNewsProviders({"clsTelegraph", "jin10Flash"}, "eastMoney"),
              (Providers{"clsTelegraph", "jin10Flash", "eastMoney"}));
    EXPECT_EQ(toggledNewsProviders({"jin10Flash"}, "jin10Flash"), std::nullopt);  // the last one stays
    EXPECT_EQ(toggledNewsProviders({"jin10Flash"}, "reuters"), std::nullopt);
}

// The help line is built from table rows, so a list holding just an unknown id reads the same as
// an empty one.
TEST(NewsProviderHelp, NamesTheEnabledInDisplayOrder) {
    struct Case {
        Providers enabled;
        const char* help;
    };
    const Case cases[] = {
        {{"clsTelegraph", "jin10Flash"}, "合并财联社、金十数据快讯并按标题去重；某个来源失败时不会冒用其他来源。"},
        // Enabled last, named first: the text follows the display order.
        {{"clsTelegraph", "jin10Flash", "eastMoney"},
         "合并东方财富、财联社、金十数据快讯并按标题去重；某个来源失败时不会冒用其他来源。"},
        {{"eastMoney"}, "只读取东方财富全球快讯，新闻链接保持东方财富来源。"},
        {{"clsTelegraph"}, "只读取财联社公开电报页并跳转财联社原文；公开发行前请确认内容授权。"},
        {{"jin10Flash"}, "只读取金十数据公开快讯并跳转金十详情页；公开发行前请确认内容授权。"},
        {{"sinaFinance"}, "只读取新浪财经滚动资讯并跳转新浪财经原文。"},
        {{}, "请至少选择一个新闻源。"},
        {{"unknown"}, "请至少选择一个新闻源。"},
    };
    // The enabled list is printed on failure, since the help text alone would not tell the empty
    // case from the unknown one.
    for (const auto& c : cases) EXPECT_EQ(newsProvidersHelp(c.enabled), c.help) << testing::PrintToString(c.enabled);
}

TEST(NewsScopeHelp, HoldingsOnlyDependsOnEastMoney) {
    EXPECT_EQ(newsScopeHelp(false, {"eastMoney"}), "显示所选新闻源的全部财经快讯。");
    // eastMoney stands second here: its presence decides the wording, not its position or what
    // else is enabled.
    EXPECT_EQ(newsScopeHelp(true, {"clsTelegraph", "eastMoney"}),
              "轮询持仓个股新闻，并补充标题含持仓名称或代码的财经快讯。");
    EXPECT_EQ(newsScopeHelp(true, {"clsTelegraph"}), "仅保留已选新闻源中标题或正文包含持仓名称、代码的内容。");
}

// Clears the positions first, so the state holds exactly the given ids whatever a default AppState
// starts with. Name and symbol derive from the id: "1" becomes 名1 with symbol SH600001.
core::AppState withPositions(std::initializer_list<const char*> ids) {
    core::AppState state;
    state.positions.clear();
    for (const char* id : ids) state.positions.push_back({id, std::string("名") + id, std::string("SH60000") + id, 1000, 1.0});
    return state;
}

TEST(ReturnDisplayMode, SingleModeTakesTheChosenOrFirstHoldingAndTotalClearsIt) {
    core::AppState state = withPositions({"1", "2"});
    // No id has been chosen yet, so the patch takes the first holding's.
    EXPECT_EQ(returnDisplayModePatch(state, "selectedPosition"),
              (core::Json{{"returnDisplayMode", "selectedPosition"}, {"returnDisplayPositionID", "1"}}));
    state.preferences.returnDisplayPositionID = "2";
    EXPECT_EQ(returnDisplayModePatch(state, "selectedPosition")["returnDisplayPositionID"], "2");
    // An id whose holding was removed falls back to the first holding.
    state.preferences.returnDisplayPositionID = "gone";
    EXPECT_EQ(returnDisplayModePatch(state, "selectedPosition")["returnDisplayPositionID"], "1");

    // Through the store's own merge: the total mode removes the key.
    state = core::setPreferences(state, returnDisplayModePatch(state, "selectedPosition"));
    // The stored id was still "gone" before this merge; the patch replaced it with the first
    // holding's.
    EXPECT_EQ(state.preferences.returnDisplayPositionID, "1");
    state = core::setPreferences(state, returnDisplayModePatch(state, "totalPortfolio"));
    EXPECT_EQ(state.preferences.returnDisplayMode, "totalPortfolio");
    EXPECT_EQ(state.preferences.returnDisplayPositionID, std::nullopt);
    // The cleared id has to be absent from the JSON, not present as null.
    EXPECT_FALSE(core::toJson(state.preferences).contains("returnDisplayPositionID"));
}

// The patch itself still asks for "selectedPosition", with a null id. It is the merge in
// setPreferences that settles on the total mode, so the test checks the merged state rather than
// the patch.
TEST(ReturnDisplayMode, WithoutHoldingsNoIdIsWritten) {
    core::AppState state = withPositions({});
    state = core::setPreferences(state, returnDisplayModePatch(state, "selectedPosition"));
    // The store keeps the total mode until there is a holding to show.
    EXPECT_EQ(state.preferences.returnDisplayMode, "totalPortfolio");
    EXPECT_EQ(state.preferences.returnDisplayPositionID, std::nullopt);
    EXPECT_EQ(shownPositionId(state), std::nullopt);
    EXPECT_EQ(returnModeHelp("selectedPosition"), "宠物数字、情绪动画和涨跌气泡只使用所选个股的今日涨跌幅。");
    // "totalPortfolio" is not tested for by name in returnModeHelp; it gets the final, default
    // sentence.
    EXPECT_EQ(returnModeHelp("totalPortfolio"), "宠物数字、情绪动画和涨跌气泡使用全部持仓的加权收益率。");
    EXPECT_EQ(returnModeHelp("holdingReturn"), "宠物数字、情绪动画和涨跌气泡使用已填持有数量和成本价的持仓的总持有收益率。");
}

// Runs through the four combinations of the two flags. Output is blocked in one of them:
// headphones required and the device not being headphones.
TEST(OutputLine, VerdictAndBlockedFollowHeadphones) {
    struct Case {
        bool isHeadphones, headphonesOnly;
        const char* text;
        bool blocked;
    };
    for (const Case& c : {Case{true, true, "USB 耳机 · 可以播报", false}, Case{false, true, "USB 耳机 · 等待耳机", true},
                          Case{false, false, "USB 耳机 · 始终播放", false}, Case{true, false, "USB 耳机 · 始终播放", false}}) {
        const OutputLine line = outputLine("USB 耳机", c.isHeadphones, c.headphonesOnly);
        EXPECT_EQ(line.text, c.text);
        EXPECT_EQ(line.blocked, c.blocked) << c.text;
        // The icon flag follows the device even where the restriction is off and the verdict
        // ignores it.
        EXPECT_EQ(line.headphones, c.isHeadphones);
    }
}

TEST(BubbleMarketStatus, PhaseOfTheChosenMarket) {
    // Tue 2026-03-10 02:00 UTC: 10:00 in Shanghai (open), 22:00 the day before in New York.
    const core::EpochMs morningInShanghai = 1'773'108'000'000;
    // Both markets are asked about the same instant, so the two phases differ through the market
    // alone. New York is on daylight time by then, four hours behind UTC, hence 22:00.
    const auto cn = bubbleMarketStatus("cn", morningInShanghai);
    EXPECT_EQ(cn.text, "A股 · 已开市");
    EXPECT_TRUE(cn.regular);
    // The overnight phase counts for the US market only.
    const auto us = bubbleMarketStatus("us", morningInShanghai);
    EXPECT_EQ(us.text, "美股 · 隔夜交易");
    EXPECT_FALSE(us.regular);
}

// The sentences are spelled out instead of using the header's constants, so a changed constant
// makes the test fail.
TEST(AlpacaSectionStatus, PendingConfiguredAndNot) {
    EXPECT_EQ(alpacaSectionStatus(std::nullopt), "正在读取 Alpaca 配置…");
    EXPECT_EQ(alpacaSectionStatus(true), "Alpaca 已配置，夜盘时自动使用免费 overnight 行情");
    EXPECT_EQ(alpacaSectionStatus(false), "未配置 Alpaca，夜盘将继续显示盘后最后价格");
}

// The privacy page exists in both places and must come from the installed folder; the notices
// exist in the source folder alone and must be found there.
TEST(PrivacyDocuments, InstalledCopyFirstThenTheSourceTree) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("drovix-docs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    // The seed in the folder name can repeat between runs, so anything an aborted run left behind
    // is removed before the tree is built.
    fs::remove_all(root);
    fs::create_directories(root / "bin");
    fs::create_directories(root / "share/doc/tazzle");
    fs::create_directories(root / "src/docs");
    // Each temporary stream closes at the end of its statement, so the files are complete before
    // the lookups below.
    std::ofstream(root / "src/docs/privacy.html") << "source";
    std::ofstream(root / "src/docs/third-party-notices.html") << "source";
    std::ofstream(root / "share/doc/tazzle/privacy.html") << "installed";

    // The expected path is canonical because paths compare by their text, and a temporary
    // directory reached through a symbolic link would otherwise differ.
    EXPECT_EQ(findDocument(root / "bin", root / "src/docs", kPrivacyPolicyFile),
              fs::canonical(root / "share/doc/tazzle/privacy.html"));
    EXPECT_EQ(findDocument(root / "bin", root / "src/docs", kThirdPartyNoticesFile),
              fs::canonical(root / "src/docs/third-party-notices.html"));
    // With no installed notices and a source folder that does not exist, the answer is an empty
    // path.
    EXPECT_TRUE(findDocument(root / "bin", root / "nowhere", kThirdPartyNoticesFile).empty());
    fs::remove_all(root);

    // The shipped documents exist where the build folder looks for them.
    for (const char* name : {kPrivacyPolicyFile, kThirdPartyNoticesFile})
        EXPECT_TRUE(fs::is_regular_file(fs::path(drovix::test_paths::sourceDir()) / "docs" / name)) << name;
}

}  // namespace
}  // namespace drovix::panels::settings
