#include "host/news/providers.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "host/market/market_test_support.h"
#include "host/testing/raw_http_server.h"

namespace drovix::news {
namespace {

using market::testing::FakeServices;
using market::testing::readTestdata;
using Headers = std::vector<std::pair<std::string, std::string>>;

// id | title | link | publishedAt — one line per item, so a table shows a
// whole mapping at a glance.
std::vector<std::string> summary(const NewsList& items) {
    std::vector<std::string> lines;
    for (const auto& item : items)
        lines.push_back(item.id + " | " + item.title + " | " + item.link + " | " + item.publishedAt);
    return lines;
}

NewsList fetched(const FakeServices& services, const char* provider) {
    auto items = fetchProvider(*services.client(), provider);
    EXPECT_TRUE(items.ok()) << items.error();
    return items.ok() ? *items : NewsList{};
}

// The source answering with one of the fixtures, read through the request layer.
NewsList fetchedFixture(const char* provider, const char* path, const char* fixture) {
    FakeServices services;
    services.answer(path, 200, readTestdata(fixture));
    return fetched(services, provider);
}

// Labels every item of a source carries; only Jin10 marks importance.
void expectLabels(const NewsList& items, const std::string& stock, const std::string& source, bool mayBeImportant) {
    for (const auto& item : items) {
        EXPECT_EQ(item.stock, stock) << item.id;
        EXPECT_EQ(item.source, source) << item.id;
        if (!mayBeImportant) EXPECT_FALSE(item.isImportant) << item.id;
    }
}

// 2027-01-02 00:00:00 UTC, the time the signed requests below carry.
constexpr std::int64_t kNowMillis = 1798848000000;

// The request line and the headers we chose, in wire order (curl's own Host,
// Accept-Encoding and default Accept left out).
std::pair<std::string, Headers> sentRequest(const char* provider, const char* endpoint, const std::string& body) {
    drovix::testing::RawHttpServer server(drovix::testing::RawHttpServer::reply("200 OK", body));
    FakeServices others;
    const auto items = fetchProvider(*others.client({{endpoint, server.baseUrl()}}), provider, [] { return kNowMillis; });
    EXPECT_TRUE(items.ok()) << provider << ": " << (items.ok() ? "" : items.error());
    const auto heads = server.requestHeads();
    if (heads.size() != 1) {
        ADD_FAILURE() << "expected one request, got " << heads.size();
        return {};
    }
    Headers ours;
    for (const auto& h : market::testing::wireHeaders(heads[0])) {
        if (h.first == "Host" || h.first == "Accept-Encoding" || (h.first == "Accept" && h.second == "*/*")) continue;
        ours.push_back(h);
    }
    return {market::testing::requestLine(heads[0]), ours};
}

// --- Requests ------------------------------------------------------------------

TEST(ProviderRequestTest, PathsQueriesAndHeadersInServiceOrder) {
    const struct {
        const char* provider;
        const char* endpoint;
        const char* fixture;
        std::string requestLine;
        Headers headers;
    } cases[] = {
        // Signed over every parameter: md5(sha1("app=…&sv=8.4.6")), both in hex.
        {kClsTelegraph, "cls-telegraph", "cls_roll_list.json",
         "GET /v1/roll/get_roll_list?app=CailianpressWeb&category=&last_time=1798848000&os=web&refresh_type=1"
         "&rn=50&sv=8.4.6&sign=4fe6ad346c469f3673feb14fceaeff7b HTTP/1.1",
         {{"User-Agent", "Mozilla/5.0 Drovix-Windows/0.4.3"},
          {"Accept", "application/json, text/plain, */*"},
          {"Referer", "https://www.cls.cn/telegraph"}}},
        {kJin10Flash, "jin10-flash", "jin10_flash.json", "GET /get_flash_list?channel=-8200&vip=1 HTTP/1.1",
         {{"User-Agent", "Mozilla/5.0 Drovix-Windows/0.4.3"},
          {"x-app-id", "bVBF4FyRTn5NJF5n"},
          {"x-version", "1.0.0"},
          {"Referer", "https://www.jin10.com/"},
          {"Origin", "https://www.jin10.com"}}},
        {kSinaFinance, "sina-roll", "sina_roll.json", "GET /api/roll/get?pageid=153&lid=2509&num=30&page=1 HTTP/1.1",
         {{"User-Agent", "Mozilla/5.0 Drovix-Windows/0.4.3"}}},
    };
    for (const auto& c : cases) {
        const auto [line, headers] = sentRequest(c.provider, c.endpoint, readTestdata(c.fixture));
        EXPECT_EQ(line, c.requestLine) << c.provider;
        EXPECT_EQ(headers, c.headers) << c.provider;
    }
}

TEST(ProviderRequestTest, ClsSignCoversEveryParameterAndTheTime) {
    // Computed independently: md5(sha1(query).hexdigest()).hexdigest().
    EXPECT_EQ(clsSignedQuery(1798848000),
              "app=CailianpressWeb&category=&last_time=1798848000&os=web&refresh_type=1&rn=50&sv=8.4.6"
              "&sign=4fe6ad346c469f3673feb14fceaeff7b");
    EXPECT_EQ(clsSignedQuery(1798848001),
              "app=CailianpressWeb&category=&last_time=1798848001&os=web&refresh_type=1&rn=50&sv=8.4.6"
              "&sign=73c4a805c59f9977f4620257af42304c");
}

TEST(ProviderRequestTest, EastmoneyCarriesAFreshTraceIdEveryCall) {
    const std::regex traced(
        "GET /comm/web/getFastNewsList\\?client=web&biz=web_724&fastColumn=102&sortEnd=&pageSize=60"
        "&req_trace=([0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}) HTTP/1.1");
    std::set<std::string> ids;
    for (int call = 0; call < 2; ++call) {
        const auto [line, headers] = sentRequest(kEastMoney, "eastmoney-fastnews", readTestdata("eastmoney_fastnews.json"));
        std::smatch match;
        ASSERT_TRUE(std::regex_match(line, match, traced)) << line;
        ids.insert(match[1]);
        EXPECT_EQ(headers, (Headers{{"User-Agent", "Mozilla/5.0 Drovix-Windows/0.4.3"},
                                    {"Referer", "https://kuaixun.eastmoney.com/"}}));
    }
    EXPECT_EQ(ids.size(), 2u);
}

TEST(ProviderRequestTest, UnknownIdGivesNothingWithoutAsking) {
    FakeServices services;
    for (const char* id : {"unknown", "EastMoney", "", "clstelegraph"}) {
        const auto items = fetchProvider(*services.client(), id);
        ASSERT_TRUE(items.ok()) << id;
        EXPECT_TRUE(items->empty()) << id;
    }
    EXPECT_TRUE(services.paths().empty());
}

// --- Field rules -------------------------------------------------------------------

TEST(EastmoneyFastNewsTest, EntriesToItems) {
    const auto items = fetchedFixture(kEastMoney, "/comm/web/getFastNewsList", "eastmoney_fastnews.json");
    const std::vector<std::string> expected{
        "eastmoney-202603023412345678-贵州茅台开盘涨1% | 贵州茅台开盘涨1% | "
        "https://finance.eastmoney.com/a/202603023412345678.html | 2026-03-02 09:30:12",
        // Without a code the time stands in; the title keeps same-time ids apart.
        "eastmoney-2026-03-02 09:29:00-央行开展 1000亿元 逆回购 操作 | 央行开展 1000亿元 逆回购 操作 | "
        "https://kuaixun.eastmoney.com/ | 2026-03-02 09:29:00",
        "eastmoney-2026-03-02 09:29:00-沪指高开0.2% | 沪指高开0.2% | https://kuaixun.eastmoney.com/ | "
        "2026-03-02 09:29:00",
        // A url outside Eastmoney gives way to the article page of the code.
        "eastmoney-202603023412345600-外部链接的快讯 | 外部链接的快讯 | "
        "https://finance.eastmoney.com/a/202603023412345600.html | 2026-03-02 09:28:00",
        // The domain test is case-sensitive here.
        "eastmoney-202603023412345601-大写域名不算 | 大写域名不算 | "
        "https://finance.eastmoney.com/a/202603023412345601.html | 2026-03-02 09:27:00",
        // Blank and numeric titles, and entries that are no objects, are dropped;
        // a numeric code and time count as missing.
        "eastmoney--数字代码与时间 | 数字代码与时间 | https://kuaixun.eastmoney.com/ | ",
    };
    EXPECT_EQ(summary(items), expected);
    expectLabels(items, "财经热点", "东方财富", false);
}

TEST(ClsTelegraphTest, RollListToItems) {
    const auto items = fetchedFixture(kClsTelegraph, "/v1/roll/get_roll_list", "cls_roll_list.json");
    const std::vector<std::string> expected{
        "cls-1234 | 财联社3月2日电 ，A股三大指数集体高开 | "
        "https://api3.cls.cn/share/article/1234?os=web&sv=8.4.6&app=CailianpressWeb | 1772415012",
        // Empty title: the cleaned brief; a string ctime keeps its quotes.
        "cls-x | \"新质生产力\" 相关板块走强 | https://www.cls.cn/telegraph | \"1772415000\"",
        "cls- | 只有正文的电报&内容 | https://www.cls.cn/telegraph | 1772414000",
        "cls-3.5 | 浮点编号 | https://www.cls.cn/telegraph | ",
    };
    EXPECT_EQ(summary(items), expected);
    expectLabels(items, "财联社电报", "财联社", false);
}

TEST(Jin10FlashTest, EntriesToItems) {
    const auto items = fetchedFixture(kJin10Flash, "/get_flash_list", "jin10_flash.json");
    const std::vector<std::string> expected{
        "jin10-20260302093012345678 | 【美联储】 鲍威尔 ：将继续观察数据 | "
        "https://flash.jin10.com/detail/20260302093012345678 | 2026-03-02 09:30:12",
        "jin10-20260302092900000001 | 金十标题优先 | https://flash.jin10.com/detail/20260302092900000001 | "
        "2026-03-02 09:29:00",
        // A numeric id reads like a string one.
        "jin10-2026030209280002 | 字符串的重要性 | https://flash.jin10.com/detail/2026030209280002 | "
        "2026-03-02 09:28:00",
        "jin10-20260302092700000003 | 一般快讯 | https://flash.jin10.com/detail/20260302092700000003 | "
        "2026-03-02 09:27:00",
        "jin10- | 没有编号的快讯 | https://flash.jin10.com/ | 2026-03-02 09:26:00",
    };
    EXPECT_EQ(summary(items), expected);
    expectLabels(items, "金十快讯", "金十数据", true);
    std::vector<bool> important;
    for (const auto& item : items) important.push_back(item.isImportant);
    // Only the integer 1: not 1.0, not "1", not 0.
    EXPECT_EQ(important, (std::vector<bool>{true, false, false, false, true}));
}

TEST(SinaRollTest, EntriesToItems) {
    const auto items = fetchedFixture(kSinaFinance, "/api/roll/get", "sina_roll.json");
    const std::vector<std::string> expected{
        "sina-comos:nhqktfy1234567 | 沪深两市成交额突破5000亿元 | "
        "https://finance.sina.com.cn/stock/2026-03-02/doc-inhqktfy1234567.shtml | 1772415012",
        "sina-https://finance.sina.com.cn/roll/2026-03-02/doc-x.shtml | 没有文档编号的新闻 | "
        "https://finance.sina.com.cn/roll/2026-03-02/doc-x.shtml | ",
        "sina-comos:entity | AT&T 与 \"博通\" | https://finance.sina.com.cn/b.shtml | ",
    };
    EXPECT_EQ(summary(items), expected);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].source, "证券时报");
    EXPECT_EQ(items[1].source, "新浪财经");
    EXPECT_EQ(items[0].stock, "财经热点");
}

// --- Failures -------------------------------------------------------------------

TEST(ProviderFailureTest, StatusAndShapeErrors) {
    const struct {
        const char* provider;
        const char* path;
        int status;
        std::string body;
        std::string error;
    } cases[] = {
        {kEastMoney, "/comm/", 500, "", "资讯服务返回 HTTP 500 Internal Server Error"},
        {kJin10Flash, "/get_flash_list", 403, "", "资讯服务返回 HTTP 403 Forbidden"},
        {kSinaFinance, "/api/roll/get", 599, "", "资讯服务返回 HTTP 599 <unknown status code>"},
        {kClsTelegraph, "/v1/", 404, "", "财联社资讯返回 HTTP 404 Not Found"},
        {kEastMoney, "/comm/", 200, R"({"data":{"fastNewsList":{}}})", "东方财富资讯格式已变化"},
        {kEastMoney, "/comm/", 200, R"({"data":null})", "东方财富资讯格式已变化"},
        {kJin10Flash, "/get_flash_list", 200, R"({"status":200})", "金十数据资讯格式已变化"},
        {kJin10Flash, "/get_flash_list", 200, R"([{"data":[]}])", "金十数据资讯格式已变化"},
        {kJin10Flash, "/get_flash_list", 200, R"({"data":"[]"})", "金十数据资讯格式已变化"},
        {kSinaFinance, "/api/roll/get", 200, R"({"result":{"data":{"0":{}}}})", "新浪财经资讯格式已变化"},
        {kSinaFinance, "/api/roll/get", 200, R"("result")", "新浪财经资讯格式已变化"},
        // An unsigned or stale request: status 200 and the reason.
        {kClsTelegraph, "/v1/", 200, R"({"errno":10012,"msg":"签名错误","data":[]})", "财联社资讯返回错误 10012：签名错误"},
        {kClsTelegraph, "/v1/", 200, R"({"errno":"50001"})", "财联社资讯返回错误 \"50001\""},
        {kClsTelegraph, "/v1/", 200, R"({"errno":0,"data":{"roll_data":{}}})", "财联社资讯格式已变化"},
        {kClsTelegraph, "/v1/", 200, R"({"errno":0,"data":null})", "财联社资讯格式已变化"},
        // An emptied list, or one whose entries no longer read, is no "no news".
        {kClsTelegraph, "/v1/", 200, R"({"errno":0,"data":{"roll_data":[]}})", "财联社资讯返回空列表"},
        {kClsTelegraph, "/v1/", 200, R"({"errno":0,"data":{"roll_data":[{"id":1}]}})", "财联社资讯格式已变化"},
        {kEastMoney, "/comm/", 200, R"({"code":"1","data":{"fastNewsList":[]}})", "东方财富资讯返回空列表"},
        {kJin10Flash, "/get_flash_list", 200, R"({"status":200,"data":[]})", "金十数据资讯返回空列表"},
        {kSinaFinance, "/api/roll/get", 200, R"({"result":{"data":[]}})", "新浪财经资讯返回空列表"},
    };
    for (const auto& c : cases) {
        FakeServices services;
        services.answer(c.path, c.status, c.body);
        const auto items = fetchProvider(*services.client(), c.provider);
        ASSERT_FALSE(items.ok()) << c.provider << " " << c.body;
        EXPECT_EQ(items.error(), c.error) << c.provider << " " << c.body;
    }
}

TEST(ProviderFailureTest, UnreadableAnswersNameTheSource) {
    const struct {
        const char* provider;
        const char* path;
        std::string body;
        std::string prefix;
    } cases[] = {
        {kEastMoney, "/comm/", "<html>", "东方财富资讯解析失败："},
        {kJin10Flash, "/get_flash_list", R"({"data":[{"id":1,)", "金十数据资讯解析失败："},  // cut short
        {kSinaFinance, "/api/roll/get", "{\"result\":\"\xFF\xFE\"}", "新浪财经资讯解析失败："},
        // A gateway's error page with status 200.
        {kClsTelegraph, "/v1/", "<html><body>502 Bad Gateway</body></html>", "财联社资讯解析失败："},
    };
    for (const auto& c : cases) {
        FakeServices services;
        services.answer(c.path, 200, c.body);
        const auto items = fetchProvider(*services.client(), c.provider);
        ASSERT_FALSE(items.ok()) << c.provider;
        EXPECT_EQ(items.error().rfind(c.prefix, 0), 0u) << items.error();
        // The reason travels to the interface layer as JSON text.
        EXPECT_NO_THROW((void)nlohmann::json(items.error()).dump()) << c.provider;
    }
}

TEST(ProviderFailureTest, TransportFailureNamesTheSource) {
    FakeServices services;
    const auto items = fetchProvider(*services.client({{"jin10-flash", "http://127.0.0.1:1"}}), kJin10Flash);
    ASSERT_FALSE(items.ok());
    EXPECT_EQ(items.error().rfind("金十数据资讯请求失败：", 0), 0u) << items.error();
}

}  // namespace
}  // namespace drovix::news
