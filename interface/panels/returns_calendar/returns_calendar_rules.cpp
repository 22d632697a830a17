/*
 * Turns the daily returns record into the texts, colours and tone strengths the calendar draws,
 * without keeping state of its own. The month and year summaries differ only in their span and
 * title and share one builder, and the year view reuses the month grid for its small months. Dates
 * travel as zero-padded "2026-12-01" keys whose text order is their date order. The map lookups,
 * the spans and the check for days after today all rely on that.
 */
#include "panels/returns_calendar/returns_calendar_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "state/number_format.h"
#include "viewkit/panel_text.h"

namespace drovix::panels {
namespace {

// A 3 % day fills its cell with the full tone; smaller days fade towards it.
constexpr double kFullStrengthPercent = 3.0;
// The floor keeps a day with a tiny move visible; only a return of exactly 0 gets no tone.
constexpr double kFaintestStrength = 0.18;

// The zero padding matters: "2026-3-7" would sort after "2026-12-01" and would miss its entry in
// the record.
std::string dateKey(int year, int month, int day) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    return text;
}

// "+1,234" / "-56": whole yuan, as space in a small cell allows.
std::string compactProfit(double profit, const core::FigureLook& look) {
    // Rounding comes before the choice of sign, so -0.4 becomes zero and shows as "+0", not "-0".
    const double rounded = std::round(profit);
    const bool rise = rounded >= 0;
    const std::string sign = look.quiet() ? (rise ? "▲" : "▼") : (rise ? "+" : "-");
    // The sign is already inside the text given to money(), so hiding amounts hides the direction
    // too.
    return look.money(sign + core::formatDecimal(std::fabs(rounded), 0, 0, true));
}

// "+3,600.00": a raw sum carries no currency sign, since it has none.
std::string rawAmount(double amount, const core::FigureLook& look) {
    const bool rise = std::round(amount * 100) >= 0;  // what rounds to 0.00 is no fall
    const std::string sign = look.quiet() ? (rise ? "▲" : "▼") : (rise ? "+" : "-");
    return look.money(sign + core::formatDecimal(std::fabs(amount), 2, 2, true));
}

// Cuts "2026-12-03" to "12-03"; a text of another length is shown whole.
std::string dayOfMonthText(const std::string& date) { return date.size() == 10 ? date.substr(5) : date; }

SummaryTexts summaryOf(const core::ReturnsDays& days, const std::string& first, const std::string& last,
                       std::string title, const core::FigureLook& look) {
    const auto summary = core::summarizePeriod(days, first, last);
    SummaryTexts texts;
    texts.title = std::move(title);
    texts.empty = summary.recordedDays == 0;
    // Leaves early because best and worst are dereferenced below and a span without records has
    // neither to show.
    if (texts.empty) {
        texts.compound = "--";
        texts.profit = "--";
        texts.compoundColor = texts.profitColor = "";
        texts.upDown = "本期暂无记录";
        texts.best = "最佳 --";
        texts.worst = "最差 --";
        return texts;
    }
    texts.compound = look.signedPercent(summary.compoundPercent);
    texts.compoundColor = look.color(summary.compoundPercent);
    // Raw days are counted among the recorded ones, so 1 raw day of 4 leaves a yuan profit to
    // show, while 2 of 2 leaves none.
    const bool anyInCny = summary.rawDays < summary.recordedDays;
    texts.profit = anyInCny ? look.signedMoney(summary.profit) : "--";
    texts.profitColor = anyInCny ? look.color(summary.profit) : "";
    if (summary.rawDays > 0) {
        // "另有" ("also") only makes sense beside a yuan figure; when all days are raw the note
        // starts with the label itself.
        texts.profitNote = std::string(anyInCny ? "另有" : "") + kRawSumsText + " " +
                           std::to_string(summary.rawDays) + " 天 " + rawAmount(summary.rawProfit, look);
    }
    texts.upDown = "上涨 " + std::to_string(summary.daysUp) + " 天 · 下跌 " + std::to_string(summary.daysDown) + " 天";
    texts.best = "最佳 " + dayOfMonthText(summary.best->date) + " " + look.signedPercent(summary.best->returnPercent);
    texts.worst = "最差 " + dayOfMonthText(summary.worst->date) + " " + look.signedPercent(summary.worst->returnPercent);
    return texts;
}

}  // namespace

// Counts months from year 0 with January as 0, so that year ends need no special case. December
// 2026 plus 1 is 2026 * 12 + 11 + 1 = 24324, which gives 2027 and remainder 0, January. The index
// must not go negative, since integer division rounds towards zero.
YearMonth YearMonth::shifted(int months) const {
    const int index = year * 12 + (month - 1) + months;
    return {index / 12, index % 12 + 1};
}

std::string YearMonth::firstDate() const { return dateKey(year, month, 1); }
std::string YearMonth::lastDate() const { return dateKey(year, month, core::daysInMonth(year, month)); }

YearMonth monthOf(std::string_view key) {
    // Must come first: std::stoi throws on text without a number and substr throws past the end.
    if (core::weekdayOfDateKey(key) < 0) return {};
    return {std::stoi(std::string(key.substr(0, 4))), std::stoi(std::string(key.substr(5, 2)))};
}

std::vector<ReturnsCell> monthCells(const core::ReturnsDays& days, YearMonth month, std::string_view today,
                                     const core::FigureLook& look) {
    std::vector<ReturnsCell> cells;
    // The weekday, with Monday as 0, is also the number of blanks before the 1st: December 2026
    // starts on a Tuesday, so one blank.
    const int lead = core::weekdayOfDateKey(month.firstDate());
    // A negative weekday marks an invalid date; cast to size_t unclamped it would ask for a huge
    // vector.
    cells.resize(static_cast<std::size_t>(std::max(lead, 0)));
    const int count = core::daysInMonth(month.year, month.month);
    for (int d = 1; d <= count; ++d) {
        ReturnsCell cell;
        cell.date = dateKey(month.year, month.month, d);
        cell.day = d;
        const auto it = days.find(cell.date);
        const bool tradingDay = core::marketHours("cn", cell.date).has_value();
        // A record wins over every other state, so a day recorded on a mainland holiday is shown
        // in full and not dimmed.
        if (it != days.end()) {
            const double r = it->second.returnPercent;
            cell.recorded = true;
            cell.returnText = look.signedPercent(r);
            cell.profitText = it->second.inCny ? compactProfit(it->second.profit, look) : kRawSumsText;
            cell.color = look.color(r);
            // Runs linearly from the floor to 1: a 1.5 % day gets 0.18 + 0.82 * 0.5 = 0.59, and a
            // 4 % loss is capped at 1.
            cell.strength = r == 0 ? 0
                                   : kFaintestStrength + (1 - kFaintestStrength) *
                                                             std::min(1.0, std::fabs(r) / kFullStrengthPercent);
        } else if (std::string_view(cell.date) > today) {
            // Today itself is not in the future; without a record it reads as missing or closed
            // like a past day.
            cell.future = true;
            cell.dimmed = !tradingDay;
        } else if (tradingDay) {
            cell.returnText = kNoRecordText;
        } else {
            cell.dimmed = true;
            cell.returnText = kClosedDayText;
        }
        cells.push_back(std::move(cell));
    }
    while (cells.size() % 7 != 0) cells.emplace_back();
    // The trailing blanks fill the last week: 1 blank and 31 days make 32 cells for December 2026,
    // padded to 35.
    return cells;
}

SummaryTexts monthSummary(const core::ReturnsDays& days, YearMonth month, const core::FigureLook& look) {
    return summaryOf(days, month.firstDate(), month.lastDate(),
                     std::to_string(month.year) + "年" + std::to_string(month.month) + "月", look);
}

SummaryTexts yearSummary(const core::ReturnsDays& days, int year, const core::FigureLook& look) {
    return summaryOf(days, dateKey(year, 1, 1), dateKey(year, 12, 31), std::to_string(year) + "年", look);
}

// Returns twelve entries even when months are empty or still to come, so index m - 1 is month m.
std::vector<MiniMonth> yearMonths(const core::ReturnsDays& days, int year, std::string_view today,
                                  const core::FigureLook& look) {
    std::vector<MiniMonth> months;
    for (int m = 1; m <= 12; ++m) {
        const YearMonth ym{year, m};
        const auto summary = core::summarizePeriod(days, ym.firstDate(), ym.lastDate());
        MiniMonth mini;
        mini.month = m;
        mini.title = std::to_string(m) + "月";
        mini.compound = summary.recordedDays ? look.signedPercent(summary.compoundPercent) : "--";
        mini.color = summary.recordedDays ? look.color(summary.compoundPercent) : "";
        mini.cells = monthCells(days, ym, today, look);
        months.push_back(std::move(mini));
    }
    return months;
}

std::vector<double> spanCurve(const core::ReturnsDays& days, std::string_view first, std::string_view last) {
    auto curve = core::cumulativeCurve(days, first, last);
    // The added 0 gives the line a starting point, so three recorded days make four points; an
    // empty span stays empty instead of becoming a lone 0.
    if (!curve.empty()) curve.insert(curve.begin(), 0.0);
    return curve;
}

std::string benchmarkRowText(const core::SpanBenchmark& span, const core::FigureLook& look) {
    if (span.days == 0) return {};
    std::string row = core::kBenchmarkName;
    // Both figures must be present; with just one of them the row says there is no index record.
    if (span.benchmarkCompound && span.excessPercent)
        row += " " + look.signedPercent(*span.benchmarkCompound) + " · 超额 " + look.signedPercent(*span.excessPercent);
    else
        row += " 暂无记录";
    // The percent sign is added before percent() sees the text, so a look that hides percentages
    // masks the whole figure.
    row += " · 最大回撤 " + look.percent(core::formatDecimal(span.maxDrawdownPercent, 2, 2, false) + "%");
    row += " · 最长连亏 " + std::to_string(span.longestLosingRun) + " 天";
    return row;
}

CurveLabels spanCurveLabels(const core::ReturnsDays& days, std::string_view first, std::string_view last,
                            const core::FigureLook& look) {
    // The two bounds take in both end dates: from is the first record not before the span, to the
    // first one after it.
    const auto from = days.lower_bound(std::string(first));
    const auto to = days.upper_bound(std::string(last));
    // Without this return, std::prev(to) and curve.back() below would read entries that do not
    // exist.
    if (from == to) return {};
    const auto monthDay = [](const std::string& date) { return date.size() >= 10 ? date.substr(5, 5) : date; };
    const auto curve = core::cumulativeCurve(days, first, last);
    return {monthDay(from->first), monthDay(std::prev(to)->first), look.signedPercent(curve.back())};
}

}  // namespace drovix::panels
