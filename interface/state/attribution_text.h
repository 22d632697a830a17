// What the pet says about the day at the close, in one sentence:
// "今天收益+1.20%，主要来自贵州茅台+0.80%，腾讯控股拖累0.30%，跑赢沪深300 0.40%".
// The card, the closing bubble and the spoken line all take it from here.
#pragma once

#include <optional>
#include <string>

#include "state/day_attribution.h"
#include "state/number_format.h"

namespace drovix::core {

// The holding that added most and the one that took most away, if any did.
const HoldingContribution* topRiser(const DayAttribution& day);
const HoldingContribution* topFaller(const DayAttribution& day);

// Figures as plain signs ("+", "-"), whatever the look, since the sentence is
// also spoken; while percentages are hidden it names only the directions
// ("今天收益上涨，主要来自贵州茅台，…").
std::string closingSentence(const DayAttribution& day, const std::optional<double>& benchmarkPercent,
                            bool hidePercent);

// The popover's glance, tight for its narrow card: "贵州茅台+0.80%  腾讯控股-0.30%" in the look's
// signs; empty when nothing moved or percentages are hidden.
std::string topTwoLine(const DayAttribution& day, const FigureLook& look);

}  // namespace drovix::core
