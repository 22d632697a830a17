#include <gtest/gtest.h>

#include <deque>

#include "state/state_actions.h"
#include "state/state_normalize.h"
#include "panels/index_bar/index_bar_rules.h"
#include "panels/index_bar/index_search.h"

#include "viewkit/fake_host.h"

namespace drovix::panels {
namespace {

std::vector<std::string> symbolsOf(const core::AppState& state) {
    std::vector<std::string> out;
    for (const auto& index : state.indices) out.push_back(index.symbol);
    return out;
}

TEST(IndexGroups, OfferTheFixedSuggestionsInOrder) {
    const auto& groups = indexGroups();
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_EQ(groups[0].title, "A股指数");
    EXPECT_EQ(groups[0].options.size(), 6u);
    EXPECT_EQ(groups[0].options[5], (IndexOption{"SH000905", "中证500"}));
    EXPECT_EQ(groups[1].options[3], (IndexOption{"USQQQ", "纳指100 QQQ"}));
    EXPECT_EQ(groups[3].options[0], (IndexOption{"SH513880", "日经225(ETF)"}));
    // The default bar is the first five of the A-share group.
    std::vector<std::string> firstFive;
    for (int i = 0; i < 5; ++i) firstFive.push_back(groups[0].options[i].symbol);
    core::AppState state;
    EXPECT_EQ(symbolsOf(core::resetWatchIndices(state)), firstFive);
}

TEST(IndexBarEditor, ChoosingTogglesAndResetRestoresTheDefaults) {
    core::AppState state;
    state.indices = core::defaultWatchIndices();
    EXPECT_TRUE(isOnIndexBar(state, "sh000001"));
    state = core::toggleWatchIndex(state, "SH000001", "上证指数");
    EXPECT_FALSE(isOnIndexBar(state, "SH000001"));
    state = core::toggleWatchIndex(state, "SH000001", "上证指数");
    EXPECT_EQ(state.indices.back().symbol, "SH000001");
    EXPECT_EQ(selectedHeading(state.indices.size()), "已选 · 5（点勾去除）");

    state = core::toggleWatchIndex(state, "usqqq", "QQQ");
    EXPECT_TRUE(isOnIndexBar(state, "USQQQ"));
    state = core::resetWatchIndices(state);
    EXPECT_FALSE(isOnIndexBar(state, "USQQQ"));
    state.indices.clear();
    EXPECT_EQ(core::resetWatchIndices(state).indices.size(), 5u);
}

TEST(IndexCard, PriceAndChangeLineInTheToneOfThePercent) {
    const auto card = indexCard({"sh000001", "上证指数", "SH000001", 3245.678, 12.3, 0.38}, "redUpGreenDown");
    EXPECT_EQ(card.price, "3245.68");
    EXPECT_EQ(card.change, "+12.30 · +0.38%");
    EXPECT_EQ(card.color, "#FF4650");
    const auto fresh = indexCard({"usqqq", "QQQ", "USQQQ", 0, -1.5, -0.2}, "redUpGreenDown");
    EXPECT_EQ(fresh.price, "--");
    EXPECT_EQ(fresh.change, "-1.50 · -0.20%");
    EXPECT_EQ(fresh.color, "#27EF91");
}

// What a search found: securities by symbol and name.
Result<std::vector<market::SearchResult>> found(std::vector<std::pair<std::string, std::string>> securities) {
    std::vector<market::SearchResult> results;
    for (auto& [symbol, name] : securities) results.push_back({.name = std::move(name), .symbol = std::move(symbol)});
    return results;
}

struct SearchFixture : testing::Test {
    test_support::FakeHost host;
    core::EpochMs now = 1'000'000;
    IndexSearch search{host.hostCalls().searchStocks, [this] { return now; }};
};

TEST_F(SearchFixture, RunsThreeHundredMillisecondsAfterTheLastChange) {
    search.setText("mao");
    now += 200;
    search.setText(" maotai ");
    now += 299;
    search.runDue();
    EXPECT_TRUE(host.calls.empty());
    now += 1;
    search.runDue();
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0].command, "search_stocks");
    EXPECT_EQ(host.calls[0].requestOf<std::string>(), "maotai");
    EXPECT_TRUE(search.isSearching());

    host.calls[0].reply(found({{"sh600519", "贵州茅台"}, {"", "no symbol"}, {"OF161725", "招商中证白酒指数(LOF)A"}, {"USQQQ", ""}}));
    EXPECT_FALSE(search.isSearching());
    EXPECT_EQ(search.results(), (std::vector<IndexOption>{{"SH600519", "贵州茅台"}, {"USQQQ", "USQQQ"}}));
}

TEST_F(SearchFixture, OnlyTheLatestTextsAnswerIsShown) {
    search.setText("a");
    now += 300;
    search.runDue();
    search.setText("ab");
    now += 300;
    search.runDue();
    ASSERT_EQ(host.calls.size(), 2u);
    host.calls[1].reply(found({{"USAB", "AB"}}));
    host.calls[0].reply(found({{"USA", "A"}}));
    EXPECT_EQ(search.results(), (std::vector<IndexOption>{{"USAB", "AB"}}));
}

TEST_F(SearchFixture, EmptyTextClearsAtOnceAndFailuresGiveNoResults) {
    search.setText("qqq");
    now += 300;
    search.runDue();
    host.calls[0].reply(found({{"USQQQ", "QQQ"}}));
    ASSERT_EQ(search.results().size(), 1u);

    search.setText("x");
    search.setText("   ");
    EXPECT_TRUE(search.results().empty());
    now += 300;
    search.runDue();
    EXPECT_EQ(host.calls.size(), 1u);  // the pending search was cancelled

    search.setText("zz");
    now += 300;
    search.runDue();
    host.calls[1].reply(Result<std::vector<market::SearchResult>>(fail("证券搜索服务返回 HTTP 500 Internal Server Error")));
    EXPECT_TRUE(search.results().empty());
    EXPECT_FALSE(search.isSearching());
}

}  // namespace
}  // namespace drovix::panels
