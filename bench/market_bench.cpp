#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "host/market/endpoints.h"
#include "host/market/http.h"
#include "host/market/quotes.h"
#include "host/testing/loopback_server.h"

namespace {

// One full record as Tencent writes it: 88 "~" fields, a GBK name, the
// change amount and percent in fields 31 and 32.
std::string fullRecord(const std::string& code, int i) {
    std::vector<std::string> fields(88, "0.00");
    fields[0] = "1";
    fields[1] = "\xB9\xF3\xD6\xDD\xC3\xA9\xCC\xA8";
    fields[2] = code.substr(2);
    fields[3] = std::to_string(100 + i) + ".25";
    fields[30] = "20260302150003";
    fields[31] = "1.25";
    fields[32] = "0.83";
    std::string record = "v_" + code + "=\"";
    for (std::size_t f = 0; f < fields.size(); ++f) record += (f ? "~" : "") + fields[f];
    return record + "\";\n";
}

std::string cnCode(int i) {
    const std::string digits = std::to_string(600000 + i);
    return "sh" + digits;
}

// A loopback Tencent quote service answering every request with `body`,
// and a client pointed at it.
struct LoopbackQuoteService {
    explicit LoopbackQuoteService(std::string body) : body_(std::move(body)), client(endpoints()) {}

    drovix::net::EndpointTable endpoints() {
        // A content type the loopback server does not compress: its Brotli
        // encoder would otherwise dominate the figure.
        server.http().Get(".*", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(body_, "application/octet-stream");
        });
        auto table = drovix::net::EndpointTable::defaults();
        (void)table.set("tencent-quote", server.baseUrl());
        return table;
    }

    std::string body_;
    drovix::testing::LoopbackServer server;
    drovix::net::CurlHttpClient client;
};

void BM_ParseTencentBatch500Full(benchmark::State& state) {
    std::string body;
    for (int i = 0; i < 500; ++i) body += fullRecord(cnCode(i), i);
    for (auto _ : state) {
        auto quotes = drovix::market::parseTencentQuotes(body);
        benchmark::DoNotOptimize(quotes);
        if (quotes.size() != 500) state.SkipWithError("records lost");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * body.size()));
}
BENCHMARK(BM_ParseTencentBatch500Full);

void BM_FetchQuotes50SymbolsLoopback(benchmark::State& state) {
    std::vector<std::string> symbols;
    std::string body;
    for (int i = 0; i < 40; ++i) {
        symbols.push_back("SH" + std::to_string(600000 + i));
        body += "v_s_" + cnCode(i) + "=\"1~n~" + std::to_string(600000 + i) + "~10.50~0.10~0.96~1~2~~3~GP-A~\";\n";
    }
    for (int i = 0; i < 10; ++i) {
        const std::string ticker = "T" + std::to_string(i);
        symbols.push_back("US" + ticker);
        body += "v_s_us" + ticker + "=\"200~n~" + ticker + ".OQ~99.00~1.00~1.02~1~~~~ETF~\";\n";
        body += fullRecord("us" + ticker, i);
    }

    const LoopbackQuoteService service(body);
    const auto& client = service.client;
    const drovix::market::QuoteRequest request{symbols, {}, {}};

    for (auto _ : state) {
        auto quotes = drovix::market::fetchQuotes(client, {}, request);
        if (!quotes.ok() || quotes->size() != 50) state.SkipWithError("fetch failed");
        auto json = drovix::market::quoteMapJson(*quotes).dump();
        benchmark::DoNotOptimize(json);
    }
}
BENCHMARK(BM_FetchQuotes50SymbolsLoopback)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The floor under the round trip: one bare request of the same size through
// the request layer, with nothing parsed.
void BM_LoopbackRequestOnly(benchmark::State& state) {
    const std::string body(8000, 'x');
    const LoopbackQuoteService service(body);
    const auto& client = service.client;
    const drovix::net::HttpRequest request{"tencent-quote", "/q=s_sh600000", {{"User-Agent", "bench"}}};
    for (auto _ : state) {
        auto response = client.send(request);
        if (!response.ok()) state.SkipWithError("request failed");
        benchmark::DoNotOptimize(response);
    }
}
BENCHMARK(BM_LoopbackRequestOnly)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
