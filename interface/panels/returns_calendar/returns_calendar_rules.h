// The returns calendar's texts and colours from the daily record: a month
// as a Monday-first grid, a year as twelve small months, the summary above
// either and the cumulative curve below. Plain C++ over the record and the
// user's colour style; "today" comes in as a value.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "state/benchmark.h"
#include "state/number_format.h"
#include "state/returns_history.h"

namespace drovix::panels {

inline constexpr char kNoRecordText[] = "无记录";
inline constexpr char kClosedDayText[] = "休市";
// Stands for the profit of a day recorded in raw sums of several currencies.
inline constexpr char kRawSumsText[] = "未折算";

struct YearMonth {
    int year = 2026;
    int month = 1;  // 1..12
    bool operator==(const YearMonth&) const = default;
    YearMonth shifted(int months) const;
    std::string firstDate() const;  // "2026-12-01"
    std::string lastDate() const;   // "2026-12-31"
};
// The month of a "2026-12-15" key; January 2026 when it is no date.
YearMonth monthOf(std::string_view dateKey);

struct ReturnsCell {
    std::string date;  // empty for the blanks before the 1st and after the last day
    int day = 0;
    bool recorded = false;
    bool dimmed = false;   // a weekend or a mainland holiday without a record
    bool future = false;   // after today: nothing to show yet
    std::string returnText;  // "+1.23%", "无记录", "休市", or empty
    std::string profitText;  // "+1,234" / "-56", "未折算" for raw sums, or empty
    std::string color;       // the tone of a recorded day
    double strength = 0;     // 0..1, how strongly the tone fills the cell
    bool operator==(const ReturnsCell&) const = default;
};
// Whole weeks, Monday to Sunday, covering the month.
std::vector<ReturnsCell> monthCells(const core::ReturnsDays& days, YearMonth month, std::string_view today,
                                     const core::FigureLook& look);

struct SummaryTexts {
    std::string title;          // "2026年12月" or "2026年"
    std::string compound;       // "+3.21%"
    std::string compoundColor;
    std::string profit;         // "+¥1,234.50" over the days in yuan, "--" when none is
    std::string profitColor;
    // The days in raw sums, apart from the yuan: "另有未折算 2 天 +3,600.00"; empty when none.
    std::string profitNote;
    std::string upDown;         // "上涨 12 天 · 下跌 8 天"
    std::string best;           // "最佳 12-03 +2.10%", "最佳 --"
    std::string worst;
    bool empty = true;          // no recorded day in the span
};
SummaryTexts monthSummary(const core::ReturnsDays& days, YearMonth month, const core::FigureLook& look);
SummaryTexts yearSummary(const core::ReturnsDays& days, int year, const core::FigureLook& look);

struct MiniMonth {
    int month = 1;
    std::string title;     // "12月"
    std::string compound;  // "+3.21%" or "--"
    std::string color;
    std::vector<ReturnsCell> cells;
};
std::vector<MiniMonth> yearMonths(const core::ReturnsDays& days, int year, std::string_view today,
                                  const core::FigureLook& look);

// The span against the CSI 300 and how rough it was:
// "沪深300 +1.10% · 超额 +2.10% · 最大回撤 -3.40% · 最长连亏 3 天"; the index
// part reads "沪深300 暂无记录" when no recorded day kept its move. Empty
// without a recorded day.
std::string benchmarkRowText(const core::SpanBenchmark& span, const core::FigureLook& look);

// The compound curve of the span, starting at 0 before its first day.
std::vector<double> spanCurve(const core::ReturnsDays& days, std::string_view first, std::string_view last);

// What the curve's axis says: its first and last recorded day ("12-01";
// the points are evenly spaced by recorded day, so these are its ends) and
// where it ends, "+2.01%" (empty when no day is recorded).
struct CurveLabels {
    std::string start;
    std::string end;
    std::string endValue;
};
CurveLabels spanCurveLabels(const core::ReturnsDays& days, std::string_view first, std::string_view last,
                            const core::FigureLook& look);

}  // namespace drovix::panels
