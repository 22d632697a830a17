// fetch_intraday: the day's minutes of one symbol with their volume and
// turnover, for the intraday chart. Tencent's minute service writes each
// minute as "HHMM price volume amount", the last two summed from the open.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/market/http.h"
#include "host/commands/result.h"

namespace drovix::market {

struct IntradayMinute {
    std::string time;   // "0930": the market's own clock
    double price = 0;
    double volume = 0;  // since the open (A-shares count lots of 100, the others shares)
    double amount = 0;  // turnover since the open, in the security's currency
};

struct IntradayDay {
    std::string date;  // "20261214", empty when the answer names none
    std::vector<IntradayMinute> minutes;
};

// The request for a Tencent code ("sh600519", "usQQQ" lower-cased).
net::HttpRequest tencentMinuteRequest(const std::string& code);

// data → CODE → data → {data: [...], date}. Minutes without a readable price
// are skipped; a missing volume or amount reads as 0. Any step missing gives
// no minutes.
IntradayDay parseTencentMinutes(const nlohmann::json& answer, const std::string& code);

// Fails on transport, a status outside 2xx or a body that is not JSON.
Result<IntradayDay> fetchIntraday(const net::HttpClient& client, const std::string& symbol);

// {"date": "20261214", "minutes": [{"time","price","volume","amount"}, …]}
nlohmann::ordered_json intradayJson(const IntradayDay& day);

}  // namespace drovix::market
