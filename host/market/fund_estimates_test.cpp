#include "host/market/fund_estimates.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>

#include <gtest/gtest.h>

#include "host/command_registry.h"
#include "host/market/market_commands.h"
#include "host/market/market_test_support.h"
#include "host/testing/loopback_server.h"

namespace drovix::market {
namespace {

using testing::FakeServices;
using testing::readTestdata;

std::string script(const std::string& record) { return "jsonpgz(" + record + ");"; }

TEST(FundEstimateParseTest, RecordedScriptGivesEstimateAndTheValueItIsBasedOn) {
    const auto parsed = parseFundEstimate(readTestdata("fundgz_161725.js"));
    ASSERT_EQ(parsed.kind, EstimateBody::Record);
    EXPECT_EQ(parsed.answer.code, "161725");
    EXPECT_EQ(parsed.answer.name, "招商中证白酒指数(LOF)A");
    ASSERT_TRUE(parsed.answer.estimate && parsed.answer.base);
    EXPECT_DOUBLE_EQ(parsed.answer.estimate->value, 0.8201);
    EXPECT_DOUBLE_EQ(parsed.answer.estimate->changePercent, 0.96);
    EXPECT_EQ(parsed.answer.estimate->time, "2026-12-15 14:35");
    EXPECT_DOUBLE_EQ(parsed.answer.base->value, 0.8123);
    EXPECT_EQ(parsed.answer.base->date, "2026-12-14");
    EXPECT_EQ(parseFundEstimate(readTestdata("fundgz_empty.js")).kind, EstimateBody::Empty);
}

TEST(FundEstimateParseTest, Cases) {
    const std::string good = R"("fundcode":"000001","name":"华夏成长混合","jzrq":"2026-12-14","dwjz":"1.1490")";
    struct Case {
        const char* what;
        std::string body;
        EstimateBody kind;
        bool estimate;
        bool base;
    };
    const Case cases[] = {
        {"white space and no semicolon", "  jsonpgz({" + good + R"(,"gsz":"1.1370","gszzl":"-1.05","gztime":"2026-12-15 10:05"}) )",
         EstimateBody::Record, true, true},
        {"figures as bare numbers", script("{" + good + R"(,"gsz":1.137,"gszzl":-1.05,"gztime":"2026-12-15 10:05"})"),
         EstimateBody::Record, true, true},
        {"empty call with spaces", "jsonpgz( );", EstimateBody::Empty, false, false},
        {"no estimate fields: the published value alone", script("{" + good + "}"), EstimateBody::Record, false, true},
        {"estimate as words", script("{" + good + R"(,"gsz":"--","gszzl":"--","gztime":"2026-12-15 10:05"})"),
         EstimateBody::Record, false, true},
        {"estimate time of another shape", script("{" + good + R"(,"gsz":"1.1","gszzl":"1","gztime":"10:05"})"),
         EstimateBody::Record, false, true},
        {"negative estimate", script("{" + good + R"(,"gsz":"-1.1","gszzl":"1","gztime":"2026-12-15 10:05"})"),
         EstimateBody::Record, false, true},
        {"thousands separator is not a number",
         script(R"({"fundcode":"000001","jzrq":"2026-12-14","dwjz":"1,149.0"})"), EstimateBody::Refused, false, false},
        {"nothing usable at all", script(R"({"fundcode":"000001","name":"x"})"), EstimateBody::Refused, false, false},
        {"code that is not a fund code", script(R"({"fundcode":"abc","dwjz":"1","jzrq":"2026-12-14"})"),
         EstimateBody::Refused, false, false},
        {"another callback", "jsonp({" + good + "});", EstimateBody::Refused, false, false},
        {"an error page", "<html><body>404</body></html>", EstimateBody::Refused, false, false},
        {"cut off", "jsonpgz({" + good, EstimateBody::Refused, false, false},
        {"not an object", "jsonpgz([1,2]);", EstimateBody::Refused, false, false},
        {"empty body", "", EstimateBody::Refused, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto parsed = parseFundEstimate(c.body);
        EXPECT_EQ(parsed.kind, c.kind);
        EXPECT_EQ(parsed.answer.estimate.has_value(), c.estimate);
        EXPECT_EQ(parsed.answer.base.has_value(), c.base);
    }
}

TEST(FundNetValueParseTest, NewestUsableRowWins) {
    const auto recorded = parseFundNetValues(readTestdata("fund_lsjz_161725.json"));
    ASSERT_TRUE(recorded);
    EXPECT_EQ(recorded->date, "2026-12-15");
    EXPECT_DOUBLE_EQ(recorded->value, 0.8215);
    EXPECT_EQ(recorded->changePercent, 1.13);

    auto page = [](const std::string& rows) { return R"({"Data":{"LSJZList":[)" + rows + R"(]},"ErrCode":0})"; };
    const auto pending = parseFundNetValues(page(R"({"FSRQ":"2026-12-15","DWJZ":"","JZZZL":""},)"
                                                 R"({"FSRQ":"2026-12-14","DWJZ":"1.0500","JZZZL":""})"));
    ASSERT_TRUE(pending);
    EXPECT_EQ(pending->date, "2026-12-14");
    EXPECT_FALSE(pending->changePercent);

    EXPECT_FALSE(parseFundNetValues(page("")));
    EXPECT_FALSE(parseFundNetValues(page(R"({"FSRQ":"2026/12/14","DWJZ":"1.05"})")));
    EXPECT_FALSE(parseFundNetValues(R"({"Data":"","ErrCode":-999,"ErrMsg":"error"})"));
    EXPECT_FALSE(parseFundNetValues(R"({"Data":{"LSJZList":{"FSRQ":"2026-12-14"}}})"));
    EXPECT_FALSE(parseFundNetValues("jQuery123(" + page("") + ")"));
}

TEST(FundSymbolTest, OnlyOfAndSixDigits) {
    EXPECT_EQ(fundCodeOf("OF161725"), "161725");
    EXPECT_EQ(fundCodeOf("of000001"), "000001");
    for (const char* symbol : {"SZ161725", "OF16172", "OF1617250", "OF16172a", "OF", ""})
        EXPECT_FALSE(fundCodeOf(symbol)) << symbol;
}

// One server for both fund services: each fund code behaves its own way, and
// the slow ones wait for one another, so they only all answer quickly when
// they were asked at the same time.
class FundServer {
public:
    static constexpr int kSlowFunds = 3;

    FundServer() {
        server_.http().Get(R"(/js/(\d+)\.js)", [this](const httplib::Request& req, httplib::Response& res) {
            record(req);
            const std::string code = req.matches[1];
            if (code == "161725") return res.set_content(readTestdata("fundgz_161725.js"), "application/javascript");
            if (code == "000009") return res.set_content(readTestdata("fundgz_empty.js"), "application/javascript");
            if (code == "000013") return res.set_content("<html>busy</html>", "text/html");
            if (code == "000014") return res.set_content(std::string(5u << 20, ' ') + "jsonpgz();", "text/plain");
            if (code.starts_with("00010")) {
                waitForTheOtherSlowOnes();
                return res.set_content(script(R"({"fundcode":")" + code +
                                              R"(","name":"慢","jzrq":"2026-12-14","dwjz":"1.0","gsz":"1.01","gszzl":"1.00","gztime":"2026-12-15 14:00"})"),
                                       "application/javascript");
            }
            res.status = 503;
        });
        server_.http().Get("/f10/lsjz", [this](const httplib::Request& req, httplib::Response& res) {
            record(req);
            if (req.get_param_value("fundCode") == "161725")
                return res.set_content(readTestdata("fund_lsjz_161725.json"), "application/json");
            if (req.get_param_value("fundCode") == "000009")
                return res.set_content(
                    R"({"Data":{"LSJZList":[{"FSRQ":"2026-12-15","DWJZ":"1.0123","JZZZL":"0.01"}]},"ErrCode":0})",
                    "application/json");
            res.status = 500;
        });
    }

    std::shared_ptr<const net::HttpClient> client() const {
        auto table = net::EndpointTable::defaults();
        EXPECT_TRUE(table.set("fund-estimate", server_.baseUrl()).ok());
        EXPECT_TRUE(table.set("fund-netvalue", server_.baseUrl()).ok());
        return std::make_shared<net::CurlHttpClient>(std::move(table));
    }
    std::vector<drovix::testing::RecordedRequest> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    int mostSlowAtOnce() const {
        std::lock_guard lock(mutex_);
        return mostSlowAtOnce_;
    }

private:
    void record(const httplib::Request& req) {
        std::lock_guard lock(mutex_);
        requests_.push_back({req.method, req.target, {req.headers.begin(), req.headers.end()}, req.body});
    }
    void waitForTheOtherSlowOnes() {
        std::unique_lock lock(mutex_);
        ++slowInFlight_;
        mostSlowAtOnce_ = std::max(mostSlowAtOnce_, slowInFlight_);
        allSlowArrived_.notify_all();
        allSlowArrived_.wait_for(lock, std::chrono::seconds(2), [this] { return slowInFlight_ >= kSlowFunds; });
    }

    drovix::testing::LoopbackServer server_;
    mutable std::mutex mutex_;
    std::condition_variable allSlowArrived_;
    int slowInFlight_ = 0;
    int mostSlowAtOnce_ = 0;
    std::vector<drovix::testing::RecordedRequest> requests_;
};

bool hasHeader(const drovix::testing::RecordedRequest& request, const std::string& name, const std::string& value) {
    return std::find(request.headers.begin(), request.headers.end(), std::pair{name, value}) != request.headers.end();
}

TEST(FundFetchTest, EachFundAnswersOrFailsOnItsOwn) {
    FundServer server;
    CommandRegistry registry;
    registerMarketCommands(registry, server.client(), [] { return std::optional<AlpacaCredentials>(); });
    const nlohmann::json args = {
        {"symbols",
         {"OF161725", "of000009", "OF000011", "OF000013", "OF000014", "OF000101", "OF000102", "OF000103", "SH600519",
          "OF161725"}},
        {"netValueSymbols", {"OF161725", "OF000009", "OF000011"}}};
    const auto answer = registry.invoke("fetch_fund_estimates", args);
    ASSERT_TRUE(answer.ok()) << answer.error();
    const auto map = nlohmann::json::parse(answer.value());

    // With an estimate and the day's published value from the history.
    const auto& liquor = map["OF161725"];
    EXPECT_EQ(liquor["name"], "招商中证白酒指数(LOF)A");
    EXPECT_DOUBLE_EQ(liquor["estimate"]["value"].get<double>(), 0.8201);
    EXPECT_NEAR(liquor["estimate"]["changeAmount"].get<double>(), 0.0078, 1e-9);
    EXPECT_EQ(liquor["estimate"]["time"], "2026-12-15 14:35");
    EXPECT_EQ(liquor["netValue"]["date"], "2026-12-15");
    EXPECT_DOUBLE_EQ(liquor["netValue"]["changePercent"].get<double>(), 1.13);
    // Without an estimate: the published value alone.
    EXPECT_TRUE(map["OF000009"]["estimate"].is_null());
    EXPECT_DOUBLE_EQ(map["OF000009"]["netValue"]["value"].get<double>(), 1.0123);
    // Failing (503, 500), not a script, or 5 MB: absent, the batch unharmed.
    for (const char* absent : {"OF000011", "OF000013", "OF000014", "SH600519"}) EXPECT_FALSE(map.contains(absent)) << absent;
    // Slow ones all answered, asked side by side.
    for (const char* slow : {"OF000101", "OF000102", "OF000103"})
        EXPECT_DOUBLE_EQ(map[slow]["estimate"]["changePercent"].get<double>(), 1.0) << slow;
    EXPECT_EQ(server.mostSlowAtOnce(), FundServer::kSlowFunds);
    // The estimate's own record carries the value it started from, without that day's change.
    EXPECT_EQ(map["OF000101"]["netValue"]["date"], "2026-12-14");
    EXPECT_TRUE(map["OF000101"]["netValue"]["changePercent"].is_null());

    const auto requests = server.requests();
    EXPECT_EQ(requests.size(), 8u + 3u);  // each fund once, the duplicate and the stock never
    for (const auto& request : requests) {
        SCOPED_TRACE(request.path);
        EXPECT_TRUE(hasHeader(request, "User-Agent", "Mozilla/5.0"));
        if (request.path.starts_with("/js/")) {
            EXPECT_TRUE(hasHeader(request, "Referer", "https://fund.eastmoney.com/"));
            EXPECT_NE(request.path.find(".js?rt="), std::string::npos);
        } else {
            EXPECT_TRUE(hasHeader(request, "Referer", "http://fundf10.eastmoney.com/"));
        }
    }
    EXPECT_NE(std::find_if(requests.begin(), requests.end(),
                           [](const auto& r) {
                               return r.path == "/f10/lsjz?fundCode=161725&pageIndex=1&pageSize=5&startDate=&endDate=";
                           }),
              requests.end());
}

TEST(FundFetchTest, NoFundNoRequestAndAllFailedIsAnError) {
    FakeServices services;
    const auto none = fetchFundEstimates(*services.client(), {"SH600519", "OFABC"}, {});
    ASSERT_TRUE(none.ok());
    EXPECT_TRUE(none->empty());
    EXPECT_TRUE(services.requests().empty());

    services.answer("/js/", 503, "down");
    const auto down = fetchFundEstimates(*services.client(), {"OF161725", "OF000001"}, {});
    ASSERT_FALSE(down.ok());
    EXPECT_EQ(down.error(), net::statusErrorText(kFundEstimateStatusPrefix, 503));

    // Answered but unusable is not a failure of the service.
    services.answer("/js/", 200, "jsonpgz();");
    const auto empty = fetchFundEstimates(*services.client(), {"OF161725"}, {});
    ASSERT_TRUE(empty.ok());
    EXPECT_TRUE(empty->empty());
}

}  // namespace
}  // namespace drovix::market
