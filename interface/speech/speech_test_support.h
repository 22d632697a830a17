// States for the speech tests: Jin10 news and a day profit of a chosen size.
#pragma once

#include <string>

#include "state/app_state.h"

namespace drovix::speech::testing {

inline core::NewsItem newsItem(std::string id, std::string publishedAt, bool important = true,
                               std::string title = "标题", std::string source = "金十数据") {
    core::NewsItem item;
    item.id = std::move(id);
    item.publishedAt = std::move(publishedAt);
    item.isImportant = important;
    item.title = title.empty() ? "标题" : std::move(title);
    item.source = std::move(source);
    return item;
}

// One holding whose day profit estimate is `estimate`: +100 % halves the
// value before the move, -50 % doubles it.
inline core::AppState withDayProfit(core::AppState state, double estimate) {
    core::Position position;
    position.id = "p1";
    position.name = "贵州茅台";
    position.symbol = "SH600519";
    position.value = estimate >= 0 ? 2 * estimate : -estimate;
    position.manualChangePercent = estimate >= 0 ? 100 : -50;
    state.positions = {position};
    state.markets.clear();
    return state;
}

}  // namespace drovix::speech::testing
