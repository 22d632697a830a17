#include "host/market/us_quotes.h"

#include <cmath>
#include <utility>

#include <nlohmann/json.hpp>

#include "host/market/fallback_fetch.h"
#include "host/market/json_lookup.h"
#include "host/market/number_text.h"
#include "host/market/text.h"
#include "host/commands/symbol.h"

namespace drovix::market {
namespace {

using nlohmann::json;

Quote quoteAgainst(double price, double reference) {
    const double change = price - reference;
    return Quote{price, change, reference == 0 ? 0.0 : change / reference * 100};
}

// The ticker of an active symbol: what follows "US", trimmed.
std::string_view usTicker(std::string_view symbol) { return text::trim(symbol.substr(2)); }

std::optional<double> overnightPrice(const json& snapshot) {
    const auto ask = numberAt(snapshot, "/latestQuote/ap");
    const auto bid = numberAt(snapshot, "/latestQuote/bp");
    if (ask && bid && *ask > 0 && *bid > 0) return (*ask + *bid) * 0.5;
    if (auto close = numberAt(snapshot, "/minuteBar/c")) return close;
    return numberAt(snapshot, "/latestTrade/p");
}

// Sina's text: the fields between the first and the last double quote.
std::optional<Quote> parseSinaLine(std::string_view body) {
    const std::string line = net::latin1ToUtf8(body);
    const auto first = line.find('"');
    const auto last = line.rfind('"');
    if (first == std::string::npos || first == last) return std::nullopt;
    const auto fields = text::split(std::string_view(line).substr(first + 1, last - first - 1), ',');
    if (fields.size() < 2) return std::nullopt;
    const auto price = lenientNumber(fields[1]);
    if (!price || *price <= 0 || fields.size() == 2) return std::nullopt;
    const auto percent = lenientNumber(fields[2]);
    if (!percent) return std::nullopt;
    std::optional<double> amount = fields.size() >= 5 ? lenientNumber(fields[4]) : std::nullopt;
    if (!amount) amount = *price * *percent / (*percent + 100);
    // A change of exactly -100 % has no change amount; better the next source
    // than an infinite one.
    if (!std::isfinite(*amount)) return std::nullopt;
    return Quote{*price, *amount, *percent};
}

std::optional<Quote> parseYahooChart(const json& chart) {
    const auto* found = valueAt(chart, "/chart/result/0");
    if (!found) return std::nullopt;
    const auto& result = *found;

    std::optional<double> price;
    if (const auto* closes = valueAt(result, "/indicators/quote/0/close"); closes && closes->is_array()) {
        for (auto it = closes->rbegin(); it != closes->rend(); ++it) {
            if (it->is_number()) {
                price = it->get<double>();
                break;
            }
        }
    }
    if (!price) price = numberAt(result, "/meta/regularMarketPrice");
    if (!price || *price <= 0) return std::nullopt;

    auto reference = numberAt(result, "/meta/chartPreviousClose");
    if (!reference) reference = numberAt(result, "/meta/previousClose");
    return quoteAgainst(*price, reference.value_or(*price));
}

std::optional<double> lenientMember(const json& object, const char* name) {
    const auto it = object.find(name);
    if (it == object.end() || !it->is_string()) return std::nullopt;
    return lenientNumber(it->get_ref<const std::string&>());
}

std::optional<Quote> parseNasdaqInfo(const json& info) {
    const auto* primaryData = valueAt(info, "/data/primaryData");
    if (!primaryData || !primaryData->is_object()) return std::nullopt;
    const auto& primary = *primaryData;
    const auto price = lenientMember(primary, "lastSalePrice");
    if (!price || *price <= 0) return std::nullopt;
    return Quote{*price, lenientMember(primary, "netChange").value_or(0),
                 lenientMember(primary, "percentageChange").value_or(0)};
}

std::string browserUserAgent() { return std::string(net::requestValue("browser.user-agent")); }

// An older or odd agent gets "Too Many Requests" from the chart service far
// sooner than a current browser does.
std::vector<net::HttpHeader> yahooHeaders() {
    return {{"User-Agent", browserUserAgent()}, {"Accept", "application/json,text/plain,*/*"}};
}

// The quote service answers 403 to agents that do not look like its own
// pages' requests.
std::vector<net::HttpHeader> nasdaqHeaders() {
    return {{"User-Agent", browserUserAgent()},
            {"Accept", "application/json, text/plain, */*"},
            {"Accept-Language", "en-US,en;q=0.9"},
            {"Origin", "https://www.nasdaq.com"},
            {"Referer", "https://www.nasdaq.com/"}};
}

// The verdict on a 2xx answer for the source's health, and the quote itself.
std::optional<Quote> noted(const net::HttpClient& client, const char* endpoint, std::optional<Quote> quote,
                           const char* problem) {
    net::noteAnswer(client, endpoint, quote ? std::nullopt : std::optional<std::string>(problem));
    return quote;
}

// The body as JSON; a body that is not (an HTML page, "Too Many Requests"
// with status 200) is the source's failure, noted with the body's start.
std::optional<json> answeredJson(const net::HttpClient& client, const net::HttpRequest& request) {
    const auto body = quietBody(client, request);
    if (!body) return std::nullopt;
    auto document = parseJson(*body);
    if (!document) {
        const std::string start = net::utf8Lossy(body->substr(0, 60));
        auto* health = client.healthBook();
        // A rate limit sent with a success status is the service refusing
        // for a while, not its format changing.
        if (health && start.starts_with("Too Many Requests")) {
            health->noteFailure(request.endpoint, net::SourceFailureKind::HttpStatus, 429,
                                net::statusErrorText("HTTP ", 429));
        } else {
            net::noteAnswer(client, request.endpoint, "不是 JSON：" + start);
        }
    }
    return document;
}

}  // namespace

std::set<std::string> applyOvernightQuotes(const net::HttpClient& client, const CredentialReader& credentials,
                                           const std::vector<std::string>& overnightSymbols, QuoteMap& quotes) {
    std::set<std::string> covered;
    if (overnightSymbols.empty()) return covered;
    const auto keys = usableCredentials(credentials);
    if (!keys) return covered;

    std::vector<std::pair<std::string, std::string>> pairs;  // symbol, ticker
    std::string tickers;
    for (const auto& entry : overnightSymbols) {
        if (text::codePointCount(entry) < 3) continue;
        pairs.emplace_back(text::asciiUpper(entry), text::asciiUpper(text::dropCodePoints(entry, 2)));
        if (!tickers.empty()) tickers += ',';
        tickers += pairs.back().second;
    }
    // Nothing to price: asking the service would only spend the time limit.
    if (pairs.empty()) return covered;

    net::HttpRequest request;
    request.endpoint = kAlpacaEndpoint;
    request.path = "/v2/stocks/snapshots?symbols=" + net::percentEncode(tickers) + "&feed=overnight";
    request.headers = alpacaHeaders(*keys);
    request.timeout = std::chrono::seconds(10);
    const auto snapshots = quietJson(client, request);
    if (!snapshots || !snapshots->is_object()) return covered;

    for (const auto& [symbol, ticker] : pairs) {
        auto snapshot = snapshots->find(ticker);
        if (snapshot == snapshots->end()) snapshot = snapshots->find(text::asciiLower(ticker));
        if (snapshot == snapshots->end()) continue;
        const auto price = overnightPrice(*snapshot);
        if (!price || *price <= 0) continue;

        std::optional<double> reference;
        if (const auto tencent = quotes.find(symbol); tencent != quotes.end()) reference = tencent->second.price;
        if (!reference) reference = numberAt(*snapshot, "/prevDailyBar/c");
        quotes.insert_or_assign(symbol, quoteAgainst(*price, reference.value_or(*price)));
        covered.insert(symbol);
    }
    return covered;
}

void applyActiveUsQuotes(const net::HttpClient& client, const std::vector<std::string>& activeUsSymbols,
                         const std::set<std::string>& covered, QuoteMap& quotes) {
    for (const auto& entry : activeUsSymbols) {
        const std::string symbol = text::asciiUpper(text::trim(entry));
        if (parseSymbol(symbol).prefix != "US" || covered.count(symbol) != 0) continue;
        auto quote = sinaQuote(client, symbol);
        if (!quote) quote = yahooQuote(client, symbol);
        if (!quote) quote = nasdaqQuote(client, symbol);
        if (quote) quotes.insert_or_assign(symbol, *quote);
    }
}

std::optional<Quote> sinaQuote(const net::HttpClient& client, std::string_view symbol) {
    const std::string ticker = text::asciiLower(usTicker(symbol));
    if (ticker.empty()) return std::nullopt;
    net::HttpRequest request;
    request.endpoint = "sina-quote";
    // Tickers are letters, digits and dots, which encoding leaves as they are.
    request.path = "/list=gb_" + net::percentEncode(ticker);
    request.headers = {{"Referer", kSinaReferer}, {"User-Agent", "Mozilla/5.0"}};
    request.timeout = std::chrono::seconds(8);
    const auto body = quietBody(client, request);
    if (!body) return std::nullopt;
    return noted(client, "sina-quote", parseSinaLine(*body), "行情字段无效");
}

std::optional<Quote> yahooQuote(const net::HttpClient& client, std::string_view symbol) {
    const std::string ticker = text::asciiUpper(usTicker(symbol));
    if (ticker.empty()) return std::nullopt;
    net::HttpRequest request;
    request.endpoint = "yahoo-chart";
    request.path = "/v8/finance/chart/" + net::percentEncode(ticker) + "?range=1d&interval=1m&includePrePost=true";
    request.headers = yahooHeaders();
    request.timeout = std::chrono::seconds(8);
    const auto chart = answeredJson(client, request);
    if (!chart) return std::nullopt;
    return noted(client, "yahoo-chart", parseYahooChart(*chart), "行情字段无效");
}

std::optional<Quote> nasdaqQuote(const net::HttpClient& client, std::string_view symbol) {
    const std::string ticker = text::asciiUpper(usTicker(symbol));
    if (ticker.empty()) return std::nullopt;
    net::HttpRequest request;
    request.endpoint = "nasdaq-quote";
    request.path = "/api/quote/" + net::percentEncode(ticker) + "/info?assetclass=stocks";
    request.headers = nasdaqHeaders();
    request.timeout = std::chrono::seconds(8);
    const auto info = answeredJson(client, request);
    if (!info) return std::nullopt;
    return noted(client, "nasdaq-quote", parseNasdaqInfo(*info), "行情字段无效");
}

}  // namespace drovix::market
