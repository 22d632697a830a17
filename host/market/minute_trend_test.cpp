#include "host/market/minute_trend.h"

#include <gtest/gtest.h>

#include "host/commands/command_registry.h"
#include "host/market/market_commands.h"
#include "host/market/market_test_support.h"

namespace drovix::market {
namespace {

using testing::FakeServices;
using testing::readTestdata;

const std::string kStart = "2026-03-01T13:15:00.000Z";
const std::string kEnd = "2026-03-02T01:15:00.000Z";
const std::string kBarsPath =
    "/v2/stocks/bars?symbols=QQQ&timeframe=1Min&start=2026-03-01T13%3A15%3A00.000Z&end=2026-03-02T01%3A15%3A00.000Z"
    "&feed=boats&adjustment=raw&sort=asc&limit=1000";

CredentialReader storedKeys() {
    return [] { return std::optional<AlpacaCredentials>(AlpacaCredentials{"PKTEST", "s3cret"}); };
}
CredentialReader noKeys() {
    return [] { return std::optional<AlpacaCredentials>(); };
}

std::string barsAnswer(int count, int withoutClose) {
    nlohmann::json bars = nlohmann::json::array();
    for (int i = 0; i < count; ++i) {
        nlohmann::json bar{{"t", "2026-03-02T00:00:00Z"}, {"o", 480.0}, {"v", 10}};
        if (i >= withoutClose) bar["c"] = 480.0 + i * 0.01;
        bars.push_back(bar);
    }
    return nlohmann::json{{"bars", {{"QQQ", bars}}}, {"next_page_token", nullptr}}.dump();
}

class MinuteTrendTest : public ::testing::Test {
protected:
    MinuteTrendTest() {
        services.answer("/appstock/app/minute/query", 200, readTestdata("tencent_minute_usqqq.json"));
    }
    Result<std::vector<double>> fetch(MinuteTrendRequest request, const CredentialReader& keys) const {
        return fetchMinuteTrend(*services.client(), keys, request);
    }
    FakeServices services;
    const std::vector<double> tencentSeries{480.10, 480.35, 480.50};
};

TEST_F(MinuteTrendTest, TencentSeriesTakesThePriceOfEachMinuteString) {
    // Elements with only a time, numbers, null and an unreadable price are skipped.
    const auto prices = fetch({" USQQQ ", std::nullopt, std::nullopt}, storedKeys());
    ASSERT_TRUE(prices.ok()) << prices.error();
    EXPECT_EQ(*prices, tencentSeries);
    EXPECT_EQ(services.paths(), std::vector<std::string>{"/appstock/app/minute/query?code=usqqq"});
}

TEST_F(MinuteTrendTest, BlankSymbolAsksNothing) {
    const auto prices = fetch({"   ", kStart, kEnd}, storedKeys());
    ASSERT_TRUE(prices.ok());
    EXPECT_TRUE(prices->empty());
    EXPECT_TRUE(services.paths().empty());
}

TEST_F(MinuteTrendTest, OvernightBarsWinWhenTwoOrMoreCloses) {
    services.answer("/v2/stocks/bars", 200, barsAnswer(120, 3));
    const auto prices = fetch({"USQQQ", kStart, kEnd}, storedKeys());
    ASSERT_TRUE(prices.ok());
    ASSERT_EQ(prices->size(), 117u);
    EXPECT_DOUBLE_EQ(prices->front(), 480.03);
    EXPECT_EQ(services.paths(), std::vector<std::string>{kBarsPath});
}

TEST_F(MinuteTrendTest, OvernightBarsOnlyWhenEveryConditionHolds) {
    services.answer("/v2/stocks/bars", 200, barsAnswer(5, 0));
    const struct {
        MinuteTrendRequest request;
        CredentialReader keys;
    } cases[] = {
        {{"USQQQ", std::nullopt, std::nullopt}, storedKeys()},
        {{"USQQQ", kStart, std::nullopt}, storedKeys()},
        {{"USQQQ", kStart, kEnd}, noKeys()},
        {{"SH600519", kStart, kEnd}, storedKeys()},
        {{"US", kStart, kEnd}, storedKeys()},
    };
    for (const auto& c : cases) {
        const auto prices = fetch(c.request, c.keys);
        ASSERT_TRUE(prices.ok()) << c.request.symbol;
    }
    for (const auto& path : services.paths())
        EXPECT_EQ(path.rfind("/appstock/app/minute/query?code=", 0), 0u) << path;
}

TEST_F(MinuteTrendTest, UnusableBarsFallBackToTencentSilently) {
    for (const std::string& body :
         {barsAnswer(1, 0), barsAnswer(4, 3), std::string("nope"), std::string(R"({"bars":null})"),
          std::string(R"({"bars":{"qqq":[{"c":1},{"c":2}]}})"), std::string(R"({"bars":{"QQQ":{"c":1}}})"),
          std::string(R"([1,2])")}) {
        services.answer("/v2/stocks/bars", 200, body);
        const auto prices = fetch({"USQQQ", kStart, kEnd}, storedKeys());
        ASSERT_TRUE(prices.ok()) << body;
        EXPECT_EQ(*prices, tencentSeries) << body;
    }
    services.answer("/v2/stocks/bars", 403, R"({"message":"forbidden"})");
    const auto prices = fetch({"USQQQ", kStart, kEnd}, storedKeys());
    ASSERT_TRUE(prices.ok());
    EXPECT_EQ(*prices, tencentSeries);
}

TEST_F(MinuteTrendTest, TencentShapesThatAreNotASeriesGiveNothing) {
    for (const std::string& body :
         {std::string(R"({"code":0,"data":{"sh600519":{"data":{"data":[]}}}})"),
          std::string(R"({"code":0,"data":{"USQQQ":{"data":{"data":["0930 1.0"]}}}})"),
          std::string(R"({"code":0,"data":{"usqqq":{"data":{"data":"0930 1.0"}}}})"),
          std::string(R"({"code":0,"data":[]})"), std::string("[]")}) {
        services.answer("/appstock/app/minute/query", 200, body);
        const auto prices = fetch({"USQQQ", std::nullopt, std::nullopt}, noKeys());
        ASSERT_TRUE(prices.ok()) << body;
        EXPECT_TRUE(prices->empty()) << body;
    }
}

TEST_F(MinuteTrendTest, TencentFailuresFailTheCommand) {
    services.answer("/appstock/app/minute/query", 502, "bad gateway");
    auto prices = fetch({"SH600519", std::nullopt, std::nullopt}, noKeys());
    ASSERT_FALSE(prices.ok());
    EXPECT_EQ(prices.error(), "分时服务返回 HTTP 502 Bad Gateway");

    services.answer("/appstock/app/minute/query", 200, "{\"data\": \xFF\xFE");
    prices = fetch({"SH600519", std::nullopt, std::nullopt}, noKeys());
    ASSERT_FALSE(prices.ok());
    EXPECT_FALSE(prices.error().empty());
    EXPECT_NO_THROW((void)nlohmann::json(prices.error()).dump());  // error text stays valid UTF-8
}

TEST_F(MinuteTrendTest, CommandAcceptsLeftOutTimes) {
    CommandRegistry registry;
    registerMarketCommands(registry, services.client(), noKeys());
    const auto answer = registry.invoke("fetch_minute_trend", {{"symbol", "usqqq"}, {"overnightEnd", nullptr}});
    ASSERT_TRUE(answer.ok()) << answer.error();
    EXPECT_EQ(*answer, "[480.1,480.35,480.5]");
}

}  // namespace
}  // namespace drovix::market
