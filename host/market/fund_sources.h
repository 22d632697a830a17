// Readers of the two fund services that outlived the per-fund estimate
// script: the platform's batch valuation (FundValuationLast) and the fund
// archive's table of disclosed stock holdings (jjcc). Both are pure: bytes in,
// values out; the fetching lives in fund_estimates.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/commands/result.h"

namespace drovix::market {

// One fund of a FundValuationLast answer. The platform still estimates index
// and ETF-linked funds; for every other fund GSZ/GSZZL/GZTIME are null and
// only the last published value (NAV on PDATE) is there.
struct PlatformValuation {
    std::string code;  // "161725"
    std::string name;
    struct Estimate {
        double value = 0;          // GSZ
        double changePercent = 0;  // GSZZL
        std::string time;          // GZTIME cut to the minute, "2026-12-15 14:35"
    };
    std::optional<Estimate> estimate;
    std::optional<double> nav;  // NAV, published on `navDate`
    std::string navDate;        // PDATE, "2026-12-14"
};

// {"success":true,"errorCode":0,"data":[{FCODE,SHORTNAME,GSZ,GSZZL,GZTIME,NAV,PDATE},…]}.
// Anything else (an HTML error page, success false, no data list) is the
// service failing, not a batch without estimates, and fails. Rows that do
// not read are left out.
Result<std::vector<PlatformValuation>> parsePlatformValuations(std::string_view body);

// One stock of a fund's disclosed top holdings, as the program quotes it.
struct DisclosedHolding {
    std::string symbol;  // SH600519, SZ300750, HK00700, USNVDA
    std::string name;
    double weight = 0;   // share of the fund's net value in percent, 9.81 = 9.81 %
};

struct DisclosedHoldings {
    std::string reportDate;  // the period the table is "截止至", "2026-09-30"
    std::vector<DisclosedHolding> stocks;  // in the table's order; stocks of other markets left out
};

// The archive answers a script `var apidata={ content:"<div class='box'>…",
// arryear:[…],curyear:…};` whose content holds one table per reporting
// period of the year. The newest period counts. An empty content (a bond or
// money-market fund holds no stocks) gives no stocks and no date; a body
// that is not such a script fails.
Result<DisclosedHoldings> parseDisclosedHoldings(std::string_view body);

// The fund's asset allocation from its profile script (pingzhongdata), which
// holds `var Data_assetAllocation = {"series":[{"name":"股票占净比","data":[…]},
// …],"categories":["2026-06-30",…]};` among much else: the stock share of net
// value, in percent, of the newest period. Nothing when the script has no
// such allocation (a money-market fund) or is not the script.
struct StockShare {
    double percent = 0;
    std::string date;
};
std::optional<StockShare> parseStockShare(std::string_view body);

// Tencent's fund records, `v_jj161725="161725~name~…~…~~0.8215~1.9015~1.13~2026-12-15~";`
// one per fund of a batch: field 5 the unit value, 7 the day change in
// percent, 8 the value's date (the name is GBK and never read). Keyed by fund
// code; records that do not read are left out.
struct TencentFundRecord {
    double value = 0;
    std::optional<double> changePercent;
    std::string date;
};
std::map<std::string, TencentFundRecord> parseTencentFundRecords(std::string_view body);

// Shared by the fund readers. The services write their figures as decimal
// text ("1.2340") or as JSON numbers; anything else ("--", "", null) is no figure.
std::optional<double> fundFigureAt(const nlohmann::json& object, const char* key);
// A string member, trimmed; empty when missing or of another kind.
std::string fundTextAt(const nlohmann::json& object, const char* key);
// "2026-12-15": four digits, dash, two, dash, two.
bool isDateKey(std::string_view text);

inline constexpr const char* kFundValuationUnreadable = "基金估值服务返回了无法识别的内容";
// A batch without a single one of the funds asked: the service failing, not funds without figures.
inline constexpr const char* kFundValuationEmpty = "基金估值服务没有返回所问的任何基金";
inline constexpr const char* kFundNetValueUnreadable = "基金净值服务返回了无法识别的内容";
inline constexpr const char* kFundArchiveUnreadable = "基金档案服务返回了无法识别的内容";

}  // namespace drovix::market
