#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/market/endpoints.h"
#include "host/market/http.h"
#include "host/news/news_aggregation.h"
#include "host/news/providers.h"
#include "host/testing/loopback_server.h"

namespace {

using nlohmann::json;

std::string fastNewsAnswer(int entries) {
    auto list = json::array();
    for (int i = 0; i < entries; ++i) {
        const std::string code = "2026030234" + std::to_string(12345678 + i);
        list.push_back({{"code", code},
                        {"image", json::array()},
                        {"showTime", "2026-03-02 09:" + std::to_string(10 + i % 50) + ":12"},
                        {"stockList", {"1.600519"}},
                        {"summary", "【快讯】这是一条用于基准测试的摘要，长度与真实快讯相近。" + std::to_string(i)},
                        {"title", "<b>快讯</b>&nbsp;第 " + std::to_string(i) + " 条：沪指午后震荡&amp;走高"},
                        {"url", "https://finance.eastmoney.com/a/" + code + ".html"}});
    }
    return json{{"code", "1"}, {"data", {{"fastNewsList", list}, {"index", 1}, {"size", entries}}}}.dump();
}

std::string clsEntry(int i) {
    return json{{"id", 1900000 + i},
                {"ctime", 1772415012 - i},
                {"title", ""},
                {"brief", "【财联社电报】第" + std::to_string(i) + "条"},
                {"content", "<p>财联社3月2日电，" + std::string(600, 'x') + "</p>"},
                {"shareurl", "https://api3.cls.cn/share/article/" + std::to_string(1900000 + i)}}
        .dump();
}

// A roll list of 50 telegraphs (what one call asks for) with long bodies.
std::string clsRollList() {
    std::string list = "{\"errno\":0,\"data\":{\"roll_data\":[";
    for (int i = 0; i < 50; ++i) list += (i ? "," : "") + clsEntry(i);
    return list + "]}}";
}

void BM_ParseEastmoneyFastNews60(benchmark::State& state) {
    const std::string body = fastNewsAnswer(60);
    for (auto _ : state) {
        auto items = drovix::news::parseEastmoneyFastNews(body);
        if (!items.ok() || items->size() != 60) state.SkipWithError("entries lost");
        benchmark::DoNotOptimize(items);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * body.size()));
}
BENCHMARK(BM_ParseEastmoneyFastNews60)->Unit(benchmark::kMicrosecond);

void BM_ParseClsRollList50(benchmark::State& state) {
    const std::string list = clsRollList();
    for (auto _ : state) {
        auto items = drovix::news::parseClsRollList(list);
        if (!items.ok()) state.SkipWithError(items.error().c_str());
        else if (items->size() != 50) state.SkipWithError("telegraphs lost");
        benchmark::DoNotOptimize(items);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * list.size()));
}
BENCHMARK(BM_ParseClsRollList50)->Unit(benchmark::kMicrosecond);

// A news site on loopback that takes 200 ms over every answer.
class SlowSite {
public:
    explicit SlowSite(std::string body) : body_(std::move(body)) {
        server_.http().Get(".*", [this](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            res.set_content(body_, "application/octet-stream");
        });
    }
    std::string baseUrl() const { return server_.baseUrl(); }

private:
    std::string body_;
    drovix::testing::LoopbackServer server_;
};

std::string searchAnswer() {
    auto hits = json::array();
    for (int i = 0; i < 10; ++i)
        hits.push_back({{"title", "持仓新闻 " + std::to_string(i)},
                        {"mediaName", "东方财富网"},
                        {"code", "20260302" + std::to_string(i)},
                        {"date", "2026-03-02 09:00:00"},
                        {"url", "http://finance.eastmoney.com/a/20260302" + std::to_string(i) + ".html"}});
    return "lzjhlkNlcrxsdl(" + json{{"result", {{"cmsArticleWebOld", hits}}}}.dump() + ")";
}

// Four providers, then six holdings searches: with every step concurrent the
// call takes about two waits (400 ms); one request after another would be ten.
void BM_FetchNewsAllSourcesSixHoldingsSlowLoopback(benchmark::State& state) {
    const std::string jin10 =
        json{{"data", {{{"id", "1"}, {"time", "2026-03-02 09:30:00"}, {"data", {{"content", "金十快讯"}}}}}}}.dump();
    const std::string sina = json{{"result", {{"data", {{{"docid", "d1"}, {"title", "新浪新闻"}, {"url", "https://finance.sina.com.cn/1"}}}}}}}.dump();
    const std::string cls = clsRollList();

    SlowSite fastNews(fastNewsAnswer(60)), clsSite(cls), jin10Site(jin10), sinaSite(sina), search(searchAnswer());
    auto table = drovix::net::EndpointTable::defaults();
    for (const auto& [name, site] : std::map<std::string, const SlowSite*>{{"eastmoney-fastnews", &fastNews},
                                                                           {"cls-telegraph", &clsSite},
                                                                           {"jin10-flash", &jin10Site},
                                                                           {"sina-roll", &sinaSite},
                                                                           {"eastmoney-search", &search}})
        (void)table.set(name, site->baseUrl());
    const drovix::net::CurlHttpClient client(std::move(table));

    const std::vector<std::string> providers{"eastMoney", "clsTelegraph", "jin10Flash", "sinaFinance"};
    std::vector<drovix::HoldingQuery> queries;
    for (int i = 0; i < 6; ++i) queries.push_back({"持仓" + std::to_string(i), std::to_string(600519 + i)});

    for (auto _ : state) {
        auto items = drovix::news::fetchNews(client, providers, queries);
        if (!items.ok() || items->size() < 60 + 20 + 2 + 10) state.SkipWithError("fetch failed");
        benchmark::DoNotOptimize(items);
    }
}
BENCHMARK(BM_FetchNewsAllSourcesSixHoldingsSlowLoopback)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
