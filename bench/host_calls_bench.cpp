// What the quote poll's calls into the host cost beside the network: one
// answer handed from the host's service to the loop, once as JSON text (the
// command seam drovix-invoke still uses: write, serialise, parse, read back)
// and once as the typed value the loops now get. Answers are made in memory,
// so the figures are the seam alone; the dispatcher cases add the hop to the
// worker pool and back through the event loop, as every call makes it. The
// screenshot cases weigh the largest request a window sends.
//
//   build/bench/host_calls_bench
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/fx_rate_book.h"
#include "host/commands/bounded_json.h"
#include "host/commands/command_registry.h"
#include "host/platform/dispatcher.h"
#include "host/market/fund_estimates.h"
#include "host/market/fx_rates.h"
#include "host/market/quotes.h"
#include "host/local/position_rows.h"
#include "host/news/news_item.h"
#include "feeds/calendar_learner.h"
#include "feeds/fund_merge.h"
#include "feeds/news_keys.h"
#include "feeds/quote_merge.h"
#include "viewkit/current_host_calls.h"

namespace {

using namespace drovix;

// A portfolio of twelve holdings and the four default indices, two of them
// with trade times as the full records carry them.
market::QuoteMap sampleQuotes() {
    market::QuoteMap quotes;
    for (int i = 0; i < 16; ++i) {
        market::Quote quote{100.25 + i, 1.25, 0.83, i < 4 ? "20270104150003" : ""};
        quotes["SH" + std::to_string(600000 + i)] = quote;
    }
    return quotes;
}

market::FundQuoteMap sampleFunds() {
    market::FundQuoteMap funds;
    for (int i = 0; i < 3; ++i) {
        market::FundQuote fund;
        fund.name = "白酒指数";
        fund.estimate = market::FundEstimate{0.8201, 0.96, 0.0078, "2027-01-04 14:35", market::kEstimateSourcePlatform};
        fund.netValue = market::FundNetValue{0.8123, "2026-12-31", -0.5};
        funds.emplace_back("OF16172" + std::to_string(i), fund);
    }
    return funds;
}

market::FxRateQuotes sampleRates() {
    return {market::FxRate{7.117, "2027-01-04 15:58:03", 0.02, 7.1245},
            market::FxRate{0.91449, "2027-01-04 15:58:01", 0.01, 0.9151}};
}

news::NewsList sampleNews() {
    news::NewsList items;
    for (int i = 0; i < 100; ++i)
        items.push_back({"cls-" + std::to_string(i), "财联社电报", "央行开展逆回购操作，公开市场净投放资金" + std::to_string(i),
                         "财联社", "https://www.cls.cn/detail/" + std::to_string(i), std::to_string(1767225600 + i), i % 7 == 0});
    return items;
}

// The interface's readers of the JSON answers before the typed calls, as
// they were: what the JSON seam cost on the loop's side.
std::optional<double> finiteAt(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number()) return std::nullopt;
    const double value = it->get<double>();
    return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

std::string textAt(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

struct JsonQuote {
    std::optional<double> price, changeAmount, changePercent;
};

std::size_t readQuotesAsBefore(const std::string& text) {
    const auto answer = parseBoundedJson(text);
    std::map<std::string, JsonQuote> table;
    pet::TradeTimes times;
    for (const auto& [symbol, record] : answer.items()) {
        if (!record.is_object()) continue;
        table[symbol] = {finiteAt(record, "price"), finiteAt(record, "changeAmount"), finiteAt(record, "changePercent")};
    }
    for (const auto& [symbol, record] : answer.items())
        if (const auto it = record.find("tradeTime"); it != record.end() && it->is_string()) times[symbol] = *it;
    return table.size() + times.size();
}

std::size_t readFundsAsBefore(const std::string& text) {
    const auto answer = parseBoundedJson(text);
    std::size_t read = 0;
    for (const auto& [symbol, record] : answer.items()) {
        if (const auto e = record.find("estimate"); e != record.end() && e->is_object())
            read += finiteAt(*e, "value") && finiteAt(*e, "changePercent") && textAt(*e, "time").size() >= 10;
        if (const auto n = record.find("netValue"); n != record.end() && n->is_object())
            read += finiteAt(*n, "value") && textAt(*n, "date").size() == 10;
    }
    return read;
}

std::size_t readRatesAsBefore(const std::string& text) {
    const auto answer = parseBoundedJson(text);
    std::size_t read = 0;
    for (const char* pair : {"USDCNY", "HKDCNY"})
        if (answer.contains(pair)) read += finiteAt(answer[pair], "rate").has_value() + textAt(answer[pair], "time").size();
    return read;
}

std::size_t readNewsAsBefore(const std::string& text) {
    const auto answer = parseBoundedJson(text);
    std::vector<core::NewsItem> items;
    for (const auto& entry : answer) {
        core::NewsItem item;
        const core::Json record = core::Json::parse(entry.dump());
        item.id = textAt(record, "id");
        item.stock = textAt(record, "stock");
        item.title = textAt(record, "title");
        item.source = textAt(record, "source");
        item.link = textAt(record, "link");
        item.publishedAt = pet::normalizedPublishedAt(textAt(record, "publishedAt"));
        items.push_back(std::move(item));
    }
    return items.size();
}

// The host's side of the seam as well: the command writes its answer as text.
void BM_QuotesThroughJson(benchmark::State& state) {
    const auto quotes = sampleQuotes();
    for (auto _ : state) benchmark::DoNotOptimize(readQuotesAsBefore(market::quoteMapJson(quotes).dump()));
}
BENCHMARK(BM_QuotesThroughJson);

void BM_QuotesTyped(benchmark::State& state) {
    const auto quotes = sampleQuotes();
    for (auto _ : state) {
        auto answer = quotes;  // the value moves from the pool to the loop; a copy is the upper bound
        benchmark::DoNotOptimize(pet::tradeTimesOf(answer).size() + answer.size());
    }
}
BENCHMARK(BM_QuotesTyped);

void BM_FundsThroughJson(benchmark::State& state) {
    const auto funds = sampleFunds();
    for (auto _ : state)
        benchmark::DoNotOptimize(readFundsAsBefore(market::fundQuotesJson(funds, "2027-01-04").dump()));
}
BENCHMARK(BM_FundsThroughJson);

void BM_FundsTyped(benchmark::State& state) {
    const auto funds = sampleFunds();
    for (auto _ : state) benchmark::DoNotOptimize(pet::usableFunds(funds).size());
}
BENCHMARK(BM_FundsTyped);

void BM_RatesThroughJson(benchmark::State& state) {
    const auto rates = sampleRates();
    for (auto _ : state) benchmark::DoNotOptimize(readRatesAsBefore(market::fxRatesJson(rates).dump()));
}
BENCHMARK(BM_RatesThroughJson);

void BM_RatesTyped(benchmark::State& state) {
    const auto rates = sampleRates();
    for (auto _ : state) benchmark::DoNotOptimize(core::fxRatesFromAnswer(rates));
}
BENCHMARK(BM_RatesTyped);

void BM_News100ThroughJson(benchmark::State& state) {
    const auto items = sampleNews();
    for (auto _ : state) benchmark::DoNotOptimize(readNewsAsBefore(news::newsListJson(items).dump()));
}
BENCHMARK(BM_News100ThroughJson);

void BM_News100Typed(benchmark::State& state) {
    const auto items = sampleNews();
    for (auto _ : state) benchmark::DoNotOptimize(pet::readFetchedNews(items).size());
}
BENCHMARK(BM_News100Typed);

// The whole call as the poll makes it, through the dispatcher: request out,
// answer back on this thread. The service answers from memory.
struct InMemoryHost {
    InMemoryHost() {
        registry.calls().quotes = [quotes = sampleQuotes()](const market::QuoteRequest&) -> Result<market::QuoteMap> {
            return quotes;
        };
        registry.bind("fetch_quotes", [call = registry.calls().quotes](const CommandArgs& args) -> CommandResult {
            auto quotes = call({args.textList("symbols"), args.textList("overnightSymbols"), args.textList("activeUsSymbols")});
            if (!quotes) return quotes.failure();
            return market::quoteMapJson(*quotes);
        });
    }
    template <class Done>
    static void waitFor(const Done& done) {
        while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    CommandRegistry registry;
};

core::AppState sampleState() {
    core::AppState state;
    for (int i = 0; i < 12; ++i)
        state.positions.push_back({"p" + std::to_string(i), "n", "SH" + std::to_string(600004 + i), 1000, std::nullopt});
    return state;
}

void BM_QuoteCallThroughJsonCommand(benchmark::State& state) {
    InMemoryHost host;
    Dispatcher dispatcher(host.registry);
    const auto portfolio = sampleState();
    for (auto _ : state) {
        const auto request = pet::quoteRequestOf(portfolio, 0);
        bool done = false;
        dispatcher.invoke("fetch_quotes",
                          {{"symbols", request.symbols},
                           {"overnightSymbols", request.overnightSymbols},
                           {"activeUsSymbols", request.activeUsSymbols}},
                          [&](Result<std::string> answer) {
                              benchmark::DoNotOptimize(readQuotesAsBefore(answer.value()));
                              done = true;
                          });
        InMemoryHost::waitFor([&] { return done; });
    }
}
BENCHMARK(BM_QuoteCallThroughJsonCommand)->UseRealTime();

void BM_QuoteCallTyped(benchmark::State& state) {
    InMemoryHost host;
    Dispatcher dispatcher(host.registry);
    const auto calls = panels::hostCallsOf(&dispatcher);
    const auto portfolio = sampleState();
    for (auto _ : state) {
        bool done = false;
        calls.quotes(pet::quoteRequestOf(portfolio, 0), [&](Result<market::QuoteMap> answer) {
            benchmark::DoNotOptimize(pet::tradeTimesOf(answer.value()).size());
            done = true;
        });
        InMemoryHost::waitFor([&] { return done; });
    }
}
BENCHMARK(BM_QuoteCallTyped)->UseRealTime();

// A screenshot handed to the recognition, the recogniser left out: the
// image's bytes as the JSON list of numbers the command takes (built, sent,
// decoded), against the same bytes moved to the typed call. Arg: megabytes.
struct RecognitionHost {
    RecognitionHost() {
        registry.calls().recognizeScreenshot =
            [](const std::vector<std::uint8_t>& bytes) -> Result<std::vector<local::RecognizedPosition>> {
            return std::vector<local::RecognizedPosition>{{"纳指ETF", static_cast<double>(bytes.size()), 1}};
        };
        registry.bind("recognize_position_screenshot",
                      [call = registry.calls().recognizeScreenshot](const CommandArgs& args) -> CommandResult {
                          return commandAnswer(call(args.bytes("imageBytes")), local::positionsJson);
                      });
    }
    CommandRegistry registry;
};

std::vector<std::uint8_t> sampleScreenshot(benchmark::State& state) {
    return std::vector<std::uint8_t>(static_cast<std::size_t>(state.range(0)) << 20, 0x89);
}

void BM_ScreenshotThroughJsonCommand(benchmark::State& state) {
    RecognitionHost host;
    Dispatcher dispatcher(host.registry);
    for (auto _ : state) {
        auto image = sampleScreenshot(state);
        nlohmann::json list = nlohmann::json::array();
        auto& numbers = list.get_ref<nlohmann::json::array_t&>();
        numbers.reserve(image.size());
        for (const std::uint8_t byte : image) numbers.emplace_back(byte);
        bool done = false;
        dispatcher.invoke("recognize_position_screenshot", {{"imageBytes", std::move(list)}},
                          [&](Result<std::string> answer) {
                              benchmark::DoNotOptimize(parseBoundedJsonOrDiscarded(answer.value()).size());
                              done = true;
                          });
        InMemoryHost::waitFor([&] { return done; });
    }
}
BENCHMARK(BM_ScreenshotThroughJsonCommand)->Arg(4)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ScreenshotTyped(benchmark::State& state) {
    RecognitionHost host;
    Dispatcher dispatcher(host.registry);
    const auto calls = panels::hostCallsOf(&dispatcher);
    for (auto _ : state) {
        bool done = false;
        calls.recognizeScreenshot(sampleScreenshot(state), [&](Result<std::vector<local::RecognizedPosition>> rows) {
            benchmark::DoNotOptimize(rows.value().size());
            done = true;
        });
        InMemoryHost::waitFor([&] { return done; });
    }
}
BENCHMARK(BM_ScreenshotTyped)->Arg(4)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
