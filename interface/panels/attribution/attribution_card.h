// The "今日归因" card's texts and colours: the day's return and profit beside
// the CSI 300's, the month so far, the holdings that added and took away most
// with their part of the return, one bar per market, the exchange rates'
// share, and which markets rest today. Plain C++ over the breakdown.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "state/benchmark.h"
#include "state/day_attribution.h"
#include "state/number_format.h"
#include "state/returns_history.h"

namespace drovix::panels {

inline constexpr char kAttributionTitle[] = "今日归因";
inline constexpr int kMoversShown = 3;

struct MoverRow {
    std::string name;
    std::string points;    // "+0.80%": its part of the day's return
    std::string profit;    // "+¥1,234.56", "****" while amounts are hidden
    std::string note;      // "今日休市", "含汇率 -¥12.00", or empty
    std::string color;
    double fraction = 0;   // its bar, against the largest mover's
    bool operator==(const MoverRow&) const = default;
};

struct MarketBar {
    std::string name;      // "A股"
    std::string points;
    std::string profit;
    std::string color;
    double fraction = 0;   // against the largest market's
    bool operator==(const MarketBar&) const = default;
};

struct AttributionCard {
    std::string returnText;     // "+1.21%"
    std::string returnColor;
    std::string profitText;     // "+¥262.00"
    std::string benchmarkLine;  // "沪深300 +0.40% · 跑赢沪深300 0.81%", or "沪深300 暂无行情"
    std::string monthLine;      // "本月 +3.20% · 沪深300 +1.10% · 跑赢沪深300 2.10%", or empty
    std::vector<MoverRow> risers;
    std::vector<MoverRow> fallers;
    std::vector<MarketBar> markets;
    std::string rateLine;       // the rates' part, or why it is unknown; empty without foreign holdings
    std::string restingLine;    // "港股今日休市，涨跌不计入"
    std::string emptyText;      // "暂无持仓" without holdings that count
};

// `month` is the month so far with today in it (spanBenchmark with today live).
AttributionCard attributionCard(const core::DayAttribution& day, const std::optional<double>& benchmarkPercent,
                                const std::optional<core::SpanBenchmark>& month, const core::FxRates& rates,
                                const core::FigureLook& look);

// The card of `state` at `now`: the breakdown, the index, the month so far
// (its record with today's live figures while a market of the holdings trades).
AttributionCard attributionCardOf(const core::AppState& state, const core::FxRates& rates,
                                  const core::ReturnsDays& history, core::EpochMs now);

}  // namespace drovix::panels
