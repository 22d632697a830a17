// fetch_minute_trend: the day's one-minute prices of one symbol, oldest
// first. Alpaca's overnight bars when they can be had, else Tencent's series.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/market/alpaca.h"
#include "host/market/http.h"
#include "host/commands/result.h"

namespace drovix::market {

struct MinuteTrendRequest {
    std::string symbol;
    std::optional<std::string> overnightStart;  // ISO-8601 UTC, only during the US overnight session
    std::optional<std::string> overnightEnd;
};

// Only the Tencent request can fail the call; Alpaca falls back silently.
Result<std::vector<double>> fetchMinuteTrend(const net::HttpClient& client, const CredentialReader& credentials,
                                             const MinuteTrendRequest& request);

inline constexpr const char* kMinuteStatusPrefix = "分时服务返回 HTTP ";

}  // namespace drovix::market
