#include <gtest/gtest.h>

#include "host/market/http.h"
#include "host/testing/loopback_server.h"
#include "host/testing/raw_http_server.h"

namespace drovix::net {
namespace {

using drovix::testing::LoopbackServer;
using drovix::testing::RawHttpServer;
using namespace std::chrono_literals;

CurlHttpClient clientFor(const std::string& name, const std::string& base) {
    auto endpoints = EndpointTable::defaults();
    EXPECT_TRUE(endpoints.set(name, base).ok());
    return CurlHttpClient(endpoints);
}

TEST(RequestLayer, SendsThePathAndOnlyTheGivenHeadersInOrder) {
    RawHttpServer server(RawHttpServer::reply("200 OK", "v_s_sh600519=\"1~x\";"));
    const auto client = clientFor("tencent-quote", server.baseUrl() + "/");
    HttpRequest request{"tencent-quote", "/q=s_sh600519,s_usqqq,usqqq",
                        {{"User-Agent", "Drovix-Windows/0.4.3"}, {"Referer", "https://finance.sina.com.cn/"},
                         {"Accept", "*/*"}}};
    const auto response = client.send(request);
    ASSERT_TRUE(response.ok()) << response.error();
    EXPECT_EQ(response->status, 200);
    EXPECT_EQ(response->body, "v_s_sh600519=\"1~x\";");

    const auto heads = server.requestHeads();
    ASSERT_EQ(heads.size(), 1u);
    const std::string& head = heads.front();
    EXPECT_EQ(head.rfind("GET /q=s_sh600519,s_usqqq,usqqq HTTP/1.1\r\n", 0), 0u) << head;
    const auto ua = head.find("User-Agent: Drovix-Windows/0.4.3");
    const auto referer = head.find("Referer: https://finance.sina.com.cn/");
    const auto accept = head.find("Accept: */*");
    ASSERT_NE(ua, std::string::npos);
    ASSERT_NE(referer, std::string::npos);
    ASSERT_NE(accept, std::string::npos);
    EXPECT_LT(ua, referer);
    EXPECT_LT(referer, accept);
}

TEST(RequestLayer, StatusOutsideTwoHundredsBecomesThePrefixedText) {
    struct Case {
        int status;
        const char* statusLine;
        const char* expected;
    };
    for (const Case& c : {Case{404, "404 Not Found", "行情服务返回 HTTP 404 Not Found"},
                          Case{503, "503 Service Unavailable", "行情服务返回 HTTP 503 Service Unavailable"},
                          Case{599, "599 Whatever", "行情服务返回 HTTP 599 <unknown status code>"},
                          Case{302, "302 Found", "行情服务返回 HTTP 302 Found"}}) {
        RawHttpServer server(RawHttpServer::reply(c.statusLine, "nope"));
        const auto client = clientFor("tencent-quote", server.baseUrl());
        const auto body = fetchBody(client, HttpRequest{"tencent-quote", "/q=x"}, "行情服务返回 HTTP ");
        ASSERT_FALSE(body.ok()) << c.status;
        EXPECT_EQ(body.error(), c.expected);
    }
    RawHttpServer ok(RawHttpServer::reply("204 No Content", ""));
    EXPECT_TRUE(fetchBody(clientFor("tencent-quote", ok.baseUrl()), HttpRequest{"tencent-quote", "/"}, "x").ok());
}

TEST(RequestLayer, TimeLimitIsATransportFailure) {
    RawHttpServer slow(RawHttpServer::reply("200 OK", "late"), 3s);
    const auto client = clientFor("sina-quote", slow.baseUrl());
    HttpRequest request{"sina-quote", "/list=gb_qqq"};
    request.timeout = 300ms;
    const auto response = client.send(request);
    ASSERT_FALSE(response.ok());
    EXPECT_NE(response.error().find("网络请求失败"), std::string::npos) << response.error();
}

TEST(RequestLayer, TransportFailuresAndMissingEndpoints) {
    // A port nobody listens on: bind a server, note its port, close it.
    int port = 0;
    {
        RawHttpServer gone(RawHttpServer::reply("200 OK", ""));
        port = gone.port();
    }
    const auto client = clientFor("yahoo-chart", "http://127.0.0.1:" + std::to_string(port));
    EXPECT_FALSE(client.send(HttpRequest{"yahoo-chart", "/v8/finance/chart/QQQ"}).ok());
    // The usage endpoint has no address by default: nothing is sent.
    EXPECT_FALSE(CurlHttpClient(EndpointTable::defaults()).send(HttpRequest{"usage", "/"}).ok());
    // Header injection is refused before anything goes out.
    EXPECT_FALSE(client.send(HttpRequest{"yahoo-chart", "/", {{"User-Agent", "x\r\nEvil: 1"}}}).ok());
}

TEST(RequestLayer, PostsItsBody) {
    LoopbackServer server;
    server.http().Post("/event", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content("got:" + req.body, "text/plain");
    });
    const auto client = clientFor("usage", server.baseUrl());
    HttpRequest request{"usage", "/event", {{"Content-Type", "application/json"}}};
    request.method = "POST";
    request.body = R"({"event":"app_start"})";
    const auto body = fetchBody(client, request, "x");
    ASSERT_TRUE(body.ok()) << body.error();
    EXPECT_EQ(body.value(), R"(got:{"event":"app_start"})");
}

TEST(Encoding, PercentEncodingKeepsOnlyUnreservedBytes) {
    EXPECT_EQ(percentEncode("AZaz09-._~"), "AZaz09-._~");
    EXPECT_EQ(percentEncode("贵州茅台 A&b=c/+"), "%E8%B4%B5%E5%B7%9E%E8%8C%85%E5%8F%B0%20A%26b%3Dc%2F%2B");
    EXPECT_EQ(percentEncode(std::string("\x00\xff", 2)), "%00%FF");
}

TEST(Encoding, BodiesDecodeAsLatin1OrLossyUtf8) {
    EXPECT_EQ(latin1ToUtf8("v_x=\"\xd6\xd0~1\""), "v_x=\"\xc3\x96\xc3\x90~1\"");
    EXPECT_EQ(utf8Lossy("茅台"), "茅台");
    const std::string replacement = "\xEF\xBF\xBD";
    struct Case {
        std::string in, out;
    };
    for (const Case& c : {Case{"a\xff" "b", "a" + replacement + "b"},
                          Case{"\xe8\xb4", replacement},                       // cut short
                          Case{"\xc0\xaf", replacement + replacement},         // overlong
                          Case{"\xed\xa0\x80", replacement + replacement + replacement},  // surrogate
                          Case{"\xf0\x9f\x90\xb3!", "\xf0\x9f\x90\xb3!"}}) {
        EXPECT_EQ(utf8Lossy(c.in), c.out);
    }
}

TEST(Endpoints, OverridesNeedAKnownNameAndAnHttpAddress) {
    auto table = EndpointTable::defaults();
    EXPECT_EQ(table.base("tencent-quote"), "https://qt.gtimg.cn");
    EXPECT_FALSE(table.base("usage").has_value());
    EXPECT_TRUE(table.applyOverride("tencent-quote=http://127.0.0.1:8080/").ok());
    EXPECT_EQ(table.base("tencent-quote"), "http://127.0.0.1:8080");
    EXPECT_FALSE(table.applyOverride("tencent-quotes=http://127.0.0.1").ok());
    EXPECT_FALSE(table.applyOverride("tencent-quote=file:///etc/passwd").ok());
    EXPECT_FALSE(table.applyOverride("tencent-quote").ok());
}

}  // namespace
}  // namespace drovix::net
