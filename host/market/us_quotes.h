// The US refinements of fetch_quotes. Both steps only ever add or replace
// quotes; every failure leaves the map as it was.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "host/market/alpaca.h"
#include "host/market/http.h"
#include "host/market/quotes.h"

namespace drovix::market {

// Overnight-venue prices from Alpaca snapshots, only with stored credentials.
// Answers the symbols it priced, which the active-US step then leaves alone.
std::set<std::string> applyOvernightQuotes(const net::HttpClient& client, const CredentialReader& credentials,
                                           const std::vector<std::string>& overnightSymbols, QuoteMap& quotes);

// For each active US symbol not in `covered`: Sina, else Yahoo, else Nasdaq.
void applyActiveUsQuotes(const net::HttpClient& client, const std::vector<std::string>& activeUsSymbols,
                         const std::set<std::string>& covered, QuoteMap& quotes);

// The three fallback sources, one request each; nothing on any failure.
// `symbol` is trimmed, upper case and starts with "US".
std::optional<Quote> sinaQuote(const net::HttpClient& client, std::string_view symbol);
std::optional<Quote> yahooQuote(const net::HttpClient& client, std::string_view symbol);
std::optional<Quote> nasdaqQuote(const net::HttpClient& client, std::string_view symbol);

inline constexpr const char* kSinaReferer = "https://finance.sina.com.cn/";

}  // namespace drovix::market
