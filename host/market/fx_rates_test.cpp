#include "host/market/fx_rates.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "host/commands/command_registry.h"
#include "host/market/market_commands.h"
#include "host/market/market_test_support.h"

namespace drovix::market {
namespace {

using testing::FakeServices;
using testing::readTestdata;

// 18 fields as the service writes them, with the latest price, bid and date
// in their places.
std::string line(const char* code, const char* latest, const char* bid, const char* date = "2026-12-15") {
    return std::string("var hq_str_fx_s") + code + "=\"10:00:00," + bid + ",7.2,7.3,50,7.2,7.3,7.1," + latest +
           ",name,0,0,0,source,0,0,," + date + "\";\n";
}

TEST(SinaFxParseTest, RecordedBodyGivesBothRatesWithTheirTime) {
    const auto rates = parseSinaFxRates(readTestdata("sina_fx_rates.txt"));
    ASSERT_TRUE(rates.usdCny && rates.hkdCny);
    EXPECT_DOUBLE_EQ(rates.usdCny->rate, 7.117);
    EXPECT_EQ(rates.usdCny->time, "2026-12-15 15:58:03");
    EXPECT_DOUBLE_EQ(rates.hkdCny->rate, 0.91449);
    // Field 3 is the previous close: latest − it is the line's own change (field 11).
    ASSERT_TRUE(rates.usdCny->previousClose && rates.hkdCny->previousClose);
    EXPECT_DOUBLE_EQ(*rates.usdCny->previousClose, 7.1245);
    EXPECT_DOUBLE_EQ(*rates.hkdCny->previousClose, 0.9152);
    // A short older line has other figures in field 3: no previous close.
    EXPECT_FALSE(parseSinaFxRates("var hq_str_fx_susdcny=\"00:00:00,7.20,7.19,7.21\";").usdCny->previousClose);
}

TEST(SinaFxParseTest, Cases) {
    struct Case {
        const char* what;
        std::string body;
        std::optional<double> usd;
        std::string time;
    };
    const Case cases[] = {
        {"latest price wins over the bid", line("usdcny", "7.15", "7.1"), 7.15, "2026-12-15 10:00:00"},
        {"empty latest falls back to the bid", line("usdcny", "", "7.1"), 7.1, "2026-12-15 10:00:00"},
        {"a zero latest falls back to the bid", line("usdcny", "0", "7.1"), 7.1, "2026-12-15 10:00:00"},
        {"older short line: bid only, no date", "var hq_str_fx_susdcny=\"00:00:00,7.20,7.19,7.21\";", 7.2, ""},
        {"an implausible rate is no rate", line("usdcny", "7150", "7150"), std::nullopt, ""},
        {"empty line", "var hq_str_fx_susdcny=\"\";", std::nullopt, ""},
        {"unquoted value", "var hq_str_fx_susdcny=7.1;", std::nullopt, ""},
        {"another pair is ignored", line("eurcny", "7.8", "7.8"), std::nullopt, ""},
        {"not a quote at all", "<html>forbidden</html>", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto rates = parseSinaFxRates(c.body);
        ASSERT_EQ(rates.usdCny.has_value(), c.usd.has_value());
        if (c.usd) {
            EXPECT_DOUBLE_EQ(rates.usdCny->rate, *c.usd);
            EXPECT_EQ(rates.usdCny->time, c.time);
        }
        EXPECT_FALSE(rates.hkdCny);
    }
}

TEST(SinaFxFetchTest, AsksTheSinaEndpointWithItsRefererAndAnswersJson) {
    FakeServices services;
    services.answer("/list=fx_", 200, readTestdata("sina_fx_rates.txt"));
    CommandRegistry registry;
    registerMarketCommands(registry, services.client(), [] { return std::optional<AlpacaCredentials>(); });
    const auto answer = registry.invoke("fetch_fx_rates", nlohmann::json::object());
    ASSERT_TRUE(answer.ok()) << answer.error();
    const auto json = nlohmann::json::parse(answer.value());
    EXPECT_DOUBLE_EQ(json["USDCNY"]["rate"].get<double>(), 7.117);
    EXPECT_EQ(json["HKDCNY"]["time"], "2026-12-15 15:58:01");
    EXPECT_DOUBLE_EQ(json["USDCNY"]["previousClose"].get<double>(), 7.1245);

    const auto requests = services.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, kFxRatesPath);
    const auto& headers = requests[0].headers;
    EXPECT_NE(std::find(headers.begin(), headers.end(),
                        std::pair<std::string, std::string>{"Referer", "https://finance.sina.com.cn/"}),
              headers.end());
}

TEST(SinaFxFetchTest, StatusAndEmptyBodyFailWithATextOfTheirOwn) {
    FakeServices services;
    services.answer("/list=fx_", 403, "forbidden");
    const auto refused = fetchFxRates(*services.client());
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), net::statusErrorText(kFxStatusPrefix, 403));

    services.answer("/list=fx_", 200, "var hq_str_fx_susdcny=\"\";\nvar hq_str_fx_shkdcny=\"\";\n");
    const auto empty = fetchFxRates(*services.client());
    ASSERT_FALSE(empty.ok());
    EXPECT_EQ(empty.error(), kFxNoRatesText);
}

}  // namespace
}  // namespace drovix::market
