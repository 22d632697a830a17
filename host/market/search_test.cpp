#include "host/market/search.h"

#include <gtest/gtest.h>

#include "host/commands/command_registry.h"
#include "host/market/market_commands.h"
#include "host/market/market_test_support.h"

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
    // jj is an off-exchange fund, the second USAAPL repeats a symbol, a blank
    // name is no result, and the cut falls after eight.
    const std::vector<std::string> expected{
        "SH600519 600519 沪市 股票", "USAAPL aapl.oq 美股 股票", "SZ159915 159915 深市 ETF",
        "SZ161725 161725 深市 LOF",  "SH519674 519674 沪市 基金", "OF000001 000001 场外 基金",
        "HK00700 00700 港股 股票",   "SH000001 000001 沪市 股票"};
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

TEST(SearchParseTest, WhichFundsBecomeOffExchangeHoldings) {
    const struct {
        const char* entry;
        const char* symbol;  // empty: no result
        const char* marketName;
        const char* label;
    } cases[] = {
        {"jj~161725~招商中证白酒指数(LOF)A~zszzbj~KJ", "OF161725", "场外", "基金"},
        {"jj~007005~华泰柏瑞ETF联接C~ht~KJ", "OF007005", "场外", "基金"},
        {"JJ~000001~华夏成长混合~hxcz~JJ", "OF000001", "场外", "基金"},
        {"sz~161725~招商中证白酒~zszbj~LOF", "SZ161725", "深市", "LOF"},   // the listed share class
        {"sh~510300~沪深300ETF~hs300~ETF", "SH510300", "沪市", "ETF"},
        {"sh~519674~银河创新成长混合~yhcx~JJ", "SH519674", "沪市", "基金"},  // an SH fund code stays SH
        {"jj~16172~短码~x~KJ", "", "", ""},
        {"jj~F00001~字母~x~KJ", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        const auto results = parseSearchAnswer(std::string("v_hint=\"") + c.entry + "\"");
        ASSERT_TRUE(results.ok());
        if (!*c.symbol) {
            EXPECT_TRUE(results->empty());
            continue;
        }
        ASSERT_EQ(results->size(), 1u);
        EXPECT_EQ(results->front().symbol, c.symbol);
        EXPECT_EQ(results->front().marketName, c.marketName);
        EXPECT_EQ(results->front().instrumentName, c.label);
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
