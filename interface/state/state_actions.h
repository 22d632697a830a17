// The update steps of the AppState: pure functions from the latest state to a
// new one. The provider applies them to its current state, so results of slow
// operations merge with whatever changed meanwhile.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "state/app_state.h"
// Partial records arrive in their stored form.
#include "state/app_state_codec.h"
#include "state/portfolio_returns.h"

namespace drovix::core {

inline constexpr std::size_t kHiddenNewsIdsKept = 500;

// Merges the given keys into the preferences, then repairs them as on load.
AppState setPreferences(AppState state, const Json& partial);
// Flips a switch among the preferences ("hideAmounts", "quietMode", …); any
// other name, or a preference that is no switch, leaves the state as it is.
AppState togglePreference(AppState state, const std::string& key);
AppState selectPet(AppState state, const std::string& petId);
AppState updatePetSettings(AppState state, const std::string& petId, const Json& partial);

// No change when a holding with the same symbol (upper case) exists.
AppState addPosition(AppState state, Position position);
// `fields` may be partial; the id stays. A changed symbol drops the holding's
// snapshot and price alert, which belonged to the old security.
AppState updatePosition(AppState state, const std::string& id, const Json& fields);
AppState removePosition(AppState state, const std::string& id);
// Drops snapshots and alerts whose holding or watched symbol is gone, and the
// displayed holding when it is gone.
void dropOrphans(AppState& state);

AppState savePriceAlert(AppState state, PriceAlert alert);
AppState removePriceAlert(AppState state, const std::string& positionId);

AppState toggleWatchIndex(AppState state, std::string_view symbol, const std::string& name);
AppState resetWatchIndices(AppState state);

// `list` replaces the holdings of `replacedIds` (the rules are planImport's);
// snapshots and alerts of the holdings it removes go with them.
AppState importPositions(AppState state, const std::vector<Position>& list,
                         const std::set<std::string>& replacedIds);
// A US stock, ETF or index: "US…" or a bare ticker such as QQQ, BRK.B, BF-B.
bool isUsHolding(std::string_view symbol);

AppState hideNews(AppState state, const std::vector<std::string>& ids);
AppState hideAllNews(AppState state);

AppState addImportedPet(AppState state, PetDefinition pet);
// The host's current list replaces the stored one; a selected imported pet
// that vanished falls back to the robot.
AppState replaceImportedPets(AppState state, std::vector<PetDefinition> pets);

AppState addTrade(AppState state, Trade trade);
AppState updateTrade(AppState state, const std::string& id, const Json& fields);
AppState removeTrade(AppState state, const std::string& id);

struct DisplayedReturn {
    double value = 0;
    std::string label;
};
// The figure the pet shows: the debug override, the selected holding, the
// holding return over the holdings with a cost ("持有收益率"), or the weighted
// portfolio return; sums are over the group the settings choose for the pet
// (all groups by default), in CNY when `rates` cover every currency.
DisplayedReturn displayedReturn(const AppState& state, const FxRates& rates = {});

}  // namespace drovix::core
