#include "host/news/holdings_search.h"

#include <gtest/gtest.h>

#include "host/market/market_test_support.h"
#include "host/testing/raw_http_server.h"

namespace drovix::news {
namespace {

using market::testing::FakeServices;
using market::testing::readTestdata;

constexpr std::int64_t kNow = 1772415012345;
std::int64_t fixedClock() { return kNow; }

const std::string kParameter600519 =
    R"({"client":"web","clientType":"web","clientVersion":"curr","keyword":"600519",)"
    R"("param":{"cmsArticleWebOld":{"pageIndex":1,"pageSize":10,"postTag":"","preTag":"",)"
    R"("searchScope":"default","sort":"default"}},"type":["cmsArticleWebOld"],"uid":""})";

TEST(HoldingsSearchRequestTest, ParameterIsCompactAndInMemberOrder) {
    EXPECT_EQ(holdingsSearchParameter("600519"), kParameter600519);
    // A quote in the keyword is escaped as JSON requires.
    EXPECT_NE(holdingsSearchParameter("茅\"台").find(R"("keyword":"茅\"台")"), std::string::npos);
}

TEST(HoldingsSearchRequestTest, RequestLineAndHeadersOnTheWire) {
    drovix::testing::RawHttpServer server(
        drovix::testing::RawHttpServer::reply("200 OK", readTestdata("eastmoney_search.jsonp")));
    FakeServices others;
    const auto items = searchHoldingNews(*others.client({{"eastmoney-search", server.baseUrl()}}),
                                         HoldingQuery{"贵州茅台", "600519"}, fixedClock);
    ASSERT_TRUE(items.ok()) << items.error();
    const auto heads = server.requestHeads();
    ASSERT_EQ(heads.size(), 1u);

    // Encoded in full: braces, quotes, colons and commas included.
    const std::string encoded =
        "%7B%22client%22%3A%22web%22%2C%22clientType%22%3A%22web%22%2C%22clientVersion%22%3A%22curr%22%2C"
        "%22keyword%22%3A%22600519%22%2C%22param%22%3A%7B%22cmsArticleWebOld%22%3A%7B%22pageIndex%22%3A1%2C"
        "%22pageSize%22%3A10%2C%22postTag%22%3A%22%22%2C%22preTag%22%3A%22%22%2C%22searchScope%22%3A"
        "%22default%22%2C%22sort%22%3A%22default%22%7D%7D%2C%22type%22%3A%5B%22cmsArticleWebOld%22%5D%2C"
        "%22uid%22%3A%22%22%7D";
    EXPECT_EQ(market::testing::requestLine(heads[0]),
              "GET /search/jsonp?cb=lzjhlkNlcrxsdl&param=" + encoded + "&_=1772415012345 HTTP/1.1");

    std::vector<std::pair<std::string, std::string>> ours;
    for (const auto& h : market::testing::wireHeaders(heads[0]))
        if (h.first != "Host" && h.first != "Accept" && h.first != "Accept-Encoding") ours.push_back(h);
    // The search page's own script request: anything less gets an
    // always-empty result.
    const std::vector<std::pair<std::string, std::string>> expected{
        {"User-Agent",
         "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/139.0.0.0 "
         "Safari/537.36"},
        {"Accept-Language", "zh-CN,zh;q=0.9"},
        {"Cache-Control", "no-cache"},
        {"Pragma", "no-cache"},
        {"Referer", "https://so.eastmoney.com/news/s?keyword=600519"},
        {"Origin", "https://so.eastmoney.com"},
        {"sec-ch-ua", "\"Not;A=Brand\";v=\"99\", \"Google Chrome\";v=\"139\", \"Chromium\";v=\"139\""},
        {"sec-ch-ua-mobile", "?0"},
        {"sec-ch-ua-platform", "\"Windows\""},
        {"sec-fetch-dest", "script"},
        {"sec-fetch-mode", "no-cors"},
        {"sec-fetch-site", "same-site"}};
    EXPECT_EQ(ours, expected);
}

TEST(HoldingsSearchRequestTest, ChineseKeywordEncodedInRefererAndQuery) {
    const std::string path = holdingsSearchPath("茅台 A", kNow);
    EXPECT_NE(path.find("%22keyword%22%3A%22%E8%8C%85%E5%8F%B0%20A%22"), std::string::npos) << path;
    drovix::testing::RawHttpServer server(
        drovix::testing::RawHttpServer::reply("200 OK", readTestdata("eastmoney_search.jsonp")));
    FakeServices others;
    ASSERT_TRUE(searchHoldingNews(*others.client({{"eastmoney-search", server.baseUrl()}}), {"贵州茅台", "茅台 A"}).ok());
    const auto heads = server.requestHeads();
    ASSERT_EQ(heads.size(), 1u);
    for (const auto& [name, value] : market::testing::wireHeaders(heads[0]))
        if (name == "Referer") EXPECT_EQ(value, "https://so.eastmoney.com/news/s?keyword=%E8%8C%85%E5%8F%B0%20A");
    // The cache-busting value is the time of the call.
    const std::string line = market::testing::requestLine(heads[0]);
    const auto stamp = std::stoll(line.substr(line.rfind("&_=") + 3));
    EXPECT_NEAR(static_cast<double>(stamp), static_cast<double>(systemEpochMillis()), 60000.0);
}

TEST(HoldingsSearchAnswerTest, HitsFromEastmoneyBecomeItemsOfTheHolding) {
    const auto items = parseHoldingsSearchAnswer(readTestdata("eastmoney_search.jsonp"), "贵州茅台");
    ASSERT_TRUE(items.ok()) << items.error();
    std::vector<std::string> lines;
    for (const auto& item : *items) {
        lines.push_back(item.id + " | " + item.title + " | " + item.link + " | " + item.publishedAt);
        EXPECT_EQ(item.stock, "贵州茅台");
        EXPECT_EQ(item.source, "东方财富");
        EXPECT_FALSE(item.isImportant);
    }
    const std::vector<std::string> expected{
        "eastmoney-202603020000000001 | 贵州茅台 ：一季度经营稳健 | "
        "http://finance.eastmoney.com/a/202603020000000001.html | 2026-03-02 09:00:00",
        // Eastmoney as publisher, url elsewhere: kept, linked to the article page.
        "eastmoney-202603020000000002 | 转载的茅台报道 | https://finance.eastmoney.com/a/202603020000000002.html | "
        "2026-03-02 08:50:00",
        // Another publisher elsewhere is dropped; the url test ignores case.
        "eastmoney-202603020000000004 | 大写链接的茅台报道 | "
        "HTTPS://FINANCE.EASTMONEY.COM/a/202603020000000004.html | 2026-03-02 08:30:00",
        // No code: date and title; the publisher's name is cleaned first.
        "eastmoney-2026-03-02 08:20:00-没有代码的茅台报道 | 没有代码的茅台报道 | https://kuaixun.eastmoney.com/ | "
        "2026-03-02 08:20:00",
    };
    EXPECT_EQ(lines, expected);
}

TEST(HoldingsSearchAnswerTest, HitsAsTheMemberOrInItsList) {
    // The older answers nest the hits one level deeper, under "list".
    const auto listed = parseHoldingsSearchAnswer(readTestdata("eastmoney_search_list.jsonp"), "贵州茅台");
    const auto direct = parseHoldingsSearchAnswer(readTestdata("eastmoney_search.jsonp"), "贵州茅台");
    ASSERT_TRUE(listed.ok()) << listed.error();
    ASSERT_TRUE(direct.ok()) << direct.error();
    ASSERT_EQ(listed->size(), 2u);
    EXPECT_EQ((*listed)[0], (*direct)[0]);
    EXPECT_EQ((*listed)[1].id, "eastmoney-202603020000000009");
}

TEST(HoldingsSearchAnswerTest, CallbackWrapperParsesLikeTheBareObject) {
    const std::string bare = R"({"result":{"cmsArticleWebOld":[{"title":"t","mediaName":"东方财富网","code":"1"}]}})";
    const auto wrapped = parseHoldingsSearchAnswer("lzjhlkNlcrxsdl(" + bare + ");\n", "s");
    const auto plain = parseHoldingsSearchAnswer(bare, "s");
    ASSERT_TRUE(wrapped.ok() && plain.ok());
    EXPECT_EQ(*wrapped, *plain);
    EXPECT_EQ(wrapped->size(), 1u);
}

TEST(HoldingsSearchAnswerTest, Failures) {
    const struct {
        std::string body;
        std::string error;
    } cases[] = {
        {"lzjhlkNlcrxsdl()", "东方财富持仓资讯起点无效"},
        {"", "东方财富持仓资讯起点无效"},
        {"} lzjhlkNlcrxsdl({", "东方财富持仓资讯终点无效"},
        {R"(cb({"result":{}}))", "东方财富持仓资讯格式已变化"},
        {R"(cb({"result":{"cmsArticleWebOld":null}}))", "东方财富持仓资讯格式已变化"},
        {R"(cb({"result":{"cmsArticleWebOld":{"list":{}}}}))", "东方财富持仓资讯格式已变化"},
        // What a request taken for a robot gets: 200, the user search, no hits.
        {R"(cb({"code":0,"result":{"passportWeb":[],"cmsArticleWebOld":[]}}))", "东方财富持仓资讯返回空结果"},
        {R"(cb({"result":{"cmsArticleWebOld":{"list":[],"total":0}}}))", "东方财富持仓资讯返回空结果"},
    };
    for (const auto& c : cases) {
        const auto items = parseHoldingsSearchAnswer(c.body, "s");
        ASSERT_FALSE(items.ok()) << c.body;
        EXPECT_EQ(items.error(), c.error) << c.body;
    }
    const auto broken = parseHoldingsSearchAnswer("cb({\"result\":\xFF})", "s");
    ASSERT_FALSE(broken.ok());
    EXPECT_EQ(broken.error().rfind("东方财富持仓资讯解析失败：", 0), 0u) << broken.error();
}

TEST(HoldingsSearchAnswerTest, StatusFailure) {
    FakeServices services;
    services.answer("/search/jsonp", 500, "");
    const auto items = searchHoldingNews(*services.client(), {"贵州茅台", "600519"});
    ASSERT_FALSE(items.ok());
    EXPECT_EQ(items.error(), "东方财富持仓资讯返回 HTTP 500 Internal Server Error");
}

}  // namespace
}  // namespace drovix::news
