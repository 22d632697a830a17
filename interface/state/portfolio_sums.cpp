/*
 * Derives two figures from the AppState: the holdings' value out of portfolioTotals, the news
 * count by filtering out hidden ids.
 */
#include "state/portfolio_sums.h"

#include <algorithm>
#include <set>

namespace drovix::core {

double totalHoldingsValue(const AppState& state, const FxRates& rates) {
    return portfolioTotals(state.positions, state.markets, state.preferences.includeUSInReturn, rates).value;
}

int unhiddenNewsCount(const AppState& state, int cap) {
    const std::set<std::string> hidden(state.hiddenNewsIDs.begin(), state.hiddenNewsIDs.end());
    const auto shown = std::count_if(state.news.begin(), state.news.end(),
                                     [&](const NewsItem& item) { return !hidden.contains(item.id); });
    // The cap applies after the filter: 12 shown items under a cap of 9 give 9.
    return static_cast<int>(std::min<long>(shown, cap));
}

}  // namespace drovix::core
