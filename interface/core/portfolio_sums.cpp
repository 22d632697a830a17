#include "portfolio_sums.h"

#include <algorithm>
#include <set>

namespace drovix::core {

double totalHoldingsValue(const AppState& state) {
    double total = 0;
    for (const auto& position : state.positions) total += position.value;
    return total;
}

int unhiddenNewsCount(const AppState& state, int cap) {
    const std::set<std::string> hidden(state.hiddenNewsIDs.begin(), state.hiddenNewsIDs.end());
    const auto shown = std::count_if(state.news.begin(), state.news.end(),
                                     [&](const NewsItem& item) { return !hidden.contains(item.id); });
    return static_cast<int>(std::min<long>(shown, cap));
}

}  // namespace drovix::core
