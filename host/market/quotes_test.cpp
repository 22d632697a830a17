#include "host/market/quotes.h"

#include <gtest/gtest.h>

#include "host/commands/command_registry.h"
#include "host/market/market_commands.h"
#include "host/market/market_test_support.h"
#include "host/market/us_quotes.h"
#include "host/testing/raw_http_server.h"

namespace drovix::market {
namespace {

using testing::CannedAnswer;
using testing::FakeServices;
using testing::readTestdata;

const std::string kTencentRoute = "/q=";

CredentialReader storedKeys(std::string key = "PKTEST", std::string secret = "s3cret") {
    return [key, secret] { return std::optional<AlpacaCredentials>(AlpacaCredentials{key, secret}); };
}
CredentialReader noKeys() {
    return [] { return std::optional<AlpacaCredentials>(); };
}

void expectQuote(const QuoteMap& quotes, const std::string& symbol, double price, double amount, double percent) {
    const auto it = quotes.find(symbol);
    ASSERT_NE(it, quotes.end()) << "no quote for " << symbol;
    EXPECT_DOUBLE_EQ(it->second.price, price) << symbol;
    EXPECT_DOUBLE_EQ(it->second.changeAmount, amount) << symbol;
    EXPECT_DOUBLE_EQ(it->second.changePercent, percent) << symbol;
}

// --- The Tencent batch body --------------------------------------------------

TEST(TencentParseTest, ShortRecordTakesFieldsThreeFourFive) {
    const auto quotes = parseTencentQuotes("v_s_sz300750=\"51~\xC4\xFE\xB5\xC2\xCA\xB1\xB4\xFA~300750~268.60~1.10~0.41~"
                                           "12345~6789~~11000~GP-A~\";\n");
    expectQuote(quotes, "SZ300750", 268.6, 1.1, 0.41);
}

TEST(TencentParseTest, FullRecordTakesChangeFromFieldsThirtyOneAndTwo) {
    std::string fields[40];
    fields[3] = "480.12";
    fields[4] = "999";  // the previous close in a full record, not a change
    fields[5] = "999";
    fields[31] = "2.02";
    fields[32] = "0.42";
    std::string value;
    for (const auto& f : fields) value += f + "~";
    value.pop_back();
    expectQuote(parseTencentQuotes("v_usQQQ=\"" + value + "\";"), "USQQQ", 480.12, 2.02, 0.42);

    // 32 fields is still the short layout.
    std::string shortValue = "1~n~c~10.5~0.5~5";
    for (int i = 6; i < 32; ++i) shortValue += "~";
    expectQuote(parseTencentQuotes("v_s_sh1=\"" + shortValue + "\""), "SH1", 10.5, 0.5, 5);
}

TEST(TencentParseTest, SkipsMalformedRecordsAndKeepsTheRest) {
    const std::string body =
        "v_s_sh600000=\"1~x~600000~10.00~~0.5~\";"       // field 4 empty
        "v_s_sh600001=\"1~x~600001~10.00~0.1\";"         // five fields
        "v_s_sh600002=\"1~x~600002~ 10.00~0.1~0.2~\";"   // white space inside a number
        "v_s_sh600003=\"1~x~600003~1,000.00~0.1~0.2~\";" // thousands separator
        "garbage without equals;"
        "v_pv_none_match=\"1\";"
        "v_s_sh600004=\"1~x~600004~0~0~0~\";"            // a price of 0 is kept
        "\n   v_s_sh600005 = \"\"\"1~x~600005~5.5~-0.5~-8.33~\"\"  ;\n";
    const auto quotes = parseTencentQuotes(body);
    EXPECT_EQ(quotes.size(), 2u);
    expectQuote(quotes, "SH600004", 0, 0, 0);
    expectQuote(quotes, "SH600005", 5.5, -0.5, -8.33);
}

TEST(TencentParseTest, LaterPieceWinsAndNamesAreUpperCased) {
    const auto quotes = parseTencentQuotes(
        "v_s_usaapl=\"200~a~AAPL.OQ~228.00~1.00~0.44~\";v_usaapl=\"200~a~AAPL.OQ~228.50~1.50~0.66~\";");
    EXPECT_EQ(quotes.size(), 1u);
    expectQuote(quotes, "USAAPL", 228.5, 1.5, 0.66);
}

TEST(TencentParseTest, FullRecordsGiveTheirTradeTimeInEachMarketsFormat) {
    // Field 30 as the service writes it (2026 answers): the mainland's
    // compact stamp, Hong Kong's slashes, the US dashes; a short record and a
    // damaged stamp give none.
    auto full = [](const std::string& name, const std::string& stamp) {
        std::string record = "v_" + name + "=\"1~n~c~10.00";
        for (int i = 4; i < 30; ++i) record += "~0";
        return record + "~" + stamp + "~0.58~1.94~x\";";
    };
    const auto quotes = parseTencentQuotes(full("sh000001", "20261116161456") + full("hk00700", "2026/11/16 16:08:18") +
                                           full("usnvda", "2026-11-13 16:00:01") + full("sz399001", "2026-13-40 16:00:01") +
                                           full("hkhsi", "20261116x") + "v_s_sh600519=\"1~x~600519~1~2~3~\";");
    EXPECT_EQ(quotes.at("SH000001").tradeTime, "20261116161456");
    EXPECT_EQ(quotes.at("SH000001").changePercent, 1.94);
    EXPECT_EQ(quotes.at("HK00700").tradeTime, "20261116160818");
    EXPECT_EQ(quotes.at("USNVDA").tradeTime, "20261113160001");
    EXPECT_EQ(quotes.at("SZ399001").tradeTime, "");
    EXPECT_EQ(quotes.at("HKHSI").tradeTime, "");
    EXPECT_EQ(quotes.at("SH600519").tradeTime, "");
    EXPECT_EQ(quoteMapJson(quotes)["HK00700"]["tradeTime"], "20261116160818");
    EXPECT_FALSE(quoteMapJson(quotes)["SH600519"].contains("tradeTime"));
}

TEST(TencentParseTest, OddBytesInRecordNamesStillWriteAsJson) {
    const auto quotes = parseTencentQuotes("v_s_\xE9x=\"1~n~c~1~2~3~\";");
    ASSERT_EQ(quotes.size(), 1u);
    EXPECT_NO_THROW((void)quoteMapJson(quotes).dump());
}

TEST(TencentRequestTest, AsksShortRecordsAndFullUsRecordsInOrder) {
    EXPECT_EQ(tencentQuotePath({"SH600519", "HK00700", "USQQQ"}), "/q=s_sh600519,sh600519,s_hk00700,hk00700,s_usqqq,usqqq");
    // Only the first two of the mainland and of Hong Kong carry a trade time.
    EXPECT_EQ(tencentQuotePath({"SH000001", "SZ399001", "SH600519", "HKHSI", "HK00700", "HK09988"}),
              "/q=s_sh000001,sh000001,s_sz399001,sz399001,s_sh600519,s_hkhsi,hkhsi,s_hk00700,hk00700,s_hk09988");
    EXPECT_EQ(tencentQuotePath({"sh600519", "u"}), "/q=s_sh600519,sh600519,s_u");
    // A symbol the user mistyped cannot cut the batch address short.
    EXPECT_EQ(tencentQuotePath({"SH600519 #x", "HK00700"}), "/q=s_sh600519%20%23x,sh600519%20%23x,s_hk00700,hk00700");
}

// --- fetch_quotes end to end ---------------------------------------------------

class FetchQuotesTest : public ::testing::Test {
protected:
    FetchQuotesTest() {
        services.answer(kTencentRoute, 200, readTestdata("tencent_quotes_batch.txt"));
        registerMarketCommands(registry, services.client(), noKeys());
    }

    Result<QuoteMap> fetch(const QuoteRequest& request, const CredentialReader& keys) const {
        return fetchQuotes(*services.client(), keys, request);
    }

    FakeServices services;
    CommandRegistry registry;
};

TEST_F(FetchQuotesTest, CommandAsksOneBatchAndAnswersTheQuoteMap) {
    const auto answer = registry.invoke(
        "fetch_quotes",
        {{"symbols", {"SH600519", "HK00700", "USQQQ"}}, {"overnightSymbols", nlohmann::json::array()}, {"activeUsSymbols", nlohmann::json::array()}});
    ASSERT_TRUE(answer.ok()) << answer.error();
    EXPECT_EQ(services.paths(), std::vector<std::string>{"/q=s_sh600519,sh600519,s_hk00700,hk00700,s_usqqq,usqqq"});
    const auto headers = services.requests().at(0).headers;
    EXPECT_NE(std::find(headers.begin(), headers.end(), std::pair<std::string, std::string>{"User-Agent",
                                                                                         "Drovix-Windows/0.4.3"}),
              headers.end());
    // The fixture's full records come after the short ones and win.
    EXPECT_EQ(*answer,
              R"({"HK00700":{"price":380.2,"changeAmount":-2.4,"changePercent":-0.63},)"
              R"("SH600519":{"price":1700.0,"changeAmount":10.0,"changePercent":0.59},)"
              R"("USQQQ":{"price":480.12,"changeAmount":2.02,"changePercent":0.42,"tradeTime":"20260302160000"}})");
}

TEST_F(FetchQuotesTest, LowerCaseSymbolsGiveTheSameRequestAndKeys) {
    const auto quotes = fetch({{"sh600519", "usqqq"}, {}, {}}, noKeys());
    ASSERT_TRUE(quotes.ok()) << quotes.error();
    EXPECT_EQ(services.paths(), std::vector<std::string>{"/q=s_sh600519,sh600519,s_usqqq,usqqq"});
    EXPECT_EQ(quotes->count("SH600519"), 1u);
    EXPECT_EQ(quotes->count("USQQQ"), 1u);
}

TEST_F(FetchQuotesTest, NoSymbolsMeansNoRequestAtAll) {
    const auto answer = registry.invoke(
        "fetch_quotes", {{"symbols", nlohmann::json::array()}, {"overnightSymbols", {"USQQQ"}}, {"activeUsSymbols", {"USQQQ"}}});
    ASSERT_TRUE(answer.ok()) << answer.error();
    EXPECT_EQ(*answer, "{}");
    EXPECT_TRUE(services.paths().empty());
}

TEST_F(FetchQuotesTest, NoMatchAnswerIsAnEmptyMap) {
    services.answer(kTencentRoute, 200, readTestdata("tencent_no_match.txt"));
    const auto quotes = fetch({{"SH999999"}, {}, {}}, noKeys());
    ASSERT_TRUE(quotes.ok()) << quotes.error();
    EXPECT_TRUE(quotes->empty());
}

TEST_F(FetchQuotesTest, TencentFailuresFailTheCommand) {
    services.answer(kTencentRoute, 404, "gone");
    auto quotes = fetch({{"SH600519"}, {}, {}}, noKeys());
    ASSERT_FALSE(quotes.ok());
    EXPECT_EQ(quotes.error(), "行情服务返回 HTTP 404 Not Found");

    services.answer(kTencentRoute, 599, "odd");
    quotes = fetch({{"SH600519"}, {}, {}}, noKeys());
    ASSERT_FALSE(quotes.ok());
    EXPECT_EQ(quotes.error(), "行情服务返回 HTTP 599 <unknown status code>");

    // Nothing listens on the port of a server that is gone.
    std::string deadBase;
    { deadBase = FakeServices().baseUrl(); }
    quotes = fetchQuotes(*services.client({{"tencent-quote", deadBase}}), noKeys(), {{"SH600519"}, {}, {}});
    ASSERT_FALSE(quotes.ok());
    EXPECT_FALSE(quotes.error().empty());
}

TEST(FetchQuotesWireTest, BodyCutShortFailsTheCommand) {
    drovix::testing::RawHttpServer server(
        "HTTP/1.1 200 OK\r\nContent-Length: 5000\r\nConnection: close\r\n\r\n"
        "v_s_sh600519=\"1~n~600519~1699.00~9.00~0.53~\";");
    FakeServices others;
    const auto quotes = fetchQuotes(*others.client({{"tencent-quote", server.baseUrl()}}), noKeys(),
                                    {{"SH600519"}, {}, {}});
    EXPECT_FALSE(quotes.ok());
}

// --- Overnight step ------------------------------------------------------------

class OvernightTest : public FetchQuotesTest {
protected:
    OvernightTest() { services.answer("/v2/stocks/snapshots", 200, readTestdata("alpaca_snapshots.json")); }
};

TEST_F(OvernightTest, PricesFromSnapshotsAgainstTencentOrPreviousClose) {
    const auto quotes =
        fetch({{"USQQQ", "USAAPL", "USNVDA", "USTSLA", "SH600519"}, {"USQQQ", "usaapl", "USNVDA", "USTSLA", "US"}, {}},
              storedKeys());
    ASSERT_TRUE(quotes.ok()) << quotes.error();
    const auto paths = services.paths();
    ASSERT_EQ(paths.size(), 2u);
    // "US" is too short to name a ticker and is left out.
    EXPECT_EQ(paths[1], "/v2/stocks/snapshots?symbols=QQQ%2CAAPL%2CNVDA%2CTSLA&feed=overnight");

    // Ask and bid mean; Tencent priced QQQ in this call, so it is the reference.
    const double mean = (481.3 + 481.1) * 0.5;
    expectQuote(*quotes, "USQQQ", mean, mean - 480.12, (mean - 480.12) / 480.12 * 100);
    // Ask 0: the mean is not used, the minute bar is; Tencent had no AAPL, so
    // the previous daily close is the reference.
    expectQuote(*quotes, "USAAPL", 227.5, 2.5, 2.5 / 225.0 * 100);
    // Found under the lower-case ticker; last trade; reference 0 gives 0 %.
    expectQuote(*quotes, "USNVDA", 130, 130, 0);
    // A minute bar close of 0 is the price, and a price of 0 is no quote.
    EXPECT_EQ(quotes->count("USTSLA"), 0u);
    expectQuote(*quotes, "SH600519", 1700, 10, 0.59);
}

TEST_F(OvernightTest, SendsTheKeyPairInTheServiceHeaderOrder) {
    drovix::testing::RawHttpServer alpaca(
        drovix::testing::RawHttpServer::reply("200 OK", readTestdata("alpaca_snapshots.json")));
    const auto quotes = fetchQuotes(*services.client({{"alpaca-data", alpaca.baseUrl()}}),
                                    storedKeys("PKKEY", "SECRET"), {{"USQQQ"}, {"USQQQ"}, {}});
    ASSERT_TRUE(quotes.ok());
    const auto heads = alpaca.requestHeads();
    ASSERT_EQ(heads.size(), 1u);
    const auto headers = testing::wireHeaders(heads[0]);
    std::vector<std::pair<std::string, std::string>> ours;
    for (const auto& h : headers)
        if (h.first != "Host" && h.first != "Accept-Encoding") ours.push_back(h);
    const std::vector<std::pair<std::string, std::string>> expected{{"APCA-API-KEY-ID", "PKKEY"},
                                                                    {"APCA-API-SECRET-KEY", "SECRET"},
                                                                    {"Accept", "application/json"},
                                                                    {"User-Agent", "Drovix-Windows/0.4.3"}};
    EXPECT_EQ(ours, expected);
}

TEST_F(OvernightTest, CoveredSymbolsAreNotAskedElsewhere) {
    services.answer("/list=gb_", 200, readTestdata("sina_gb_qqq.txt"));
    const auto quotes = fetch({{"USQQQ"}, {"USQQQ"}, {"USQQQ"}}, storedKeys());
    ASSERT_TRUE(quotes.ok());
    EXPECT_EQ(services.paths().size(), 2u);  // Tencent and Alpaca only
    EXPECT_DOUBLE_EQ(quotes->at("USQQQ").price, (481.3 + 481.1) * 0.5);
}

TEST_F(OvernightTest, WithoutUsableCredentialsAlpacaIsNeverAsked) {
    services.answer("/list=gb_", 200, readTestdata("sina_gb_qqq.txt"));
    for (const auto& keys : {noKeys(), storedKeys("PK", "   "), storedKeys(" ", "s"), CredentialReader{}}) {
        services.answer("/v2/", 500, "must not be asked");
        const auto quotes = fetch({{"USQQQ"}, {"USQQQ"}, {"USQQQ"}}, keys);
        ASSERT_TRUE(quotes.ok());
        EXPECT_DOUBLE_EQ(quotes->at("USQQQ").price, 481.5);  // Sina's price
    }
    for (const auto& path : services.paths()) EXPECT_EQ(path.rfind("/v2/", 0), std::string::npos) << path;
}

TEST_F(OvernightTest, BrokenAnswersLeaveTencentValues) {
    for (const CannedAnswer& broken :
         {CannedAnswer{401, R"({"message":"forbidden"})"}, CannedAnswer{200, "not json"},
          CannedAnswer{200, R"(["QQQ"])"}, CannedAnswer{200, R"({"QQQ":{"latestQuote":"x"}})"},
          CannedAnswer{200, R"({"QQQ":{"latestTrade":{"p":"481"}}})"}, CannedAnswer{200, R"({"QQQ":)"}}) {
        services.answer("/v2/stocks/snapshots", broken);
        const auto quotes = fetch({{"USQQQ"}, {"USQQQ"}, {}}, storedKeys());
        ASSERT_TRUE(quotes.ok()) << broken.body;
        expectQuote(*quotes, "USQQQ", 480.12, 2.02, 0.42);
    }
}

// --- Active-US step ------------------------------------------------------------

TEST_F(FetchQuotesTest, ActiveUsTakesSinaFirstAndSendsItsHeaders) {
    drovix::testing::RawHttpServer sina(
        drovix::testing::RawHttpServer::reply("200 OK", readTestdata("sina_gb_qqq.txt")));
    const auto quotes = fetchQuotes(*services.client({{"sina-quote", sina.baseUrl()}}), noKeys(),
                                    {{"USQQQ", "SH600519"}, {}, {" usqqq ", "SH600519"}});
    ASSERT_TRUE(quotes.ok());
    expectQuote(*quotes, "USQQQ", 481.5, 3.4, 0.71);
    expectQuote(*quotes, "SH600519", 1700, 10, 0.59);  // not a US symbol: never refined

    const auto heads = sina.requestHeads();
    ASSERT_EQ(heads.size(), 1u);
    EXPECT_EQ(testing::requestLine(heads[0]), "GET /list=gb_qqq HTTP/1.1");
    std::vector<std::pair<std::string, std::string>> ours;
    for (const auto& h : testing::wireHeaders(heads[0]))
        if (h.first != "Host" && h.first != "Accept" && h.first != "Accept-Encoding") ours.push_back(h);
    const std::vector<std::pair<std::string, std::string>> expected{{"Referer", "https://finance.sina.com.cn/"},
                                                                    {"User-Agent", "Mozilla/5.0"}};
    EXPECT_EQ(ours, expected);
}

TEST_F(FetchQuotesTest, SinaLinesAndTheirFallbacks) {
    struct Case {
        std::string body;
        std::optional<Quote> expected;  // nothing: Sina fails and Yahoo answers
    };
    const double derived = 189.5 * 1.25 / 101.25;
    const Case cases[] = {
        {"var hq_str_gb_qqq=\"n,189.5,1.25\";", Quote{189.5, derived, 1.25}},
        {"var hq_str_gb_qqq=\"n,189.5,1.25,t,N/A\";", Quote{189.5, derived, 1.25}},
        {"var hq_str_gb_qqq=\"n,$1,89.5\";", Quote{1, 1 * 89.5 / 189.5, 89.5}},
        {"var hq_str_gb_qqq=\"\";", std::nullopt},
        {"var hq_str_gb_qqq=\"n,189.5\";", std::nullopt},
        {"var hq_str_gb_qqq=\"n,0,1.25,t,1\";", std::nullopt},
        {"var hq_str_gb_qqq=\"n,189.5,x,t,1\";", std::nullopt},
        {"var hq_str_gb_qqq=\"n,189.5,-100\";", std::nullopt},  // no finite change amount
        {"var hq_str_gb_qqq=\"n,189.5,1.25;", std::nullopt},
    };
    services.answer("/v8/finance/chart/", 200, readTestdata("yahoo_chart_qqq.json"));
    for (const auto& c : cases) {
        services.answer("/list=gb_", 200, c.body);
        const auto quotes = fetch({{"USQQQ"}, {}, {"USQQQ"}}, noKeys());
        ASSERT_TRUE(quotes.ok());
        const auto& q = quotes->at("USQQQ");
        const Quote expected = c.expected.value_or(Quote{481.1, 481.1 - 478.1, (481.1 - 478.1) / 478.1 * 100});
        EXPECT_DOUBLE_EQ(q.price, expected.price) << c.body;
        EXPECT_DOUBLE_EQ(q.changeAmount, expected.changeAmount) << c.body;
        EXPECT_DOUBLE_EQ(q.changePercent, expected.changePercent) << c.body;
    }
}

TEST_F(FetchQuotesTest, YahooThenNasdaqThenTencentStands) {
    services.answer("/list=gb_", 503, "busy");
    services.answer("/v8/finance/chart/QQQ", 200, readTestdata("yahoo_chart_qqq.json"));
    auto quotes = fetch({{"USQQQ"}, {}, {"USQQQ"}}, noKeys());
    ASSERT_TRUE(quotes.ok());
    // The closes end in nulls: the last number is the price.
    expectQuote(*quotes, "USQQQ", 481.1, 481.1 - 478.1, (481.1 - 478.1) / 478.1 * 100);

    services.answer("/v8/finance/chart/QQQ", 200, R"({"chart":{"result":[],"error":null}})");
    services.answer("/api/quote/QQQ/info", 200, readTestdata("nasdaq_info_qqq.json"));
    quotes = fetch({{"USQQQ"}, {}, {"USQQQ"}}, noKeys());
    ASSERT_TRUE(quotes.ok());
    expectQuote(*quotes, "USQQQ", 1098.5, 0, 0.85);
    const auto paths = services.paths();
    EXPECT_EQ(paths.back(), "/api/quote/QQQ/info?assetclass=stocks");
    EXPECT_EQ(paths[paths.size() - 2], "/v8/finance/chart/QQQ?range=1d&interval=1m&includePrePost=true");

    services.answer("/api/quote/QQQ/info", 200, R"({"data":{"primaryData":null}})");
    quotes = fetch({{"USQQQ"}, {}, {"USQQQ"}}, noKeys());
    ASSERT_TRUE(quotes.ok());
    expectQuote(*quotes, "USQQQ", 480.12, 2.02, 0.42);
}

TEST_F(FetchQuotesTest, YahooChartShapes) {
    struct Case {
        std::string body;
        std::optional<double> price;
        double reference;
    };
    const Case cases[] = {
        {R"({"chart":{"result":[{"meta":{"regularMarketPrice":10,"previousClose":8},"indicators":{"quote":[{"close":[null,null]}]}}]}})",
         10, 8},
        {R"({"chart":{"result":[{"meta":{"regularMarketPrice":10},"indicators":{"quote":[{"close":"x"}]}}]}})", 10, 10},
        {R"({"chart":{"result":[{"meta":{"chartPreviousClose":0},"indicators":{"quote":[{"close":[5,"6",null]}]}}]}})",
         5, 0},
        {R"({"chart":{"result":[{"meta":{"regularMarketPrice":-1}}]}})", std::nullopt, 0},
        {R"({"chart":{"result":[{"meta":{}}]}})", std::nullopt, 0},
        {R"({"chart":{"result":{"0":{}}}})", std::nullopt, 0},
        {"<html>rate limited</html>", std::nullopt, 0},
    };
    services.answer("/list=gb_", 404, "");
    for (const auto& c : cases) {
        services.answer("/v8/finance/chart/", 200, c.body);
        const auto quote = yahooQuote(*services.client(), "USQQQ");
        ASSERT_EQ(quote.has_value(), c.price.has_value()) << c.body;
        if (!quote) continue;
        EXPECT_DOUBLE_EQ(quote->price, *c.price) << c.body;
        EXPECT_DOUBLE_EQ(quote->changeAmount, *c.price - c.reference) << c.body;
        EXPECT_DOUBLE_EQ(quote->changePercent, c.reference == 0 ? 0 : (*c.price - c.reference) / c.reference * 100);
    }
}

TEST_F(FetchQuotesTest, NasdaqFieldShapes) {
    struct Case {
        std::string primary;
        std::optional<Quote> expected;
    };
    const Case cases[] = {
        {R"({"lastSalePrice":"$98.5","netChange":"-1.25","percentageChange":"\u22121.25%"})", Quote{98.5, -1.25, -1.25}},
        {R"({"lastSalePrice":"$98.5","netChange":1.2,"percentageChange":null})", Quote{98.5, 0, 0}},
        {R"({"lastSalePrice":98.5})", std::nullopt},
        {R"({"lastSalePrice":"N/A"})", std::nullopt},
        {R"({"lastSalePrice":"$0.00"})", std::nullopt},
        {R"("98.5")", std::nullopt},
    };
    for (const auto& c : cases) {
        services.answer("/api/quote/", 200, R"({"data":{"primaryData":)" + c.primary + "}}");
        const auto quote = nasdaqQuote(*services.client(), "USQQQ");
        ASSERT_EQ(quote.has_value(), c.expected.has_value()) << c.primary;
        if (!quote) continue;
        EXPECT_DOUBLE_EQ(quote->price, c.expected->price);
        EXPECT_DOUBLE_EQ(quote->changeAmount, c.expected->changeAmount);
        EXPECT_DOUBLE_EQ(quote->changePercent, c.expected->changePercent);
    }
}

TEST_F(FetchQuotesTest, HugeFallbackAnswerIsJustAFailedSource) {
    services.answer("/list=gb_", 200, std::string(33u * 1024u * 1024u, 'x'));
    services.answer("/v8/finance/chart/", 200, readTestdata("yahoo_chart_qqq.json"));
    const auto quotes = fetch({{"USQQQ"}, {}, {"USQQQ"}}, noKeys());
    ASSERT_TRUE(quotes.ok());
    EXPECT_DOUBLE_EQ(quotes->at("USQQQ").price, 481.1);
}

TEST_F(FetchQuotesTest, ConcurrentCallsEachGetTheirOwnAnswer) {
    std::vector<std::thread> threads;
    std::vector<Result<std::string>> answers(4, fail("not run"));
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([&, i] {
            answers[i] = registry.invoke("fetch_quotes", {{"symbols", {i % 2 ? "HK00700" : "SH600519"}},
                                                          {"overnightSymbols", nlohmann::json::array()},
                                                          {"activeUsSymbols", nlohmann::json::array()}});
        });
    }
    for (auto& t : threads) t.join();
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(answers[i].ok()) << answers[i].error();
        EXPECT_NE(answers[i]->find(i % 2 ? "HK00700" : "SH600519"), std::string::npos);
    }
}

}  // namespace
}  // namespace drovix::market
