#include "host/market/kline.h"

#include <gtest/gtest.h>

#include "host/commands/command_registry.h"
#include "host/market/intraday.h"
#include "host/market/market_commands.h"
#include "host/market/market_test_support.h"

namespace drovix::market {
namespace {

using testing::FakeServices;
using testing::readTestdata;

Result<std::vector<KlineBar>> fetch(const FakeServices& services, KlineRequest request) {
    return fetchKline(*services.client(), request);
}

TEST(KlineTest, AShareRowsAreReadCloseBeforeHighAndCleaned) {
    FakeServices services;
    services.answer("/appstock/app/fqkline/get", 200, readTestdata("tencent_kline_sh600519_day.json"));
    const auto bars = fetch(services, {" SH600519 ", KlinePeriod::Day, 320, std::nullopt});
    ASSERT_TRUE(bars.ok()) << bars.error();
    // A row whose high lies below its close, a row of a date alone and a
    // repeated date leave the eight real days.
    ASSERT_EQ(bars->size(), 8u);
    EXPECT_EQ(bars->front(), (KlineBar{"2026-12-22", 1650, 1666.5, 1600.83, 1617, 10000}));
    EXPECT_EQ(bars->back().date, "2026-12-31");
    for (std::size_t i = 1; i < bars->size(); ++i) EXPECT_LT((*bars)[i - 1].date, (*bars)[i].date);
    EXPECT_EQ(services.paths(),
              std::vector<std::string>{"/appstock/app/fqkline/get?param=sh600519,day,,,320,qfq"});
}

TEST(KlineTest, EachMarketItsOwnPathAndMember) {
    const struct {
        const char* fixture;
        const char* symbol;
        KlinePeriod period;
        std::size_t count;
        std::optional<std::string> end;
        const char* path;
        std::size_t bars;
    } cases[] = {
        // The ex-date row carries a seventh cell, the dividend record.
        {"tencent_kline_hk00700_day.json", "HK00700", KlinePeriod::Day, 320, std::nullopt,
         "/appstock/app/hkfqkline/get?param=hk00700,day,,,320,qfq", 6},
        // An index has no adjusted rows: `day`, not `qfqday`.
        {"tencent_kline_sh000001_day.json", "sh000001", KlinePeriod::Day, 3, std::nullopt,
         "/appstock/app/fqkline/get?param=sh000001,day,,,3,qfq", 3},
        // A US index comes under a renamed member; older bars end at a date.
        {"tencent_kline_usixic_day.json", "USIXIC", KlinePeriod::Day, 640, "2026-06-30",
         "/appstock/app/usfqkline/get?param=usIXIC,day,,2026-06-30,640,qfq", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        FakeServices services;
        services.answer("/appstock/app/", 200, readTestdata(c.fixture));
        const auto bars = fetch(services, {c.symbol, c.period, c.count, c.end});
        ASSERT_TRUE(bars.ok()) << bars.error();
        EXPECT_EQ(bars->size(), c.bars);
        EXPECT_EQ(services.paths().front(), c.path);
    }
}

TEST(KlineTest, UsTickerWithAStalePlaceholderAsksTheListedCode) {
    FakeServices services;
    services.answer("/appstock/app/usfqkline/get?param=usAAPL,", 200, readTestdata("tencent_kline_usaapl_stale.json"));
    services.answer("/appstock/app/usfqkline/get?param=usAAPL.OQ,", 200,
                    readTestdata("tencent_kline_usaapl_oq_week.json"));
    const auto bars = fetch(services, {"USAAPL", KlinePeriod::Week, 120, std::nullopt});
    ASSERT_TRUE(bars.ok()) << bars.error();
    EXPECT_EQ(bars->size(), 6u);
    EXPECT_EQ(services.paths(), (std::vector<std::string>{"/appstock/app/usfqkline/get?param=usAAPL,week,,,120,qfq",
                                                          "/appstock/app/usfqkline/get?param=usAAPL.OQ,week,,,120,qfq"}));
}

TEST(KlineTest, UsIndexWithoutAdjustedRowsAsksTheUnadjustedPath) {
    FakeServices services;
    services.answer("/appstock/app/usfqkline/get", 200, readTestdata("tencent_kline_usaapl_stale.json"));
    services.answer("/appstock/app/kline/kline", 200, readTestdata("tencent_kline_usixic_day.json"));
    const auto bars = fetch(services, {"USIXIC", KlinePeriod::Day, 320, std::nullopt});
    ASSERT_TRUE(bars.ok()) << bars.error();
    EXPECT_EQ(bars->size(), 4u);
    EXPECT_EQ(services.paths().back(), "/appstock/app/kline/kline?param=usIXIC,day,,,320");
    EXPECT_EQ(services.paths().size(), 4u);

    // Another symbol's rows are not taken for this one's.
    const auto other = parseTencentKline(nlohmann::json::parse(readTestdata("tencent_kline_usaapl_stale.json")), "usINX",
                                         KlinePeriod::Day);
    EXPECT_FALSE(other);
}

TEST(KlineTest, FailuresSayWhat) {
    const struct {
        int status;
        std::string body;
        KlineRequest request;
        const char* error;  // the start of the message
    } cases[] = {
        {200, readTestdata("tencent_kline_param_error.json"), {"SH600519"}, "K线服务没有返回 sh600519 的数据：param error"},
        {200, "<html>维护中</html>", {"SH600519"}, "K线数据解析失败"},
        {502, "", {"SH600519"}, "K线服务返回 HTTP 502 Bad Gateway"},
        {200, "{}", {"XX12"}, "无法识别的代码"},
        {200, "{}", {"SH600519", KlinePeriod::Day, 10, "2026/06/30"}, "K线的截止日期应为"},
        {200, "{}", {"sh600519,day,,,1,qfq&x=1"}, "无法识别的代码"},
        {200, "{}", {"OF161725", KlinePeriod::Week}, "场外基金只有每日净值"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        FakeServices services;
        services.answer("/", c.status, c.body);
        const auto bars = fetch(services, c.request);
        ASSERT_FALSE(bars.ok());
        EXPECT_EQ(bars.error().rfind(c.error, 0), 0u) << bars.error();
    }
}

TEST(KlineTest, FundHistoryPagesUntilNothingOlderComes) {
    FakeServices services;
    services.answer("/f10/lsjz?fundCode=161725&pageIndex=1&", 200, readTestdata("fund_lsjz_page1.json"));
    services.answer("/f10/lsjz?fundCode=161725&pageIndex=2&", 200, readTestdata("fund_lsjz_page2.json"));
    const auto bars = fetch(services, {"of161725", KlinePeriod::Day, 320, std::nullopt});
    ASSERT_TRUE(bars.ok()) << bars.error();
    // The newest row of the first page has no value yet.
    ASSERT_EQ(bars->size(), 24u);
    EXPECT_LT(bars->front().date, bars->back().date);
    EXPECT_DOUBLE_EQ(bars->back().close, 0.831);
    EXPECT_EQ(bars->back().open, bars->back().high);
    EXPECT_EQ(bars->back().volume, 0);
    // The third page is not there: the history ends with what came.
    EXPECT_EQ(services.paths().size(), 3u);
}

TEST(KlineCommandTest, AnswersTheDocumentedShape) {
    FakeServices services;
    services.answer("/appstock/app/fqkline/get", 200, readTestdata("tencent_kline_sh000001_day.json"));
    CommandRegistry registry;
    registerMarketCommands(registry, services.client(), {});
    const auto answer = registry.invoke("fetch_kline", {{"symbol", "SH000001"}, {"period", "day"}, {"count", 2}});
    ASSERT_TRUE(answer.ok()) << answer.error();
    const auto bars = nlohmann::json::parse(*answer);
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(bars[0].size(), 6u);
    for (const char* key : {"date", "open", "high", "low", "close", "volume"}) EXPECT_TRUE(bars[0].contains(key));

    EXPECT_FALSE(registry.invoke("fetch_kline", {{"symbol", "SH000001"}, {"period", "year"}, {"count", 2}}).ok());
    EXPECT_FALSE(registry.invoke("fetch_kline", {{"symbol", "SH000001"}, {"period", "day"}, {"count", -1}}).ok());
}

TEST(IntradayTest, MinutesKeepTheirVolumeAndTurnover) {
    FakeServices services;
    services.answer("/appstock/app/minute/query", 200, readTestdata("tencent_minute_usqqq.json"));
    const auto day = fetchIntraday(*services.client(), "USQQQ");
    ASSERT_TRUE(day.ok()) << day.error();
    EXPECT_EQ(day->date, "20260302");
    ASSERT_EQ(day->minutes.size(), 3u);
    EXPECT_EQ(day->minutes[0].time, "0930");
    EXPECT_DOUBLE_EQ(day->minutes[0].volume, 1200);
    EXPECT_DOUBLE_EQ(day->minutes[0].amount, 576120);
    EXPECT_DOUBLE_EQ(day->minutes[2].price, 480.50);
}

}  // namespace
}  // namespace drovix::market
