/*
 * Words one finished day from its per-holding contributions. Both text builders pick the holdings
 * to name through topRiser and topFaller, so the sentence and the short line agree on the same
 * pair. The pointers those return lead into the day's own holdings list and hold only while that
 * list is alive and unchanged.
 */
#include "state/attribution_text.h"

#include <cmath>

#include "state/benchmark.h"

namespace drovix::core {

const HoldingContribution* topRiser(const DayAttribution& day) {
    const HoldingContribution* top = nullptr;
    for (const auto& holding : day.holdings) {
        // Strict comparisons: a contribution of 0 never qualifies, and of two equal ones the
        // earlier in the list stays.
        if (holding.returnPoints > 0 && (!top || holding.returnPoints > top->returnPoints)) top = &holding;
    }
    return top;
}

const HoldingContribution* topFaller(const DayAttribution& day) {
    const HoldingContribution* top = nullptr;
    for (const auto& holding : day.holdings) {
        if (holding.returnPoints < 0 && (!top || holding.returnPoints < top->returnPoints)) top = &holding;
    }
    return top;
}

std::string closingSentence(const DayAttribution& day, const std::optional<double>& benchmarkPercent,
                            bool hidePercent) {
    const double ret = day.returnPercent;
    std::string sentence = "今天收益";
    if (hidePercent)
        sentence += ret > 0 ? "上涨" : ret < 0 ? "下跌" : "持平";
    else
        sentence += signedPercent(ret);
    if (const auto* riser = topRiser(day))
        sentence += "，主要来自" + riser->name + (hidePercent ? "" : signedPercent(riser->returnPoints));
    // The figure drops its sign because the verb already says the holding pulled the day down:
    // -0.30 reads 0.30%.
    if (const auto* faller = topFaller(day))
        sentence += "，" + faller->name + "拖累" +
                    (hidePercent ? "" : formatDecimal(std::fabs(faller->returnPoints), 2, 2, false) + "%");
    if (benchmarkPercent) sentence += "，" + versusBenchmarkText(ret, *benchmarkPercent, FigureLook{hidePercent, hidePercent});
    return sentence;
}

std::string topTwoLine(const DayAttribution& day, const FigureLook& look) {
    if (look.hidePercent) return {};
    std::string line;
    for (const auto* holding : {topRiser(day), topFaller(day)}) {
        if (!holding) continue;
        line += (line.empty() ? "" : "  ") + holding->name + look.signedPercent(holding->returnPoints);
    }
    return line;
}

}  // namespace drovix::core
