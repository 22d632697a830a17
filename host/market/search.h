// search_stocks: Tencent's smartbox search, cut to at most eight securities
// of the four markets the system knows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/market/http.h"
#include "host/commands/result.h"

namespace drovix::market {

struct SearchResult {
    std::string market;          // "sh", "sz", "hk" or "us"
    std::string code;            // as the service gives it ("aapl.oq")
    std::string name;
    std::string category;
    std::string symbol;          // "USAAPL", "SH600519"
    std::string marketName;      // 沪市 / 深市 / 港股 / 美股
    std::string instrumentName;  // ETF / LOF / 基金 / 股票
    bool operator==(const SearchResult&) const = default;
};

inline constexpr std::size_t kMaxSearchResults = 8;

// Reads a smartbox body (raw bytes); fails only when it has no double quote.
Result<std::vector<SearchResult>> parseSearchAnswer(std::string_view body);

Result<std::vector<SearchResult>> searchStocks(const net::HttpClient& client, std::string_view query);

nlohmann::ordered_json searchResultsJson(const std::vector<SearchResult>& results);

inline constexpr const char* kSearchStatusPrefix = "证券搜索返回 HTTP ";
inline constexpr const char* kSearchFormatError = "证券搜索结果格式无效";

}  // namespace drovix::market
