// fetch_fx_rates: USD/CNY and HKD/CNY from Sina's quote lines, through the
// same endpoint and request conventions as its US quotes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "host/market/http.h"
#include "host/commands/result.h"

namespace drovix::market {

struct FxRate {
    double rate = 0;   // CNY per unit
    std::string time;  // "2026-11-18 19:35:01" as the line dates it; empty when it does not
    // Against the previous close (field 3), 0.1 = +0.1 %; nothing when the line lacks it.
    std::optional<double> changePercent;
    // The pair's previous close (field 3, which Sina's own quote page shows as
    // 昨收); nothing on a short line or when the field is no plausible rate.
    std::optional<double> previousClose;
    bool operator==(const FxRate&) const = default;
};

struct FxRateQuotes {
    std::optional<FxRate> usdCny;
    std::optional<FxRate> hkdCny;
};

inline constexpr const char* kFxRatesPath = "/list=fx_susdcny,fx_shkdcny";

// Reads a body of `var hq_str_fx_s…="time,bid,ask,close,…,latest,name,…,date";`
// lines (GBK names, ASCII numbers). The latest price (field 8) counts, the bid
// (field 1) when the latest is missing; a rate outside any plausible range
// for these pairs counts as missing. The previous close is field 3 of a full line.
FxRateQuotes parseSinaFxRates(std::string_view body);

// Fails on a transport error, a non-2xx status or a body with neither rate.
Result<FxRateQuotes> fetchFxRates(const net::HttpClient& client);

// {"USDCNY": {"rate": 7.1, "time": "…", "previousClose": 7.12}, "HKDCNY": {…}};
// a missing rate is absent, and so is a missing previous close.
nlohmann::ordered_json fxRatesJson(const FxRateQuotes& rates);

inline constexpr const char* kFxStatusPrefix = "汇率服务返回 HTTP ";
inline constexpr const char* kFxNoRatesText = "汇率服务未返回可用汇率";

}  // namespace drovix::market
