#include "host/market/minute_trend.h"

#include "host/commands/bounded_json.h"
#include "host/market/fallback_fetch.h"
#include "host/market/intraday.h"
#include "host/market/json_lookup.h"
#include "host/market/number_text.h"
#include "host/market/text.h"
#include "host/commands/symbol.h"

namespace drovix::market {
namespace {

using nlohmann::json;

// Closes of the overnight venue's one-minute bars; fewer than two count as
// no series at all.
std::optional<std::vector<double>> overnightBars(const net::HttpClient& client, const AlpacaCredentials& keys,
                                                 const std::string& ticker, const std::string& start,
                                                 const std::string& end) {
    net::HttpRequest request;
    request.endpoint = kAlpacaEndpoint;
    request.path = "/v2/stocks/bars?symbols=" + net::percentEncode(ticker) + "&timeframe=1Min&start=" +
                   net::percentEncode(start) + "&end=" + net::percentEncode(end) +
                   "&feed=boats&adjustment=raw&sort=asc&limit=1000";
    request.headers = alpacaHeaders(keys);
    request.timeout = std::chrono::seconds(10);
    const auto answer = quietJson(client, request);
    if (!answer || !answer->is_object()) return std::nullopt;
    const auto bars = answer->find("bars");
    if (bars == answer->end() || !bars->is_object()) return std::nullopt;
    const auto series = bars->find(ticker);
    if (series == bars->end() || !series->is_array()) return std::nullopt;

    std::vector<double> closes;
    for (const auto& bar : *series) {
        if (!bar.is_object()) continue;
        const auto close = bar.find("c");
        if (close != bar.end() && close->is_number()) closes.push_back(close->get<double>());
    }
    if (closes.size() < 2) return std::nullopt;
    return closes;
}

std::vector<double> tencentSeries(const json& answer, const std::string& code) {
    std::vector<double> prices;
    for (const auto& minute : parseTencentMinutes(answer, code).minutes) prices.push_back(minute.price);
    return prices;
}

}  // namespace

Result<std::vector<double>> fetchMinuteTrend(const net::HttpClient& client, const CredentialReader& credentials,
                                             const MinuteTrendRequest& request) {
    const std::string code = text::asciiLower(text::trim(request.symbol));
    if (code.empty()) return std::vector<double>{};

    if (parseSymbol(code).prefix == "US" && request.overnightStart && request.overnightEnd) {
        const std::string ticker = text::asciiUpper(text::dropCodePoints(code, 2));
        // Credentials are read only when the bars could be asked for, so a
        // normal trend poll never touches the store.
        if (!ticker.empty()) {
            if (const auto keys = usableCredentials(credentials)) {
                if (auto closes = overnightBars(client, *keys, ticker, *request.overnightStart, *request.overnightEnd))
                    return std::move(*closes);
            }
        }
    }

    auto body = net::fetchBody(client, tencentMinuteRequest(code), kMinuteStatusPrefix);
    if (!body) return fail(body.error());
    try {
        return tencentSeries(parseBoundedJson(*body), code);
    } catch (const json::exception& error) {
        // The parser quotes the bytes it stopped at, which need not be UTF-8.
        return fail(net::utf8Lossy(std::string("分时数据解析失败：") + error.what()));
    }
}

}  // namespace drovix::market
