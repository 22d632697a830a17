// fetch_quotes: one Tencent batch request for every market, then the US
// refinements (overnight Alpaca prices, active-session fallbacks).
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/market/alpaca.h"
#include "host/market/http.h"
#include "host/commands/result.h"

namespace drovix::market {

struct Quote {
    double price = 0;
    double changeAmount = 0;
    double changePercent = 0;
    // The last trade's local time in the market's own clock, "yyyyMMddHHmmss",
    // from a full Tencent record; empty when the record carries none.
    std::string tradeTime;
};

// Keyed by the symbol as the services name it (upper case in every ordinary
// case); written in byte order of the keys.
using QuoteMap = std::map<std::string, Quote>;

struct QuoteRequest {
    std::vector<std::string> symbols;
    std::vector<std::string> overnightSymbols;
    std::vector<std::string> activeUsSymbols;
};

// Path of the batch request: "/q=s_sh600519,sh600519,s_usqqq,usqqq" (a US
// symbol asks for its short record and then its full one; so do the first two
// mainland and the first two Hong Kong symbols, whose full records carry the
// trade time that tells whether their market traded today).
std::string tencentQuotePath(const std::vector<std::string>& symbols);

// Reads a Tencent batch body (raw bytes, ISO-8859-1). Malformed records are
// skipped; a later record wins over an earlier one with the same key.
QuoteMap parseTencentQuotes(std::string_view body);

// Only the Tencent request can fail the call; the US steps fall back silently.
Result<QuoteMap> fetchQuotes(const net::HttpClient& client, const CredentialReader& credentials,
                             const QuoteRequest& request);

nlohmann::ordered_json quoteMapJson(const QuoteMap& quotes);

inline constexpr const char* kQuoteStatusPrefix = "行情服务返回 HTTP ";

}  // namespace drovix::market
