/*
 * Reads the index's move from the live quotes, words the gap between two returns, and compounds a
 * span of days into return, drawdown and losing run. Returns are percent numbers, so each is
 * divided by 100 before it multiplies a growth factor that starts at 1.
 */
#include "state/benchmark.h"

#include <algorithm>
#include <cmath>

#include "state/returns_history.h"
#include "state/text_util.h"

namespace drovix::core {

std::optional<double> benchmarkDayChange(const AppState& state) {
    for (const auto& index : state.indices) {
        if (text::asciiUpper(text::trim(index.symbol)) != kBenchmarkSymbol) continue;
        if (!(index.price > 0) || !std::isfinite(index.changePercent)) return std::nullopt;
        return index.changePercent;
    }
    return std::nullopt;
}

std::string versusBenchmarkText(double portfolioPercent, double benchmarkPercent, const FigureLook& look) {
    const double excess = portfolioPercent - benchmarkPercent;
    const std::string name = kBenchmarkName;
    // Below half of the last printed decimal the gap would read 0.00%, so 1.204 against 1.200
    // counts as level.
    if (std::fabs(excess) < 0.005) return "与" + name + "持平";
    const std::string verb = excess > 0 ? "跑赢" : "跑输";
    if (look.hidePercent) return verb + name;
    return verb + name + " " + formatDecimal(std::fabs(excess), 2, 2, false) + "%";
}

SpanBenchmark spanBenchmark(const ReturnsDays& days, std::string_view first, std::string_view last,
                            const std::optional<LiveDay>& live) {
    struct Figures {
        double returnPercent;
        std::optional<double> benchmarkPercent;
    };
    std::map<std::string, Figures> span;
    // Keys are compared as text, which follows the calendar only while dates are zero-padded
    // YYYY-MM-DD.
    for (auto it = days.lower_bound(std::string(first)); it != days.end() && std::string_view(it->first) <= last;
         ++it)
        span[it->first] = {it->second.returnPercent, it->second.benchmarkPercent};
    // Replaces the whole record of that date: a live day without an index move also drops the
    // recorded one.
    if (live && std::string_view(live->date) >= first && std::string_view(live->date) <= last)
        span[live->date] = {live->returnPercent, live->benchmarkPercent};

    SpanBenchmark out;
    double growth = 1;
    double peak = 1;
    double compared = 1;
    double benchmark = 1;
    int run = 0;
    for (const auto& [date, day] : span) {
        ++out.days;
        growth *= 1 + day.returnPercent / 100;
        // With the peak starting at 1, a loss on the first day already counts as a fall. Returns
        // of +10 and -10 give growth 1.1, then 0.99: drawdown -10%, compound -1%.
        peak = std::max(peak, growth);
        out.maxDrawdownPercent = std::min(out.maxDrawdownPercent, (growth / peak - 1) * 100);
        run = day.returnPercent < 0 ? run + 1 : 0;
        out.longestLosingRun = std::max(out.longestLosingRun, run);
        // The portfolio is compounded a second time over just these days, so both sides of the
        // excess cover the same dates.
        if (day.benchmarkPercent) {
            ++out.comparedDays;
            compared *= 1 + day.returnPercent / 100;
            benchmark *= 1 + *day.benchmarkPercent / 100;
        }
    }
    out.compoundPercent = (growth - 1) * 100;
    if (out.comparedDays > 0) {
        out.portfolioCompared = (compared - 1) * 100;
        out.benchmarkCompound = (benchmark - 1) * 100;
        out.excessPercent = *out.portfolioCompared - *out.benchmarkCompound;
    }
    return out;
}

}  // namespace drovix::core
