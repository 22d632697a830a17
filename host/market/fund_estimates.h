// fetch_fund_estimates: open-end funds held outside the exchanges (symbols
// OF + six-digit fund code). One batch to the platform's valuation service
// gives the estimate of the funds it still estimates (index and ETF-linked
// ones) and every fund's last published value; for the funds it leaves
// empty the program makes its own estimate from the fund's disclosed top
// holdings, priced through the quote service, and says so; the net-value
// history gives the published value and its day change. One fund's bad or
// missing answer never costs the others theirs.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/market/fund_calibration.h"
#include "host/market/fund_estimate_store.h"
#include "host/market/http.h"
#include "host/commands/result.h"

namespace drovix::market {

// "OF161725" in any case gives "161725"; anything else gives nothing.
std::optional<std::string> fundCodeOf(std::string_view symbol);

struct FundNetValue {
    double value = 0;                     // per unit
    std::string date;                     // "2026-12-14": the trading day it belongs to
    std::optional<double> changePercent;  // that day's change; the valuation batch does not say it
};

// The latest published net value in a net-value history page
// ({"Data":{"LSJZList":[{"FSRQ","DWJZ","JZZZL",…},…]},"ErrCode":0,…}):
// the newest record with a usable value; nothing when there is none.
std::optional<FundNetValue> parseFundNetValues(std::string_view body);

inline constexpr const char* kEstimateSourcePlatform = "platform";
inline constexpr const char* kEstimateSourceHoldings = "holdings";
inline constexpr const char* kFigureSourcePublished = "published";

struct FundEstimate {
    double value = 0;
    double changePercent = 0;  // against the last published value, 1.25 = +1.25 %
    double changeAmount = 0;
    std::string time;          // "2026-12-15 14:35"
    std::string source;        // kEstimateSourcePlatform or kEstimateSourceHoldings
    // Holdings estimates only: the period of the holdings, how much of the
    // net value they cover, and the calibration they were shown with.
    std::string reportDate;
    double coverage = 0;
    std::optional<double> stockShare;  // disclosed; nothing when the assumed share stood in
    Calibration calibration;
};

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
    std::optional<FundNetValue> netValue;  // the newest published value known from either service
};
using FundQuoteMap = std::vector<std::pair<std::string, FundQuote>>;  // symbol in upper case, request order

// The mainland's regular open and close (09:30, 15:00) for a caller that
// brings no calendar (drovix-invoke without the arguments); the pet sends
// what its calendar says.
inline constexpr int kFallbackFundOpenMinutes = 9 * 60 + 30;
inline constexpr int kFallbackFundCloseMinutes = 15 * 60;

struct FundEstimateRequest {
    std::vector<std::string> symbols;          // asked for their estimate
    std::vector<std::string> netValueSymbols;  // asked for their published value (the caller's schedule)
    // The mainland trading day the figures belong to ("2026-12-15") as the
    // caller's market calendar says; empty: today in Shanghai on a weekday
    // from the open, else the weekday before (holidays unknown).
    std::string tradingDay;
    std::chrono::system_clock::time_point now = std::chrono::system_clock::now();
    // When that day's regular trading ends, in minutes of the Shanghai clock,
    // as the same calendar says: our own estimates carry the minute they were
    // made until then and this close afterwards.
    int tradingDayClose = kFallbackFundCloseMinutes;
};

// Entries that are not OF symbols are ignored. Fails only when not one
// request got an answer; a symbol nothing usable came back for is absent.
// `store` keeps the holdings and the calibration (may be null: no own estimates).
Result<FundQuoteMap> fetchFundEstimates(const net::HttpClient& client, const FundEstimateRequest& request,
                                        FundEstimateStore* store);

// {"OF161725": {"name",
//   "estimate": {"value","changePercent","changeAmount","time","source",
//                holdings only: "reportDate","coverage","stockShare" (number | null),"scale",
//                "errorPercent" (number | null),"errorDays","largeError"} | null,
//   "netValue": {"value","date","changePercent" (number | null)} | null,
//   "figure": {"value","changePercent" (number | null),"source","date" | "time", holdings: "reportDate"} | null}}
// `figure` is what the fund shows for `tradingDay`: the published value once
// it is out for that day, else the estimate of that day, else the last
// published value.
nlohmann::ordered_json fundQuotesJson(const FundQuoteMap& quotes, const std::string& tradingDay);

std::string defaultFundTradingDay(std::chrono::system_clock::time_point now);


inline constexpr const char* kFundValuationStatusPrefix = "基金估值服务返回 HTTP ";
inline constexpr const char* kFundNetValueStatusPrefix = "基金净值服务返回 HTTP ";
inline constexpr const char* kFundArchiveStatusPrefix = "基金档案服务返回 HTTP ";
// Requests run in parallel, this many at a time, so a slow fund delays the
// batch by one time limit instead of one per fund.
inline constexpr std::size_t kFundRequestsAtOnce = 8;
// The valuation service takes a list of codes; this many per request.
inline constexpr std::size_t kFundValuationBatch = 50;
inline constexpr std::size_t kFundMaxBodyBytes = 512 * 1024;
// The profile script carries the whole value history as well.
inline constexpr std::size_t kFundProfileMaxBodyBytes = 8 * 1024 * 1024;
// A holdings fetch that failed is tried again after this long, not every call.
inline constexpr std::chrono::minutes kHoldingsRetryAfter{30};

}  // namespace drovix::market
