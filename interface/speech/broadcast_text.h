// What the pet says aloud, as pure functions of the state: which news may be
// broadcast, money in spoken words, and the broadcast sentences.
#pragma once

#include <string>
#include <vector>

#include "state/app_state.h"

namespace drovix::speech {

inline constexpr char kBroadcastIdlePrompt[] = "新闻播报已开启，有新资讯后会立即播报。";
inline constexpr std::size_t kTitleSpokenChars = 90;

// Of the absolute value: "1.23亿元" from 100,000,000, "1.23万元" from 10,000,
// else whole yuan "5000元".
std::string moneyWords(double amount);

// Jin10 items not hidden (all of them with scope "allJin10", else the
// important ones), oldest first.
std::vector<core::NewsItem> broadcastableNews(const core::AppState& state);

// The figures the returns sentences compare.
struct BroadcastFigures {
    double currentReturn = 0;  // the displayed return, in percent
    double profitHigh = 0;     // highest day-profit estimate since the baseline
    double returnHigh = 0;     // highest displayed return since the baseline
};

// The day-profit estimate the returns sentence speaks.
double dayProfitEstimate(const core::AppState& state);

// One sentence per item, then with `withReturns` the profit and drawdown
// sentences; joined by "。" with a final "。". No items and no returns: the
// idle prompt.
std::string broadcastText(const core::AppState& state, const BroadcastFigures& figures,
                          const std::vector<core::NewsItem>& items, bool withReturns);

// The settings window's sample: the newest broadcastable item with the
// current figures as their own highs.
std::string previewText(const core::AppState& state, double displayedReturn);

}  // namespace drovix::speech
