#include "host/market/source_health.h"

#include <gtest/gtest.h>

#include "host/market/market_test_support.h"
#include "host/market/quotes.h"
#include "host/market/us_quotes.h"
#include "host/testing/raw_http_server.h"

namespace drovix::market {
namespace {

using testing::FakeServices;
using testing::readTestdata;
using Headers = std::vector<std::pair<std::string, std::string>>;

TEST(SourceHealthBookTest, CountsFailuresInARowUntilASuccess) {
    std::int64_t now = 1000;
    net::SourceHealthBook book([&now] { return now; });
    EXPECT_FALSE(book.record("cls-telegraph"));

    book.noteFailure("cls-telegraph", net::SourceFailureKind::HttpStatus, 404, "HTTP 404 Not Found");
    now = 2000;
    book.noteFailure("cls-telegraph", net::SourceFailureKind::Format, 0, "财联社资讯格式已变化");
    auto record = book.record("cls-telegraph");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->consecutiveFailures, 2);
    EXPECT_EQ(record->lastFailureMs, 2000);
    EXPECT_EQ(record->lastFailureKind, net::SourceFailureKind::Format);
    EXPECT_EQ(record->lastError, "财联社资讯格式已变化");
    EXPECT_FALSE(record->lastSuccessMs);

    now = 3000;
    book.noteSuccess("cls-telegraph");
    record = book.record("cls-telegraph");
    EXPECT_EQ(record->consecutiveFailures, 0);
    EXPECT_EQ(record->lastSuccessMs, 3000);
    // The last failure stays on record for the view's detail.
    EXPECT_EQ(record->lastFailureMs, 2000);
    EXPECT_EQ(book.records().size(), 1u);
}

class NotedQuotesTest : public ::testing::Test {
protected:
    // The services' client, but keeping its health in `book`.
    std::shared_ptr<net::HttpClient> client(const std::map<std::string, std::string>& elsewhere = {}) {
        auto table = net::EndpointTable::defaults();
        for (const auto& name : net::EndpointTable::knownNames()) {
            const auto moved = elsewhere.find(name);
            EXPECT_TRUE(table.set(name, moved != elsewhere.end() ? moved->second : services.baseUrl()).ok());
        }
        return std::make_shared<net::CurlHttpClient>(std::move(table), book);
    }
    std::optional<net::SourceRecord> record(const char* source) const { return book->record(source); }

    FakeServices services;
    std::shared_ptr<net::SourceHealthBook> book = std::make_shared<net::SourceHealthBook>();
};

TEST_F(NotedQuotesTest, TooManyRequestsWithStatus200FailsYahooAndNasdaqAnswers) {
    // The body a rate-limited client gets, with a success status.
    services.answer("/v8/finance/chart/", 200, "Too Many Requests\r\n");
    services.answer("/api/quote/QQQ/info", 200, readTestdata("nasdaq_info_qqq.json"));
    const auto http = client();
    EXPECT_FALSE(yahooQuote(*http, "USQQQ"));
    const auto nasdaq = nasdaqQuote(*http, "USQQQ");
    ASSERT_TRUE(nasdaq);
    EXPECT_DOUBLE_EQ(nasdaq->price, 1098.5);

    const auto yahoo = record("yahoo-chart");
    ASSERT_TRUE(yahoo);
    EXPECT_EQ(yahoo->consecutiveFailures, 1);
    // Shown as the rate limit it is, not as a format that may have changed.
    EXPECT_EQ(yahoo->lastFailureKind, net::SourceFailureKind::HttpStatus);
    EXPECT_EQ(yahoo->lastStatus, 429);
    EXPECT_EQ(yahoo->lastError, "HTTP 429 Too Many Requests");
    EXPECT_EQ(record("nasdaq-quote")->consecutiveFailures, 0);
    EXPECT_TRUE(record("nasdaq-quote")->lastSuccessMs);
}

TEST_F(NotedQuotesTest, StatusTransportAndShapeFailuresAreNotedBySource) {
    services.answer("/v8/finance/chart/", 429, "Too Many Requests");
    services.answer("/list=gb_", 200, "var hq_str_gb_qqq=\"\";");
    const auto http = client({{"nasdaq-quote", "http://127.0.0.1:1"}});
    QuoteMap quotes;
    applyActiveUsQuotes(*http, {"USQQQ", "USQQQ"}, {}, quotes);
    EXPECT_TRUE(quotes.empty());

    const struct {
        const char* source;
        net::SourceFailureKind kind;
        int status;
    } cases[] = {
        {"sina-quote", net::SourceFailureKind::Format, 0},
        {"yahoo-chart", net::SourceFailureKind::HttpStatus, 429},
        {"nasdaq-quote", net::SourceFailureKind::Transport, 0},
    };
    for (const auto& c : cases) {
        const auto r = record(c.source);
        ASSERT_TRUE(r) << c.source;
        EXPECT_EQ(r->consecutiveFailures, 2) << c.source;  // the symbol was asked twice
        EXPECT_EQ(r->lastFailureKind, c.kind) << c.source;
        EXPECT_EQ(r->lastStatus, c.status) << c.source;
    }
    EXPECT_EQ(record("yahoo-chart")->lastError, "HTTP 429 Too Many Requests");
}

TEST_F(NotedQuotesTest, TencentWithoutOneRecordIsAFormatFailureUnlessItKnowsNone) {
    const auto http = client();
    services.answer("/q=", 200, "<html>维护中</html>");
    ASSERT_TRUE(fetchQuotes(*http, {}, {{"SH600519"}, {}, {}}).ok());
    EXPECT_EQ(record("tencent-quote")->consecutiveFailures, 1);
    EXPECT_EQ(record("tencent-quote")->lastError, "行情记录无法识别");

    services.answer("/q=", 200, readTestdata("tencent_no_match.txt"));
    ASSERT_TRUE(fetchQuotes(*http, {}, {{"SH999999"}, {}, {}}).ok());
    EXPECT_EQ(record("tencent-quote")->consecutiveFailures, 0);
}

// The headers we chose, in wire order (curl's Host and Accept-Encoding left out).
Headers headersSentBy(std::optional<Quote> (*source)(const net::HttpClient&, std::string_view),
                      const char* endpoint, const std::string& body) {
    drovix::testing::RawHttpServer server(drovix::testing::RawHttpServer::reply("200 OK", body));
    FakeServices others;
    EXPECT_TRUE(source(*others.client({{endpoint, server.baseUrl()}}), "USQQQ")) << endpoint;
    const auto heads = server.requestHeads();
    if (heads.size() != 1) return {};
    Headers ours;
    for (const auto& h : testing::wireHeaders(heads[0]))
        if (h.first != "Host" && h.first != "Accept-Encoding") ours.push_back(h);
    return ours;
}

TEST(UsFallbackRequestTest, YahooAndNasdaqLookLikeACurrentBrowser) {
    const std::string browser =
        "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/139.0.0.0 "
        "Safari/537.36";
    EXPECT_EQ(headersSentBy(yahooQuote, "yahoo-chart", readTestdata("yahoo_chart_qqq.json")),
              (Headers{{"User-Agent", browser}, {"Accept", "application/json,text/plain,*/*"}}));
    EXPECT_EQ(headersSentBy(nasdaqQuote, "nasdaq-quote", readTestdata("nasdaq_info_qqq.json")),
              (Headers{{"User-Agent", browser},
                       {"Accept", "application/json, text/plain, */*"},
                       {"Accept-Language", "en-US,en;q=0.9"},
                       {"Origin", "https://www.nasdaq.com"},
                       {"Referer", "https://www.nasdaq.com/"}}));
}

}  // namespace
}  // namespace drovix::market
