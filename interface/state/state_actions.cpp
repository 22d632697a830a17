/*
 * Turns one AppState into the next: the edit steps take the state by value, change that copy and
 * return it. Partial edits are laid over a record's JSON form and read back with that record's
 * reader. Snapshots and price alerts are keyed by the id of a holding or watched symbol, so the
 * steps that take holdings away end in dropOrphans, once the positions are final. A newly imported
 * pet is selected through selectPet, and displayedReturn only reads the state to choose the pet's
 * figure.
 */
#include "state/state_actions.h"

#include <unicode/coll.h>
#include <unicode/locid.h>

#include <algorithm>
#include <memory>
#include <set>
#include <unordered_set>

#include "state/account_groups.h"
#include "state/holdings_import.h"
#include "state/pet_catalogue.h"
#include "state/portfolio_returns.h"
#include "state/state_normalize.h"
#include "state/text_util.h"
#include "host/commands/symbol.h"

namespace drovix::core {
namespace {

std::set<std::string> positionIds(const AppState& state) {
    std::set<std::string> ids;
    for (const auto& position : state.positions) ids.insert(position.id);
    return ids;
}

}  // namespace

// Snapshots and alerts must refer to existing holdings or watched symbols,
// the displayed holding to an existing holding.
void dropOrphans(AppState& state) {
    // Both sets come from the lists as they stand now, so a caller must finish changing the
    // positions before it calls this.
    const auto ids = positionIds(state);
    auto tracked = ids;
    for (const auto& watched : state.watchlist) tracked.insert(watched.id);
    std::erase_if(state.markets, [&](const auto& entry) { return !tracked.contains(entry.first); });
    std::erase_if(state.priceAlerts, [&](const auto& entry) { return !tracked.contains(entry.first); });
    auto& prefs = state.preferences;
    // The mode is reset with the id; otherwise "selectedPosition" could stay set with no holding
    // to show.
    if (prefs.returnDisplayPositionID && !ids.contains(*prefs.returnDisplayPositionID)) {
        prefs.returnDisplayPositionID.reset();
        prefs.returnDisplayMode = "totalPortfolio";
    }
}

namespace {

// Lays `fields` over `json` and reads the result back with the record's reader.
template <class Record, class Reader>
Record mergeFields(const Record& record, const Json& fields, Reader read) {
    // Starting from the full record keeps each field that `fields` does not name.
    Json merged = toJson(record);
    if (fields.is_object()) {
        // The merge is shallow: a nested object replaces the old one whole. A null is passed on to
        // the reader, whereas setPreferences removes the key.
        for (const auto& [key, value] : fields.items()) merged[key] = value;
    }
    return read(merged);
}

// Falls back to plain byte order when there is no collator or a comparison fails, so sorting still
// works without ICU's locale data.
bool lessInChineseOrder(const icu::Collator* collator, const std::string& a, const std::string& b) {
    if (!collator) return a < b;
    UErrorCode status = U_ZERO_ERROR;
    const auto result = collator->compareUTF8(a, b, status);
    if (U_FAILURE(status)) return a < b;
    return result == UCOL_LESS;
}

// Joins the lists, keeps the first occurrence of each id, then cuts from the front so that the
// latest ids survive. With list {a, b}, added {a, c} and keep 2, the unique ids are a, b, c and
// the result is b, c.
std::vector<std::string> appendUnique(std::vector<std::string> list, const std::vector<std::string>& added,
                                      std::size_t keep) {
    list.insert(list.end(), added.begin(), added.end());
    std::vector<std::string> unique;
    std::unordered_set<std::string> seen;
    for (auto& id : list) {
        // The set takes its own copy of the id, so the string can still be moved into the result
        // afterwards.
        if (seen.insert(id).second) unique.push_back(std::move(id));
    }
    // The size check keeps `end() - keep` from pointing before the first element.
    if (unique.size() > keep) unique.erase(unique.begin(), unique.end() - static_cast<std::ptrdiff_t>(keep));
    return unique;
}

}  // namespace

// A `partial` that is no object changes no key, yet the preferences are still read back and
// repaired.
AppState setPreferences(AppState state, const Json& partial) {
    Json merged = toJson(state.preferences);
    if (partial.is_object()) {
        for (const auto& [key, value] : partial.items()) {
            // Writing null clears an optional key such as returnDisplayPositionID.
            if (value.is_null()) {
                merged.erase(key);
            } else {
                merged[key] = value;
            }
        }
    }
    state.preferences = preferencesFromJson(merged);
    // The repair gets the ids of the current holdings, since a preference can point at one of
    // them.
    repairPreferences(state.preferences, positionIds(state));
    return state;
}

// The JSON form of the preferences decides which names count as switches: the key must be present
// and hold a boolean. The flip goes through setPreferences, so it gets the same repair as any
// other edit.
AppState togglePreference(AppState state, const std::string& key) {
    const Json current = toJson(state.preferences);
    const auto it = current.find(key);
    if (it == current.end() || !it->is_boolean()) return state;
    return setPreferences(std::move(state), Json{{key, !it->get<bool>()}});
}

// Fills in the default profile only when the pet has no entry, so selecting a pet again keeps its
// edited settings. The id is not checked against a list of pets.
AppState selectPet(AppState state, const std::string& petId) {
    state.selectedPetID = petId;
    if (!state.petSettings.contains(petId)) state.petSettings[petId] = defaultProfile(petId);
    return state;
}

AppState updatePetSettings(AppState state, const std::string& petId, const Json& partial) {
    auto it = state.petSettings.find(petId);
    // A pet without stored settings starts from its default profile. The copy stays valid when
    // `petSettings[petId]` below inserts a new entry.
    const PetSettings base = it != state.petSettings.end() ? it->second : defaultProfile(petId);
    const PetSettings defaults = defaultProfile(petId);
    state.petSettings[petId] =
        mergeFields(base, partial, [&](const Json& json) { return petSettingsFromJson(json, defaults); });
    return state;
}

AppState addPosition(AppState state, Position position) {
    // Case is ignored for the comparison only; the holding is stored with its symbol as given.
    const std::string symbol = text::asciiUpper(position.symbol);
    for (const auto& existing : state.positions) {
        if (text::asciiUpper(existing.symbol) == symbol) return state;
    }
    // Replaces whatever id the caller passed, so a new holding cannot take over another one's
    // snapshot or alert.
    position.id = text::newUuid();
    // A holding belongs to a group from the start; the editor names one, an
    // older caller none.
    if (!state.findGroup(position.groupID) && !state.groups.empty()) position.groupID = state.groups.front().id;
    state.positions.push_back(std::move(position));
    return state;
}

AppState updatePosition(AppState state, const std::string& id, const Json& fields) {
    for (auto& position : state.positions) {
        if (position.id != id) continue;
        Position updated = mergeFields(position, fields, positionFromJson);
        // `fields` may carry an id of its own; letting it through would cut the holding off from
        // the records keyed by the old id.
        updated.id = id;
        // Must run before the assignment below, while `position` still has the old symbol. Going
        // from "SH600519" to "sh600519" counts as no change.
        if (text::asciiUpper(updated.symbol) != text::asciiUpper(position.symbol)) {
            state.markets.erase(id);
            state.priceAlerts.erase(id);
        }
        position = std::move(updated);
        break;
    }
    return state;
}

// An id that is also on the watchlist keeps its snapshot and alert, because dropOrphans counts
// watched symbols too.
AppState removePosition(AppState state, const std::string& id) {
    std::erase_if(state.positions, [&](const Position& p) { return p.id == id; });
    dropOrphans(state);
    return state;
}

// There is one alert per id, so saving again replaces the earlier one. The id is not checked here;
// an alert without a holding or watched symbol lasts until the next dropOrphans.
AppState savePriceAlert(AppState state, PriceAlert alert) {
    const std::string key = alert.positionID;
    state.priceAlerts[key] = std::move(alert);
    return state;
}

AppState removePriceAlert(AppState state, const std::string& positionId) {
    state.priceAlerts.erase(positionId);
    return state;
}

AppState toggleWatchIndex(AppState state, std::string_view symbol, const std::string& name) {
    const std::string upper = text::normalizedSymbol(symbol);
    if (upper.empty()) return state;
    // The number of erased entries tells which way to toggle: none erased means the index was not
    // listed and is added, with zero figures to start from.
    const auto removed = std::erase_if(state.indices, [&](const WatchIndex& index) { return index.symbol == upper; });
    if (removed == 0) state.indices.push_back(WatchIndex{text::asciiLower(upper), name, upper, 0, 0, 0});
    return state;
}

// Rebuilds the list in the default order. An index already shown keeps its entry with its last
// figures, a missing one comes from the defaults, and one outside the defaults is dropped.
AppState resetWatchIndices(AppState state) {
    std::vector<WatchIndex> indices;
    for (const auto& wanted : defaultWatchIndices()) {
        auto existing = std::find_if(state.indices.begin(), state.indices.end(),
                                     [&](const WatchIndex& index) { return index.symbol == wanted.symbol; });
        indices.push_back(existing != state.indices.end() ? *existing : wanted);
    }
    state.indices = std::move(indices);
    return state;
}

bool isUsHolding(std::string_view symbol) { return parseSymbol(symbol).market == SymbolMarket::Us; }

AppState importPositions(AppState state, const std::vector<Position>& list,
                         const std::set<std::string>& replacedIds) {
    // Taken before the import, because afterwards this set is the only way to tell added rows from
    // holdings that were already there.
    const std::set<std::string> before = positionIds(state);
    state.positions = importedHoldings(state.positions, list, replacedIds);
    // Added rows come in the group the list names, or the first one.
    for (auto& position : state.positions) {
        // Only added rows are given a group; an earlier holding keeps its group id even when no
        // such group is found.
        if (before.contains(position.id) || state.findGroup(position.groupID) || state.groups.empty()) continue;
        position.groupID = state.groups.front().id;
    }
    dropOrphans(state);
    return state;
}

AppState hideNews(AppState state, const std::vector<std::string>& ids) {
    state.hiddenNewsIDs = appendUnique(std::move(state.hiddenNewsIDs), ids, kHiddenNewsIdsKept);
    return state;
}

// Collects the ids into a list of its own first, since the state is then moved into hideNews.
AppState hideAllNews(AppState state) {
    std::vector<std::string> ids;
    for (const auto& item : state.news) ids.push_back(item.id);
    return hideNews(std::move(state), ids);
}

AppState addImportedPet(AppState state, PetDefinition pet) {
    // `pet` is moved into the list below, but its id is needed again for the selection at the end.
    const std::string id = pet.id;
    // Importing a known id replaces the definition. Its settings stay, as selectPet adds them only
    // when missing.
    std::erase_if(state.importedPets, [&](const PetDefinition& p) { return p.id == id; });
    state.importedPets.push_back(std::move(pet));
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(icu::Locale("zh", "CN"), status));
    if (U_FAILURE(status)) collator.reset();
    // Stable, so pets whose names compare equal keep their order, with the one just added last
    // among them.
    std::stable_sort(state.importedPets.begin(), state.importedPets.end(),
                     [&](const PetDefinition& a, const PetDefinition& b) {
                         return lessInChineseOrder(collator.get(), a.name, b.name);
                     });
    return selectPet(std::move(state), id);
}

AppState replaceImportedPets(AppState state, std::vector<PetDefinition> pets) {
    const std::string selected = state.selectedPetID;
    auto listed = [&](const std::vector<PetDefinition>& list) {
        return std::any_of(list.begin(), list.end(), [&](const PetDefinition& p) { return p.id == selected; });
    };
    // Has to be worked out before the new list overwrites the old one. A selected id that was not
    // in the old list counts as a pet of another kind and stays selected.
    const bool wasImported = listed(state.importedPets);
    // With "cat" selected and imported, a new list holding only "dog" makes this false and the
    // robot takes over; with "capy" selected and never imported it is true.
    const bool keep = selected == kRobotId || !wasImported || listed(pets);
    state.importedPets = std::move(pets);
    if (!keep) state.selectedPetID = kRobotId;
    // New pets get their settings entries, stale ones lose them.
    return normalizeState(state);
}

AppState addTrade(AppState state, Trade trade) {
    trade.id = text::newUuid();
    // Inserted at the front so that, after sorting, the newest entry can lead the trades of its
    // date.
    state.trades.insert(state.trades.begin(), std::move(trade));
    sortTradesNewestFirst(state.trades);
    return state;
}

AppState updateTrade(AppState state, const std::string& id, const Json& fields) {
    for (auto& trade : state.trades) {
        if (trade.id != id) continue;
        Trade updated = mergeFields(trade, fields, tradeFromJson);
        updated.id = id;
        trade = std::move(updated);
        break;
    }
    // The edit may have changed the date, so the order is restored.
    sortTradesNewestFirst(state.trades);
    return state;
}

AppState removeTrade(AppState state, const std::string& id) {
    std::erase_if(state.trades, [&](const Trade& t) { return t.id == id; });
    return state;
}

// The first case that applies wins: override, selected holding, then the group's totals. A
// selected holding that is unset or not found falls through to the portfolio's daily return, not
// to an error.
DisplayedReturn displayedReturn(const AppState& state, const FxRates& rates) {
    const Preferences& prefs = state.preferences;
    if (prefs.debugReturnOverrideEnabled) return {prefs.debugReturnOverrideValue, "演示收益率"};
    if (prefs.returnDisplayMode == "selectedPosition") {
        const Position* position =
            prefs.returnDisplayPositionID ? state.findPosition(*prefs.returnDisplayPositionID) : nullptr;
        if (position) {
            // A holding without a snapshot passes null, leaving dayChange to work from the holding
            // alone.
            auto snapshot = state.markets.find(position->id);
            return {dayChange(*position, snapshot == state.markets.end() ? nullptr : &snapshot->second),
                    position->name};
        }
    }
    const auto totals =
        portfolioTotals(positionsInGroup(state, prefs.petGroupID), state.markets, prefs.includeUSInReturn, rates);
    // Until a holding has a cost and a price there is no holding return; the
    // pet shows 0 rather than switching figures behind the user's back.
    if (prefs.returnDisplayMode == "holdingReturn") return {totals.holdingReturnPercent.value_or(0), "持有收益率"};
    return {totals.dailyReturnPercent, "总收益"};
}

}  // namespace drovix::core
