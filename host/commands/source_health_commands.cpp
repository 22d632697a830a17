#include "host/commands/source_health_commands.h"

#include "host/commands/command_registry.h"

#include <exception>
#include <functional>
#include <future>

#include "host/market/quotes.h"
#include "host/market/us_quotes.h"
#include "host/news/holdings_search.h"
#include "host/news/providers.h"

namespace drovix {
namespace {

// A symbol and a holding every service knows, so that a refusal is the
// service's and not the question's.
constexpr const char* kProbeUsSymbol = "USAAPL";

using Probe = std::function<void(const net::HttpClient&)>;

Probe probeFor(const WatchedSource& source) {
    const std::string_view endpoint = source.endpoint;
    if (endpoint == "tencent-quote") {
        return [](const net::HttpClient& client) {
            (void)market::fetchQuotes(client, {}, market::QuoteRequest{{"SH000001", kProbeUsSymbol}, {}, {}});
        };
    }
    if (endpoint == "sina-quote") return [](const net::HttpClient& c) { (void)market::sinaQuote(c, kProbeUsSymbol); };
    if (endpoint == "yahoo-chart") return [](const net::HttpClient& c) { (void)market::yahooQuote(c, kProbeUsSymbol); };
    if (endpoint == "nasdaq-quote") return [](const net::HttpClient& c) { (void)market::nasdaqQuote(c, kProbeUsSymbol); };
    if (endpoint == news::kHoldingsSearchEndpoint) {
        return [](const net::HttpClient& c) { (void)news::searchHoldingNews(c, HoldingQuery{"贵州茅台", "600519"}); };
    }
    const std::string provider = source.provider;
    return [provider](const net::HttpClient& c) { (void)news::fetchProvider(c, provider); };
}

const char* stateOf(const std::optional<net::SourceRecord>& record) {
    if (!record) return "unknown";
    if (!record->failing()) return "ok";
    return record->lastFailureKind == net::SourceFailureKind::Format ? "formatChanged" : "failing";
}

nlohmann::ordered_json millisOrNull(const std::optional<std::int64_t>& ms) {
    return ms ? nlohmann::ordered_json(*ms) : nlohmann::ordered_json(nullptr);
}

}  // namespace

const std::vector<WatchedSource>& watchedSources() {
    static const std::vector<WatchedSource> sources{
        {"tencent-quote", "腾讯行情", "cn", ""},
        {"sina-quote", "新浪美股行情", "us", ""},
        {"yahoo-chart", "雅虎财经", "us", ""},
        {"nasdaq-quote", "纳斯达克", "us", ""},
        {"cls-telegraph", "财联社电报", "cn", news::kClsTelegraph},
        {"eastmoney-fastnews", "东方财富快讯", "cn", news::kEastMoney},
        {"jin10-flash", "金十快讯", "cn", news::kJin10Flash},
        {"sina-roll", "新浪财经资讯", "cn", news::kSinaFinance},
        {news::kHoldingsSearchEndpoint, "东方财富持仓资讯", "cn", news::kEastMoney},
    };
    return sources;
}

void probeWatchedSources(const net::HttpClient& client) {
    std::vector<std::future<void>> running;
    for (const auto& source : watchedSources()) {
        running.push_back(std::async(std::launch::async, [&client, probe = probeFor(source)] {
            // A probe that throws has already noted what it could; the rest go on.
            try {
                probe(client);
            } catch (const std::exception&) {
            }
        }));
    }
    for (auto& probe : running) probe.get();
}

std::vector<SourceHealth> sourceHealthReport(const net::SourceHealthBook& book) {
    std::vector<SourceHealth> out;
    for (const auto& source : watchedSources()) {
        const auto record = book.record(source.endpoint);
        SourceHealth health{source.endpoint, source.label, source.market, source.provider, stateOf(record)};
        if (record) {
            health.lastSuccessAt = record->lastSuccessMs;
            health.lastFailureAt = record->lastFailureMs;
            health.consecutiveFailures = record->consecutiveFailures;
            if (record->failing()) {
                if (record->lastStatus != 0) health.httpStatus = record->lastStatus;
                health.lastError = record->lastError;
            }
        }
        out.push_back(std::move(health));
    }
    return out;
}

nlohmann::ordered_json sourceHealthJson(const std::vector<SourceHealth>& report) {
    auto out = nlohmann::ordered_json::array();
    for (const auto& health : report) {
        out.push_back(nlohmann::ordered_json{
            {"source", health.source},
            {"label", health.label},
            {"market", health.market},
            {"provider", health.provider},
            {"state", health.state},
            {"lastSuccessAt", millisOrNull(health.lastSuccessAt)},
            {"lastFailureAt", millisOrNull(health.lastFailureAt)},
            {"consecutiveFailures", health.consecutiveFailures},
            {"httpStatus", health.httpStatus ? nlohmann::ordered_json(*health.httpStatus) : nlohmann::ordered_json(nullptr)},
            {"lastError", health.lastError},
        });
    }
    return out;
}

void registerSourceHealthCommands(CommandRegistry& registry, std::shared_ptr<const net::HttpClient> client,
                                  std::shared_ptr<net::SourceHealthBook> book) {
    ServiceCalls& calls = registry.calls();
    calls.sourceHealth = [client, book]() -> Result<std::vector<SourceHealth>> {
        probeWatchedSources(*client);
        return sourceHealthReport(*book);
    };
    calls.recordedSourceHealth = [book]() -> Result<std::vector<SourceHealth>> { return sourceHealthReport(*book); };

    registry.bind("source_health", [call = calls.sourceHealth](const CommandArgs&) -> CommandResult {
        return commandAnswer(call(), sourceHealthJson);
    });
    registry.bind("recorded_source_health", [call = calls.recordedSourceHealth](const CommandArgs&) -> CommandResult {
        return commandAnswer(call(), sourceHealthJson);
    });
}

}  // namespace drovix
