// The portfolio measured against the CSI 300: the day's and a span's return
// beside the index's, the excess, and how rough the recorded curve was (the
// deepest fall from a high, the longest run of losing days). The index's
// figures come from the index bar's quotes and, for past days, from the
// returns record that keeps each day's index move.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "state/app_state.h"
#include "state/number_format.h"

namespace drovix::core {

struct ReturnsDay;
using ReturnsDays = std::map<std::string, ReturnsDay>;

inline constexpr char kBenchmarkSymbol[] = "SH000300";
inline constexpr char kBenchmarkName[] = "沪深300";

// The CSI 300's move today from the index bar; none while it is not in the
// bar or not quoted yet (a price of 0).
std::optional<double> benchmarkDayChange(const AppState& state);

// "跑赢沪深300 0.80%", "跑输沪深300 0.30%", "与沪深300持平" (under half a
// hundredth apart); without the figure while percentages are hidden.
std::string versusBenchmarkText(double portfolioPercent, double benchmarkPercent, const FigureLook& look);

// A day's figures that stand in for (or add to) the record: today's, live.
struct LiveDay {
    std::string date;
    double returnPercent = 0;
    std::optional<double> benchmarkPercent;
};

struct SpanBenchmark {
    int days = 0;                          // recorded days in the span (the live one included)
    double compoundPercent = 0;            // over all of them
    // Over the days that know the index's move: both compounds and their difference.
    int comparedDays = 0;
    std::optional<double> portfolioCompared;
    std::optional<double> benchmarkCompound;
    std::optional<double> excessPercent;
    double maxDrawdownPercent = 0;         // ≤ 0: the deepest fall of the compound curve from a high
    int longestLosingRun = 0;              // recorded days in a row with a return below 0
};
// The recorded days from `first` to `last` inclusive, with `live` in place of
// its date's record when it falls in the span.
SpanBenchmark spanBenchmark(const ReturnsDays& days, std::string_view first, std::string_view last,
                            const std::optional<LiveDay>& live = std::nullopt);

}  // namespace drovix::core
