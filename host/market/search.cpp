#include "host/market/search.h"

#include <algorithm>
#include <set>

#include "host/commands/bounded_json.h"
#include "host/market/alpaca.h"
#include "host/market/text.h"

namespace drovix::market {
namespace {

using text::contains;

// The service's "jj" entries are open-end funds bought from the fund company
// or a distributor, not on an exchange: they have a net value instead of a
// price and get a symbol form of their own. Funds listed on an exchange (ETF,
// LOF, the SH/SZ fund codes) come as sh/sz entries and stay stock-like.
constexpr std::string_view kOffExchangeFund = "jj";

bool isSixDigits(std::string_view code) {
    return code.size() == 6 && std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string marketNameOf(std::string_view market) {
    if (market == kOffExchangeFund) return "场外";
    if (market == "sh") return "沪市";
    if (market == "sz") return "深市";
    if (market == "hk") return "港股";
    return "美股";
}

std::string instrumentNameOf(std::string_view market, std::string_view category, std::string_view name) {
    // A feeder fund's name says ETF, yet what the user holds is fund units.
    if (market == kOffExchangeFund) return "基金";
    const std::string c = text::asciiUpper(category);
    const std::string n = text::asciiUpper(name);
    if (contains(c, "ETF") || contains(n, "ETF")) return "ETF";
    if (contains(c, "LOF") || contains(n, "LOF")) return "LOF";
    if (text::startsWith(c, "JJ")) return "基金";
    if (contains(n, "基金")) return "基金";
    return "股票";
}

std::string symbolOf(std::string_view market, std::string_view code) {
    if (market == kOffExchangeFund) return "OF" + std::string(code);
    if (market == "us") return "US" + text::asciiUpper(code.substr(0, code.find('.')));
    return text::asciiUpper(market) + std::string(code);
}

// The quoted part of the answer is a JavaScript string; its \u escapes are
// how the service writes Chinese names.
std::string decodeQuoted(std::string_view quoted) {
    try {
        const auto literal = parseBoundedJson(quoted);
        if (literal.is_string()) return literal.get<std::string>();
    } catch (const nlohmann::json::exception&) {
    }
    while (!quoted.empty() && quoted.front() == '"') quoted.remove_prefix(1);
    while (!quoted.empty() && quoted.back() == '"') quoted.remove_suffix(1);
    return std::string(quoted);
}

}  // namespace

Result<std::vector<SearchResult>> parseSearchAnswer(std::string_view body) {
    const std::string text = net::utf8Lossy(body);
    const auto first = text.find('"');
    if (first == std::string::npos) return fail(kSearchFormatError);
    const auto last = text.rfind('"');
    std::vector<SearchResult> results;
    if (first == last) return results;

    std::set<std::string> kept;
    const std::string decoded = decodeQuoted(std::string_view(text).substr(first, last - first + 1));
    for (const auto entry : text::split(decoded, '^')) {
        if (results.size() >= kMaxSearchResults) break;
        const auto fields = text::split(entry, '~');
        if (fields.size() < 5) continue;
        std::string market = text::asciiLower(fields[0]);
        const bool fund = market == kOffExchangeFund && isSixDigits(fields[1]);
        if (market != "sh" && market != "sz" && market != "hk" && market != "us" && !fund) continue;
        const std::string name(text::trim(fields[2]));
        if (name.empty()) continue;
        std::string symbol = symbolOf(market, fields[1]);
        if (!kept.insert(symbol).second) continue;
        results.push_back(SearchResult{market, std::string(fields[1]), name, std::string(fields[4]),
                                       std::move(symbol), marketNameOf(market), instrumentNameOf(market, fields[4], name)});
    }
    return results;
}

Result<std::vector<SearchResult>> searchStocks(const net::HttpClient& client, std::string_view query) {
    const auto trimmed = text::trim(query);
    if (trimmed.empty()) return std::vector<SearchResult>{};
    net::HttpRequest request;
    request.endpoint = "tencent-search";
    request.path = "/s3/?q=" + net::percentEncode(trimmed) + "&t=all";
    request.headers = {{"User-Agent", kDrovixUserAgent}};
    request.timeout = std::chrono::seconds(8);
    auto body = net::fetchBody(client, request, kSearchStatusPrefix);
    if (!body) return fail(body.error());
    return parseSearchAnswer(*body);
}

nlohmann::ordered_json searchResultsJson(const std::vector<SearchResult>& results) {
    auto out = nlohmann::ordered_json::array();
    for (const auto& r : results) {
        out.push_back(nlohmann::ordered_json{{"market", r.market},
                                             {"code", r.code},
                                             {"name", r.name},
                                             {"category", r.category},
                                             {"symbol", r.symbol},
                                             {"marketName", r.marketName},
                                             {"instrumentName", r.instrumentName}});
    }
    return out;
}

}  // namespace drovix::market
