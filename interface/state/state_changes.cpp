#include "state/state_changes.h"

#include <algorithm>

namespace drovix::core {
namespace {

// The index bar's entries alike but for their figures: the same list, quoted again.
bool sameIndexList(const std::vector<WatchIndex>& a, const std::vector<WatchIndex>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const WatchIndex& x, const WatchIndex& y) {
        return x.id == y.id && x.symbol == y.symbol && x.name == y.name;
    });
}

}  // namespace

StateChanges changesBetween(const AppState& before, const AppState& after) {
    StateChanges changes;
    const auto mark = [&](bool differs, StateRecord record) {
        if (differs) changes |= record;
    };
    mark(before.positions != after.positions, StateRecord::Holdings);
    mark(before.markets != after.markets, StateRecord::Snapshots);
    if (before.indices != after.indices)
        changes |= sameIndexList(before.indices, after.indices) ? StateRecord::IndexFigures : StateRecord::IndexList;
    mark(before.marketUpdatedAt != after.marketUpdatedAt, StateRecord::MarketTime);
    mark(before.trades != after.trades, StateRecord::Trades);
    mark(before.priceAlerts != after.priceAlerts, StateRecord::PriceAlerts);
    mark(before.news != after.news, StateRecord::News);
    mark(before.hiddenNewsIDs != after.hiddenNewsIDs || before.notifiedNewsIDs != after.notifiedNewsIDs ||
             before.newsBaselineEstablished != after.newsBaselineEstablished,
         StateRecord::NewsMarks);
    mark(before.importedPets != after.importedPets || before.selectedPetID != after.selectedPetID ||
             before.petSettings != after.petSettings,
         StateRecord::Pets);
    mark(before.preferences != after.preferences, StateRecord::Preferences);
    mark(before.version != after.version || before.extra != after.extra, StateRecord::Other);
    if (changes.onlyMarketData() || changes.empty()) {
        // A record added to the state but not to the list above must never
        // pass for market data (written late) or for no change (not written).
        AppState rest = after;
        rest.markets = before.markets;
        rest.indices = before.indices;
        rest.marketUpdatedAt = before.marketUpdatedAt;
        mark(rest != before, StateRecord::Other);
    }
    return changes;
}

}  // namespace drovix::core
