#include "speech/broadcast_text.h"

#include <gtest/gtest.h>

#include "speech/speech_test_support.h"

namespace drovix::speech {
namespace {

using testing::newsItem;
using testing::withDayProfit;

TEST(MoneyWords, ScalesByMagnitudeOfTheAbsoluteValue) {
    const struct {
        double amount;
        const char* words;
    } cases[] = {
            {12345.6, "1.23万元"}, {-25000, "2.50万元"},  {123456789, "1.23亿元"}, {100000000, "1.00亿元"},
            {9999.4, "9999元"},    {5000, "5000元"},      {-0.3, "0元"},          {10000, "1.00万元"},
    };
    for (const auto& c : cases) EXPECT_EQ(moneyWords(c.amount), c.words) << c.amount;
}

TEST(BroadcastableNews, OnlyVisibleJin10ItemsOfTheScopeOldestFirst) {
    core::AppState state;
    state.news = {newsItem("jin10-3", "2026-05-01T03:00:00.000Z"), newsItem("cls-1", "2026-05-01T00:00:00.000Z"),
                  newsItem("jin10-1", "2026-05-01T01:00:00.000Z"),
                  newsItem("jin10-minor", "2026-05-01T00:30:00.000Z", false),
                  newsItem("jin10-hidden", "2026-05-01T02:00:00.000Z")};
    state.hiddenNewsIDs = {"jin10-hidden"};

    auto ids = [](const std::vector<core::NewsItem>& items) {
        std::vector<std::string> out;
        for (const auto& item : items) out.push_back(item.id);
        return out;
    };
    EXPECT_EQ(ids(broadcastableNews(state)), (std::vector<std::string>{"jin10-1", "jin10-3"}));
    state.preferences.broadcastNewsScope = "allJin10";
    EXPECT_EQ(ids(broadcastableNews(state)), (std::vector<std::string>{"jin10-minor", "jin10-1", "jin10-3"}));
}

TEST(BroadcastText, NewsSentencesCutLongTitlesByCharacter) {
    const std::string longTitle = std::string(85, 'a') + "一二三四五六七八九十";
    const auto items = {newsItem("jin10-1", "t1", true, "美联储维持利率不变"), newsItem("jin10-2", "t2", true, longTitle)};
    EXPECT_EQ(broadcastText({}, {}, items, false),
              "最新资讯，来源金十数据，美联储维持利率不变。最新资讯，来源金十数据，" + std::string(85, 'a') +
                      "一二三四五。");
    EXPECT_EQ(broadcastText({}, {}, {}, false), kBroadcastIdlePrompt);
}

TEST(BroadcastText, ReturnsSentences) {
    const auto items = {newsItem("jin10-1", "t1", true, "快讯")};
    const struct {
        double estimate;
        BroadcastFigures figures;
        const char* text;
    } cases[] = {
            {12345.6, {1.5, 12345.6, 1.5}, "最新资讯，来源金十数据，快讯。当前估算今日盈利1.23万元。当前接近本次记录的收益高点。"},
            {-0.3, {0, 0, 0}, "最新资讯，来源金十数据，快讯。当前估算今日盈亏接近零。当前接近本次记录的收益高点。"},
            {25000, {1.5, 30000, 1.8},
             "最新资讯，来源金十数据，快讯。当前估算今日盈利2.50万元。较本次记录的收益高点回落5000元，约0.30个百分点。"},
            // Given back in money but not in return points: no points clause.
            {-2000, {1.8, 100, 1.8},
             "最新资讯，来源金十数据，快讯。当前估算今日亏损2000元。较本次记录的收益高点回落2100元。"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(broadcastText(withDayProfit({}, c.estimate), c.figures, items, true), c.text) << c.estimate;
}

TEST(PreviewText, NewestItemAndCurrentFiguresAsHighs) {
    core::AppState state;
    EXPECT_EQ(previewText(state, 1.2), kBroadcastIdlePrompt);

    state = withDayProfit(state, 25000);
    state.news = {newsItem("jin10-old", "2026-05-01T01:00:00.000Z", true, "旧闻"),
                  newsItem("jin10-new", "2026-05-01T02:00:00.000Z", true, "新闻")};
    state.preferences.broadcastReturnsEnabled = true;
    EXPECT_EQ(previewText(state, 1.2), "最新资讯，来源金十数据，新闻。当前估算今日盈利2.50万元。当前接近本次记录的收益高点。");
}

}  // namespace
}  // namespace drovix::speech
