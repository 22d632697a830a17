// fetch_kline: day, week or month bars of one symbol, oldest first, from
// Tencent's K-line service (forward-adjusted where it adjusts), or an
// off-exchange fund's published net values as one flat bar a day.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/market/http.h"
#include "host/commands/result.h"

namespace drovix::market {

enum class KlinePeriod { Day, Week, Month };
// "day", "week", "month"; nothing for anything else.
std::optional<KlinePeriod> klinePeriodOf(std::string_view name);

struct KlineBar {
    std::string date;  // "2026-12-14": the bar's last trading day
    double open = 0;
    double high = 0;
    double low = 0;
    double close = 0;
    double volume = 0;  // A-shares in lots of 100, the others in shares; 0 for a fund
    bool operator==(const KlineBar&) const = default;
};

struct KlineRequest {
    std::string symbol;  // "SH600519", "HK00700", "USAAPL", "OF161725"
    KlinePeriod period = KlinePeriod::Day;
    std::size_t count = 320;         // the newest this many bars; 1..kKlineMaxBars
    std::optional<std::string> end;  // "2026-06-30": bars up to that day, for older history
};

// The service's limit per call.
inline constexpr std::size_t kKlineMaxBars = 640;
// A fund's history comes 20 values a page; more than this many pages is not worth a wait.
inline constexpr std::size_t kFundHistoryMaxValues = 200;

// The Tencent code and the service path for a symbol ("sh600519",
// "/appstock/app/fqkline/get"); nothing for a symbol without a market.
struct KlineSource {
    std::string code;
    std::string path;
    bool adjusted = true;  // asks for forward-adjusted rows ("qfq")
};
std::optional<KlineSource> klineSourceOf(std::string_view symbol);

// Rows [date, open, close, high, low, volume, …] under data → CODE →
// "qfq"+period (stocks) or period (indices). A row that is not a date with
// four positive prices and low ≤ open, close ≤ high is skipped; the rest come
// back oldest first, one per date. Nothing when the answer is not this shape.
std::optional<std::vector<KlineBar>> parseTencentKline(const nlohmann::json& answer, const std::string& code,
                                                       KlinePeriod period);

Result<std::vector<KlineBar>> fetchKline(const net::HttpClient& client, const KlineRequest& request);

// [{"date","open","high","low","close","volume"}, …]
nlohmann::ordered_json klineJson(const std::vector<KlineBar>& bars);

inline constexpr const char* kKlineStatusPrefix = "K线服务返回 HTTP ";

}  // namespace drovix::market
