#include "search.h"

#include <gtest/gtest.h>

#include "command_registry.h"
#include "market_commands.h"
#include "market_test_support.h"

namespace drovix::market {
namespace {

using testing::FakeServices;
using testing::readTestdata;

class SearchTest : public ::testing::Test {
protected:
    SearchTest() {
        services.answer("/s3/", 200, readTestdata("tencent_smartbox.txt"));
        registerMarketCommands(registry, services.client(), {});
    }
    FakeServices services;
    CommandRegistry registry;
};

TEST_F(SearchTest, CommandAnswersEightLabelledResultsInServiceOrder) {
    const auto answer = registry.invoke("search_stocks", {{"query", "  gzmt "}});
    ASSERT_TRUE(answer.ok()) << answer.error();
    EXPECT_EQ(services.paths(), std::vector<std::string>{"/s3/?q=gzmt&t=all"});
    const auto results = nlohmann::ordered_json::parse(*answer);
    ASSERT_EQ(results.size(), 8u);
    EXPECT_EQ(results[0].dump(),
              R"({"market":"sh","code":"600519","name":"贵州茅台","category":"GP-A","symbol":"SH600519",)"
              R"("marketName":"沪市","instrumentName":"股票"})");

    std::vector<std::string> summary;
    for (const auto& r : results)
        summary.push_back(r["symbol"].get<std::string>() + " " + r["code"].get<std::string>() + " " +
                          r["marketName"].get<std::string>() + " " + r["instrumentName"].get<std::string>());
    // jj is no market, the second USAAPL repeats a symbol, a blank name is no
    // result, and the cut falls after eight.
    const std::vector<std::string> expected{
        "SH600519 600519 沪市 股票", "USAAPL aapl.oq 美股 股票", "SZ159915 159915 深市 ETF",
        "SZ161725 161725 深市 LOF",  "SH519674 519674 沪市 基金", "HK00700 00700 港股 股票",
        "SH000001 000001 沪市 股票", "SH600000 600000 沪市 股票"};
    EXPECT_EQ(summary, expected);
}

TEST_F(SearchTest, QueryIsSentPercentEncodedFromUtf8) {
    ASSERT_TRUE(searchStocks(*services.client(), "贵州 茅台&x").ok());
    EXPECT_EQ(services.paths(),
              std::vector<std::string>{"/s3/?q=%E8%B4%B5%E5%B7%9E%20%E8%8C%85%E5%8F%B0%26x&t=all"});
}

TEST_F(SearchTest, BlankQueryAsksNothing) {
    const auto results = searchStocks(*services.client(), " \t\u3000");
    ASSERT_TRUE(results.ok());
    EXPECT_TRUE(results->empty());
    EXPECT_TRUE(services.paths().empty());
}

TEST(SearchParseTest, InstrumentLabels) {
    const struct {
        std::string entry;
        std::string label;
    } cases[] = {
        {"sh~510300~沪深300ETF~hs300~JJ", "ETF"},  // the name decides before a JJ category
        {"sh~510300~x~hs~etf", "ETF"},
        {"sz~160632~x~x~lof", "LOF"},
        {"sh~501000~x~x~JJ-ZQ", "基金"},
        {"sh~501000~x~x~XJJ", "股票"},
        {"sh~501000~华夏基金~x~GP", "基金"},
        {"sh~600000~浦发银行~x~GP-A", "股票"},
    };
    for (const auto& c : cases) {
        const auto results = parseSearchAnswer("v_hint=\"" + c.entry + "\"");
        ASSERT_TRUE(results.ok());
        ASSERT_EQ(results->size(), 1u) << c.entry;
        EXPECT_EQ(results->front().instrumentName, c.label) << c.entry;
    }
}

TEST(SearchParseTest, OddAnswers) {
    EXPECT_EQ(parseSearchAnswer("v_hint=N;").error(), "证券搜索结果格式无效");
    ASSERT_TRUE(parseSearchAnswer("v_hint=\";").ok());
    EXPECT_TRUE(parseSearchAnswer("v_hint=\";")->empty());
    EXPECT_TRUE(parseSearchAnswer("v_hint=\"N\"")->empty());
    EXPECT_TRUE(parseSearchAnswer("v_hint=\"xx~1~n~p~GP^sh~1~n\"")->empty());

    // A broken escape: the text is taken undecoded, without its quotes.
    const auto undecoded = parseSearchAnswer("v_hint=\"\"hk~00700~\\x~p~GP\"\"");
    ASSERT_TRUE(undecoded.ok());
    ASSERT_EQ(undecoded->size(), 1u);
    EXPECT_EQ(undecoded->front().name, "\\x");

    // Names in raw UTF-8, and bytes that are not UTF-8, still give valid text.
    const auto raw = parseSearchAnswer("v_hint=\"US~BRK.B~\xE4\xBC\xAF\xFF~p~GP\"");
    ASSERT_TRUE(raw.ok());
    ASSERT_EQ(raw->size(), 1u);
    EXPECT_EQ(raw->front().symbol, "USBRK");
    EXPECT_EQ(raw->front().market, "us");
    EXPECT_NO_THROW((void)searchResultsJson(*raw).dump());
}

TEST_F(SearchTest, ServiceFailures) {
    services.answer("/s3/", 500, "oops");
    auto results = searchStocks(*services.client(), "aapl");
    ASSERT_FALSE(results.ok());
    EXPECT_EQ(results.error(), "证券搜索返回 HTTP 500 Internal Server Error");

    services.answer("/s3/", 200, "v_hint=N;");
    results = searchStocks(*services.client(), "aapl");
    ASSERT_FALSE(results.ok());
    EXPECT_EQ(results.error(), "证券搜索结果格式无效");
}

}  // namespace
}  // namespace drovix::market
