// fetch_fund_estimates: open-end funds held outside the exchanges (symbols
// OF + six-digit fund code). Each fund is asked on its own: the fund-estimate
// service for the intraday estimate (a `jsonpgz({...});` script), and, for the
// funds the caller names, the fund company data service for the published
// net value. One fund's bad or missing answer never costs the others theirs.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/market/http.h"
#include "host/result.h"

namespace drovix::market {

// "OF161725" in any case gives "161725"; anything else gives nothing.
std::optional<std::string> fundCodeOf(std::string_view symbol);

struct FundEstimate {
    double value = 0;          // gsz: estimated net value per unit
    double changePercent = 0;  // gszzl: against the last published value, 1.25 = +1.25 %
    std::string time;          // gztime: "2026-12-15 14:35"
};

struct FundNetValue {
    double value = 0;                     // per unit
    std::string date;                     // "2026-12-14": the trading day it belongs to
    std::optional<double> changePercent;  // that day's change; the estimate service does not say it
};

// What the estimate script says: nothing at all (not the script, or a record
// of another fund), an empty `jsonpgz();` (no estimate for this kind of fund),
// or a record with the estimate and/or the last published value it is based on.
struct FundEstimateAnswer {
    std::string code;
    std::string name;
    std::optional<FundEstimate> estimate;
    std::optional<FundNetValue> base;  // dwjz on jzrq
};
enum class EstimateBody { Refused, Empty, Record };
struct ParsedEstimate {
    EstimateBody kind = EstimateBody::Refused;
    FundEstimateAnswer answer;
};
ParsedEstimate parseFundEstimate(std::string_view body);

// The latest published net value in a net-value history page
// ({"Data":{"LSJZList":[{"FSRQ","DWJZ","JZZZL",…},…]},"ErrCode":0,…}):
// the newest record with a usable value; nothing when there is none.
std::optional<FundNetValue> parseFundNetValues(std::string_view body);

// A fund's published values, newest first, as far back as the page reaches
// (each usable record of LSJZList); nothing when the page is not that shape.
std::optional<std::vector<FundNetValue>> parseFundNetValueHistory(std::string_view body);
// The service gives at most this many values a page.
inline constexpr std::size_t kFundNetValuePageSize = 20;
// Page `page` (from 1) of the history, up to `end` ("2026-06-30") when given.
net::HttpRequest fundNetValuePageRequest(const std::string& code, std::size_t page,
                                         const std::optional<std::string>& end);

struct FundQuote {
    std::string name;
    std::optional<FundEstimate> estimate;
    std::optional<double> estimateChangeAmount;
    std::optional<FundNetValue> netValue;  // the newest published value known from either service
};
using FundQuoteMap = std::vector<std::pair<std::string, FundQuote>>;  // symbol in upper case, request order

// `symbols` are asked for their estimate, `netValueSymbols` (the caller keeps
// them to its own schedule) for their published value; a fund may be in
// either list or both. Entries that are not OF symbols are ignored. Fails only when not one
// request got an answer; a symbol nothing usable came back for is absent.
Result<FundQuoteMap> fetchFundEstimates(const net::HttpClient& client, const std::vector<std::string>& symbols,
                                        const std::vector<std::string>& netValueSymbols);

// {"OF161725": {"name", "estimate": {"value","changePercent","changeAmount","time"} | null,
//               "netValue": {"value","date","changePercent" (number | null)} | null}}
nlohmann::ordered_json fundQuotesJson(const FundQuoteMap& quotes);

inline constexpr const char* kFundEstimateStatusPrefix = "基金估值服务返回 HTTP ";
inline constexpr const char* kFundNetValueStatusPrefix = "基金净值服务返回 HTTP ";
// Funds are asked in parallel, this many requests at a time, so a slow fund
// delays the batch by one time limit instead of one per fund.
inline constexpr std::size_t kFundRequestsAtOnce = 8;
// Either answer is a few hundred bytes; anything near this is not one.
inline constexpr std::size_t kFundMaxBodyBytes = 256 * 1024;

}  // namespace drovix::market
