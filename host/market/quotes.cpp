#include "host/market/quotes.h"

#include <map>
#include <optional>
#include <set>
#include <string>

#include "host/market/number_text.h"
#include "host/market/text.h"
#include "host/market/us_quotes.h"
#include "host/commands/symbol.h"

namespace drovix::market {
namespace {

// Removes every occurrence of `needle`, as a repeated find-and-erase.
void eraseAll(std::string& text, std::string_view needle) {
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    for (auto hit = text.find(needle); hit != std::string::npos; hit = text.find(needle, start)) {
        out.append(text, start, hit - start);
        start = hit + needle.size();
    }
    out.append(text, start, std::string::npos);
    text = std::move(out);
}

std::string_view stripQuotes(std::string_view text) {
    while (!text.empty() && text.front() == '"') text.remove_prefix(1);
    while (!text.empty() && text.back() == '"') text.remove_suffix(1);
    return text;
}

// Field 30 of a full record is the last trade's local time, written
// "20261116161456" for the mainland, "2026/11/16 16:08:18" for Hong Kong and
// "2026-11-13 16:00:01" for the US; all keep the same fourteen digits.
std::string tradeTimeOf(std::string_view field) {
    std::string digits;
    for (const char c : field) {
        if (c >= '0' && c <= '9')
            digits += c;
        else if (c != '/' && c != '-' && c != ' ' && c != ':')
            return {};
    }
    if (digits.size() != 14) return {};
    const int month = std::stoi(digits.substr(4, 2));
    const int day = std::stoi(digits.substr(6, 2));
    const int hour = std::stoi(digits.substr(8, 2));
    const int minute = std::stoi(digits.substr(10, 2));
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59) return {};
    return digits;
}

std::optional<Quote> parseRecordValue(std::string_view value) {
    const auto fields = text::split(value, '~');
    if (fields.size() < 6) return std::nullopt;
    const bool full = fields.size() >= 33;
    const auto price = parseDecimal(fields[3]);
    const auto amount = parseDecimal(fields[full ? 31 : 4]);
    const auto percent = parseDecimal(fields[full ? 32 : 5]);
    if (!price || !amount || !percent) return std::nullopt;
    return Quote{*price, *amount, *percent, full ? tradeTimeOf(fields[30]) : std::string()};
}

}  // namespace

std::string tencentQuotePath(const std::vector<std::string>& symbols) {
    std::string path = "/q=";
    bool first = true;
    auto append = [&](std::string_view code) {
        if (!first) path += ',';
        first = false;
        path += code;
    };
    int mainlandStamps = 0;
    int hongKongStamps = 0;
    for (const auto& symbol : symbols) {
        // Real codes are letters and digits, which encoding leaves alone; a
        // stray space or "#" in a user's symbol must not break the address
        // for every other symbol of the batch.
        const std::string code = net::percentEncode(text::asciiLower(symbol));
        append("s_" + code);
        if (code.size() < 2) continue;
        // The callers list the index bar first, so these are its indices
        // when it has them.
        const bool mainland = code.size() > 2 && (text::startsWith(code, "sh") || text::startsWith(code, "sz"));
        const bool hongKong = code.size() > 2 && text::startsWith(code, "hk");
        if (parseSymbol(symbol).prefix == "US" || (mainland && mainlandStamps++ < 2) || (hongKong && hongKongStamps++ < 2))
            append(code);
    }
    return path;
}

QuoteMap parseTencentQuotes(std::string_view body) {
    // Widening Latin-1 keeps every ASCII field as it is and makes any odd
    // byte in a record name valid UTF-8 for the JSON writer.
    const std::string textBody = net::latin1ToUtf8(body);
    QuoteMap quotes;
    for (const auto piece : text::split(textBody, ';')) {
        const auto eq = piece.find('=');
        if (eq == std::string_view::npos) continue;
        const auto quote = parseRecordValue(stripQuotes(text::trim(piece.substr(eq + 1))));
        if (!quote) continue;
        std::string key(text::trim(piece.substr(0, eq)));
        eraseAll(key, "v_s_");
        eraseAll(key, "v_");
        quotes.insert_or_assign(text::asciiUpper(key), *quote);
    }
    return quotes;
}

Result<QuoteMap> fetchQuotes(const net::HttpClient& client, const CredentialReader& credentials,
                             const QuoteRequest& request) {
    if (request.symbols.empty()) return QuoteMap{};

    net::HttpRequest tencent;
    tencent.endpoint = "tencent-quote";
    tencent.path = tencentQuotePath(request.symbols);
    tencent.headers = {{"User-Agent", kDrovixUserAgent}};
    tencent.timeout = std::chrono::seconds(8);
    auto body = net::fetchBody(client, tencent, kQuoteStatusPrefix);
    if (!body) return fail(body.error());

    QuoteMap quotes = parseTencentQuotes(*body);
    // An answer without one record (an HTML page, an emptied list) is the
    // service's failure, unless it says it knows none of the codes asked.
    const bool usable = !quotes.empty() || body->find("none_match") != std::string::npos;
    net::noteAnswer(client, tencent.endpoint, usable ? std::nullopt : std::optional<std::string>("行情记录无法识别"));
    std::map<std::string, std::string> tradeTimes;
    for (const auto& [symbol, quote] : quotes)
        if (!quote.tradeTime.empty()) tradeTimes[symbol] = quote.tradeTime;
    std::set<std::string> covered;
    if (!request.overnightSymbols.empty())
        covered = applyOvernightQuotes(client, credentials, request.overnightSymbols, quotes);
    applyActiveUsQuotes(client, request.activeUsSymbols, covered, quotes);
    // A price from another US source still says which day Tencent last saw
    // a trade on.
    for (const auto& [symbol, time] : tradeTimes)
        if (auto it = quotes.find(symbol); it != quotes.end() && it->second.tradeTime.empty()) it->second.tradeTime = time;
    return quotes;
}

nlohmann::ordered_json quoteMapJson(const QuoteMap& quotes) {
    auto out = nlohmann::ordered_json::object();
    for (const auto& [symbol, quote] : quotes) {
        out[symbol] = nlohmann::ordered_json{
            {"price", quote.price}, {"changeAmount", quote.changeAmount}, {"changePercent", quote.changePercent}};
        if (!quote.tradeTime.empty()) out[symbol]["tradeTime"] = quote.tradeTime;
    }
    return out;
}

}  // namespace drovix::market
