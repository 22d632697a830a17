#include "host/news/news_aggregation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <map>
#include <memory>

#include "host/commands/command_registry.h"
#include "host/market/market_test_support.h"
#include "host/news/news_commands.h"
#include "host/news/providers.h"

namespace drovix::news {
namespace {

using market::testing::FakeServices;
using market::testing::readTestdata;

const char* const kFastNewsPath = "/comm/web/getFastNewsList";
const char* const kClsPath = "/v1/roll/get_roll_list";
const char* const kJin10Path = "/get_flash_list";
const char* const kSinaPath = "/api/roll/get";
const char* const kSearchPath = "/search/jsonp";

std::string sinaAnswer(const std::vector<std::string>& titles) {
    auto data = nlohmann::json::array();
    for (const auto& title : titles)
        data.push_back({{"docid", "d-" + title}, {"title", title}, {"url", "https://finance.sina.com.cn/" + title}});
    return nlohmann::json{{"result", {{"data", data}}}}.dump();
}

std::string jin10Answer(const std::vector<std::string>& titles) {
    auto data = nlohmann::json::array();
    for (const auto& title : titles) data.push_back({{"id", "j-" + title}, {"data", {{"content", title}}}});
    return nlohmann::json{{"data", data}}.dump();
}

std::string searchAnswer(const std::vector<std::string>& titles) {
    auto hits = nlohmann::json::array();
    for (const auto& title : titles) hits.push_back({{"title", title}, {"mediaName", "东方财富网"}, {"code", title}});
    return "cb(" + nlohmann::json{{"result", {{"cmsArticleWebOld", hits}}}}.dump() + ")";
}

std::vector<std::string> titles(const NewsList& items) {
    std::vector<std::string> out;
    for (const auto& item : items) out.push_back(item.stock + ":" + item.title);
    return out;
}

class FetchNewsTest : public ::testing::Test {
protected:
    Result<NewsList> run(const std::vector<std::string>& providers, const std::vector<HoldingQuery>& queries = {}) {
        return fetchNews(*services.client(), providers, queries);
    }
    FakeServices services;
};

TEST(FetchNewsRequestsTest, WhichRequestsAreMade) {
    const std::vector<HoldingQuery> queries{{"贵州茅台", "600519"}};

    const struct {
        std::vector<std::string> providers;
        std::vector<HoldingQuery> queries;
        std::vector<std::string> pathPrefixes;
    } cases[] = {
        {{}, queries, {}},                                        // nothing chosen: nothing asked
        {{kClsTelegraph}, queries, {kClsPath}},                   // holdings only come with Eastmoney
        {{kEastMoney}, {}, {kFastNewsPath}},                      // no holdings to search
        {{"unknown"}, queries, {}},                               // an unknown id alone asks nothing
        {{"eastmoney"}, queries, {}},                             // ids are case-sensitive
        {{kEastMoney, kEastMoney}, queries, {kFastNewsPath, kFastNewsPath, kSearchPath}},  // duplicates too
    };
    for (const auto& c : cases) {
        FakeServices fresh;
        for (const auto& [path, body] : std::map<std::string, std::string>{
                 {kFastNewsPath, R"({"data":{"fastNewsList":[{"code":"1","title":"快讯"}]}})"},
                 {kClsPath, readTestdata("cls_roll_list.json")},
                 {kSearchPath, searchAnswer({"持仓新闻"})}})
            fresh.answer(path, 200, body);
        const auto items = fetchNews(*fresh.client(), c.providers, c.queries);
        ASSERT_TRUE(items.ok()) << items.error();
        auto paths = fresh.paths();
        std::sort(paths.begin(), paths.end());
        ASSERT_EQ(paths.size(), c.pathPrefixes.size()) << ::testing::PrintToString(c.providers);
        for (std::size_t i = 0; i < paths.size(); ++i)
            EXPECT_EQ(paths[i].rfind(c.pathPrefixes[i], 0), 0u) << paths[i];
    }
}

TEST_F(FetchNewsTest, MergedInArgumentOrderWithRepeatedTitlesDropped) {
    services.answer(kSinaPath, 200, sinaAnswer({"Fed Holds Rates", "新浪独家", "同一条"}));
    services.answer(kJin10Path, 200, jin10Answer({"FED HOLDS RATES", "金十独家", "Été"}));
    services.answer(kFastNewsPath, 200, R"({"data":{"fastNewsList":[{"code":"1","title":"ÉTÉ"}]}})");
    services.answer(kSearchPath, 200, searchAnswer({"同一条", "持仓独家"}));

    const auto items = run({kJin10Flash, kSinaFinance, kEastMoney}, {{"贵州茅台", "600519"}});
    ASSERT_TRUE(items.ok()) << items.error();
    // Jin10 comes first because it was asked first; the Unicode lower case
    // makes "ÉTÉ" a repeat of "Été"; holdings news follows every provider.
    const std::vector<std::string> expected{"金十快讯:FED HOLDS RATES", "金十快讯:金十独家", "金十快讯:Été",
                                            "财经热点:新浪独家", "财经热点:同一条", "贵州茅台:持仓独家"};
    EXPECT_EQ(titles(*items), expected);
}

TEST_F(FetchNewsTest, ErrorsOnlyWhenNothingArrived) {
    services.answer(kSinaPath, 200, sinaAnswer({"新浪独家"}));
    services.answer(kJin10Path, 500, "");
    services.answer(kClsPath, 200, R"({"errno":10012,"msg":"签名错误"})");

    auto items = run({kJin10Flash, kSinaFinance});
    ASSERT_TRUE(items.ok()) << items.error();
    EXPECT_EQ(titles(*items), std::vector<std::string>{"财经热点:新浪独家"});

    items = run({kClsTelegraph, kJin10Flash});
    ASSERT_FALSE(items.ok());
    EXPECT_EQ(items.error(), "财联社资讯返回错误 10012：签名错误；资讯服务返回 HTTP 500 Internal Server Error");

    // Feeds that always carry the latest stories answering with none have
    // stopped working; that is their failure, not a quiet news day.
    services.answer(kSinaPath, 200, sinaAnswer({}));
    services.answer(kJin10Path, 200, jin10Answer({}));
    items = run({kSinaFinance, kJin10Flash});
    ASSERT_FALSE(items.ok());
    EXPECT_EQ(items.error(), "新浪财经资讯返回空列表；金十数据资讯返回空列表");
}

TEST_F(FetchNewsTest, HoldingsErrorsFollowProviderErrorsInQueryOrder) {
    services.answer(kFastNewsPath, 503, "");
    services.answer(kSearchPath, 200, "no braces");
    const auto items = run({kEastMoney}, {{"贵州茅台", "600519"}, {"腾讯控股", "00700"}});
    ASSERT_FALSE(items.ok());
    EXPECT_EQ(items.error(),
              "资讯服务返回 HTTP 503 Service Unavailable；东方财富持仓资讯起点无效；东方财富持仓资讯起点无效");

    // A search that delivers rescues the call.
    services.answer(kSearchPath, 200, searchAnswer({"持仓新闻"}));
    const auto rescued = run({kEastMoney}, {{"贵州茅台", "600519"}});
    ASSERT_TRUE(rescued.ok()) << rescued.error();
    EXPECT_EQ(titles(*rescued), std::vector<std::string>{"贵州茅台:持仓新闻"});
}

TEST_F(FetchNewsTest, CommandAnswersRecordsWithKeysInOrder) {
    services.answer(kJin10Path, 200,
                    R"({"data":[{"id":7,"time":"2026-03-02 09:30:00","important":1,"data":{"content":"重要"}}]})");
    CommandRegistry registry;
    registerNewsCommands(registry, services.client());
    const auto answer = registry.invoke("fetch_news", {{"providers", {"jin10Flash"}}, {"holdingQueries", nlohmann::json::array()}});
    ASSERT_TRUE(answer.ok()) << answer.error();
    EXPECT_EQ(*answer,
              R"([{"id":"jin10-7","stock":"金十快讯","title":"重要","source":"金十数据",)"
              R"("link":"https://flash.jin10.com/detail/7","publishedAt":"2026-03-02 09:30:00","isImportant":true}])");

    const auto missing = registry.invoke("fetch_news", {{"providers", {"jin10Flash"}}});
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error(),
              "invalid args `holdingQueries` for command `fetch_news`: command fetch_news missing required key "
              "holdingQueries");

    services.answer(kJin10Path, 404, "");
    const auto failed = registry.invoke("fetch_news", {{"providers", {"jin10Flash"}}, {"holdingQueries", nlohmann::json::array()}});
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error(), "资讯服务返回 HTTP 404 Not Found");
}

// --- Concurrency ------------------------------------------------------------------

// Holds every request until `expected` requests have arrived. A caller that
// asks one source after another never gets there: its first request is
// answered 503 when the wait runs out.
class Gate {
public:
    explicit Gate(int expected) : expected_(expected) {}
    bool arriveAndWait() {
        std::unique_lock lock(mutex_);
        ++arrived_;
        changed_.notify_all();
        return changed_.wait_for(lock, std::chrono::seconds(4), [this] { return arrived_ >= expected_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int arrived_ = 0;
    const int expected_;
};

// One loopback server per news endpoint, each behind a gate.
class GatedSite {
public:
    GatedSite(Gate& gate, std::string body) : body_(std::move(body)) {
        server_.http().Get(".*", [this, &gate](const httplib::Request&, httplib::Response& res) {
            if (!gate.arriveAndWait()) {
                res.status = 503;
                return;
            }
            res.set_content(body_, "application/octet-stream");
        });
    }
    std::string baseUrl() const { return server_.baseUrl(); }

private:
    std::string body_;
    drovix::testing::LoopbackServer server_;
};

TEST(FetchNewsConcurrencyTest, ProvidersTogetherThenSearchesTogether) {
    // Five provider requests (CLS asked twice), then three searches.
    Gate providers(5);
    Gate searches(3);
    GatedSite fastNews(providers, readTestdata("eastmoney_fastnews.json"));
    GatedSite cls(providers, readTestdata("cls_roll_list.json"));
    GatedSite jin10(providers, readTestdata("jin10_flash.json"));
    GatedSite sina(providers, readTestdata("sina_roll.json"));
    GatedSite search(searches, readTestdata("eastmoney_search.jsonp"));
    auto table = net::EndpointTable::defaults();
    for (const auto& [name, site] : std::map<std::string, const GatedSite*>{{"eastmoney-fastnews", &fastNews},
                                                                            {"cls-telegraph", &cls},
                                                                            {"jin10-flash", &jin10},
                                                                            {"sina-roll", &sina},
                                                                            {"eastmoney-search", &search}})
        ASSERT_TRUE(table.set(name, site->baseUrl()).ok());
    const net::CurlHttpClient client(std::move(table));

    const auto items = fetchNews(client, {kClsTelegraph, kJin10Flash, kEastMoney, kSinaFinance, kClsTelegraph},
                                 {{"贵州茅台", "600519"}, {"茅台", "贵州茅台"}, {"白酒", "白酒"}});
    ASSERT_TRUE(items.ok()) << items.error();
    // Every source answered (no gate ran out), in argument order: the second
    // CLS copy and the two repeated searches add only repeats.
    std::vector<std::string> prefixes;
    for (const auto& item : *items) {
        const std::string prefix = item.id.substr(0, item.id.find('-'));
        const std::string tag = prefix + "/" + (item.stock == "贵州茅台" ? "holding" : "flash");
        if (prefixes.empty() || prefixes.back() != tag) prefixes.push_back(tag);
    }
    EXPECT_EQ(prefixes, (std::vector<std::string>{"cls/flash", "jin10/flash", "eastmoney/flash", "sina/flash",
                                                  "eastmoney/holding"}));
    EXPECT_EQ(items->size(), 4u + 5u + 6u + 3u + 4u);
}

}  // namespace
}  // namespace drovix::news
