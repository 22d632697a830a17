// The minute detail dialog's figures: every trend sample with its change from
// the one before, and the summary over the whole trend, from the snapshot as it
// was when the dialog opened.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "state/app_state.h"
#include "state/number_format.h"

namespace drovix::panels {

// "--" for a value that is not a finite number; two decimals from 10 (by
// absolute value), three from 1, four below.
std::string minuteNumber(double value);

struct MinuteSample {
    int number = 0;  // from 1
    double value = 0;
    double change = 0;
    double changePercent = 0;
};

struct MinuteSeries {
    std::vector<MinuteSample> samples;
    double first = 0;
    double last = 0;
    double totalChange = 0;
    double totalPercent = 0;
};

MinuteSeries minuteSeries(const std::vector<double>& trend);

struct MinuteDetailRow {
    std::string number;
    std::string price;
    std::string change;
    std::string changePercent;
    std::string color;  // empty: uncoloured
};

struct MinuteDetailView {
    std::string title = "分时明细";
    std::string subtitle;  // "{name} · {symbol}"
    std::string updatedAt;
    std::string latestPrice;
    std::string sampleCount;
    std::string totalChange;
    std::string totalColor;  // empty while there are no samples
    std::vector<MinuteDetailRow> rows;
    std::string emptyText;  // shown instead of the table when there are no samples
};

inline constexpr char kMinuteDetailEmptyText[] = "当前标的暂无可用分时数据，请等待下一次刷新。";

MinuteDetailView minuteDetailView(const core::Position& position, const core::MarketSnapshot& snapshot,
                                  const core::FigureLook& look);

}  // namespace drovix::panels
