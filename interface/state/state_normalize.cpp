/*
 * Turns stored or typed state into an AppState that keeps a fixed set of rules, and supplies the
 * sample state used to fill gaps. The JSON entry point checks the version, reads each list with
 * its own reader and takes sample values for some absent parts; the typed one copies its input.
 * Both then run completeState, which works in a fixed order: groups and ids first, since the later
 * steps look holdings, groups and pets up by them. What refers to something gone is dropped or
 * pointed at a default, while holdings themselves are kept.
 */
#include "state/state_normalize.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "state/app_state_codec.h"
#include "state/pet_catalogue.h"
#include "host/commands/ascii_case.h"
#include "host/commands/shortcut_text.h"

namespace drovix::core {
namespace {

// Upper limit for the list of notified news ids. The cut is made at the front, so the ids added
// last survive.
constexpr std::size_t kNotifiedIdsKept = 600;

// The braces fill Position's leading members by declaration order, so reordering those members
// would silently change what value and change mean here.
Position samplePosition(const char* id, const char* name, const char* symbol, double value, double change) {
    Position position{id, name, symbol, value, change};
    position.groupID = kDefaultGroupId;
    return position;
}

// The snapshot is marked closed and not live, with a fixed time at the epoch rather than the
// current one. Every call therefore gives equal data, and two sample states can be compared
// directly.
MarketSnapshot sampleSnapshot(double price, double change, std::vector<double> trend) {
    MarketSnapshot snapshot;
    snapshot.currentPrice = price;
    snapshot.changeAmount = 0;
    snapshot.changePercent = change;
    snapshot.trend = std::move(trend);
    snapshot.isLive = false;
    snapshot.session = "closed";
    snapshot.updatedAt = "1970-01-01T00:00:00.000Z";
    return snapshot;
}

// insert reports whether the id was new, so a repeat neither adds an entry nor moves the first
// one: x, y, x gives x, y.
std::vector<std::string> uniqueKeepingFirst(const std::vector<std::string>& ids) {
    std::vector<std::string> out;
    std::unordered_set<std::string> seen;
    for (const auto& id : ids) {
        if (seen.insert(id).second) out.push_back(id);
    }
    return out;
}

// A missing key or one that isn't an array gives an empty list, and entries that aren't objects
// are skipped, so one malformed entry doesn't cost the rest. Callers that need to tell "missing"
// from "empty" must look at the record themselves, as normalizeState does for positions.
template <class Record, class Reader>
std::vector<Record> readList(const Json& record, const char* key, Reader read) {
    std::vector<Record> out;
    auto it = record.find(key);
    if (it == record.end() || !it->is_array()) return out;
    for (const auto& item : *it) {
        if (item.is_object()) out.push_back(read(item));
    }
    return out;
}

// Like readList, but for objects keyed by id. An entry is read only if its key is in validIds, so
// the reader never runs on data of an id nothing refers to.
template <class Record, class Reader>
std::map<std::string, Record> readMap(const Json& record, const char* key, Reader read,
                                      const std::set<std::string>& validIds) {
    std::map<std::string, Record> out;
    auto it = record.find(key);
    if (it == record.end() || !it->is_object()) return out;
    for (const auto& [id, item] : it->items()) {
        if (item.is_object() && validIds.contains(id)) out.emplace(id, read(item));
    }
    return out;
}

// Symbols as compared everywhere: trimmed and upper case (ASCII; symbols are).
std::string comparableSymbol(const std::string& symbol) {
    // For " sh1 " first is 1 and last is 3, so three characters are kept and the result is "SH1".
    // Blank text returns early with an empty string, which repairIds takes as having no symbol.
    const auto first = symbol.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = symbol.find_last_not_of(" \t\r\n");
    return drovix::text::asciiUpper(std::string_view(symbol).substr(first, last - first + 1));
}

// Blank in ASCII or in the full-width and no-break spaces a typed name carries.
bool blankName(std::string name) {
    // The name is a copy, so removing inner spaces does no harm to the caller's text. The wide
    // spaces take several bytes in UTF-8, hence strlen instead of erasing one character.
    for (const char* space : {"\u3000", "\u00a0", " ", "\t", "\r", "\n"}) {
        for (auto at = name.find(space); at != std::string::npos; at = name.find(space)) name.erase(at, std::strlen(space));
    }
    return name.empty();
}

// Only the failing figure is cleared. The holding stays with its value, and a bad cost doesn't
// take a good quantity with it.
void dropInvalidFigures(std::vector<Position>& positions) {
    for (auto& position : positions) {
        if (position.quantity && !validQuantity(*position.quantity)) position.quantity.reset();
        if (position.costPrice && !validCostPrice(*position.costPrice)) position.costPrice.reset();
    }
}

// Groups without an id or with one already taken go (their holdings fall to
// the first group below); an empty name gets a placeholder so the switch
// never shows a blank entry; an empty list gets the default group.
void repairGroups(std::vector<AccountGroup>& groups) {
    std::unordered_set<std::string> seen;
    // The empty check comes first so that an empty id is never put into seen. The set is captured
    // by reference, so the algorithm may copy the predicate and still share one record of the ids
    // met.
    std::erase_if(groups, [&](const AccountGroup& group) { return group.id.empty() || !seen.insert(group.id).second; });
    for (auto& group : groups) {
        if (blankName(group.name)) group.name = kUnnamedGroupName;
    }
    // After this the list has at least one group, which completeState needs when it calls front().
    if (groups.empty()) groups.push_back(AccountGroup{kDefaultGroupId, kDefaultGroupName});
}

// A holding whose id another holding already has gets the id with a number
// after it (the same in every window that repairs the record): both are kept,
// and the live data stays with the first. A watched symbol that repeats
// an id or a symbol of a holding or an earlier watched one only duplicates
// what is shown already, so it goes, as does one without a symbol.
void repairIds(AppState& state) {
    std::unordered_set<std::string> ids;
    for (auto& position : state.positions) {
        // The first holding with a given id keeps it and skips the renaming below.
        if (!position.id.empty() && ids.insert(position.id).second) continue;
        const std::string base = position.id.empty() ? std::string("position") : position.id;
        // Counts up until a free id is found. With a, a, a-2 in the list, the second becomes a-2
        // and the third, whose id is now taken, becomes a-2-2. Holdings without an id become
        // position-2, position-3 and so on.
        for (int n = 2;; ++n) {
            if (ids.insert(base + "-" + std::to_string(n)).second) {
                position.id = base + "-" + std::to_string(n);
                break;
            }
        }
    }
    // Filled after the renaming and from holdings only, so a holding wins over a watched symbol.
    // Holdings may share a symbol among themselves; nothing here removes them.
    std::unordered_set<std::string> symbols;
    for (const auto& position : state.positions) symbols.insert(comparableSymbol(position.symbol));
    std::erase_if(state.watchlist, [&](const Position& watched) {
        const std::string symbol = comparableSymbol(watched.symbol);
        // All tests come before the inserts, so a rejected entry doesn't reserve its id or symbol
        // and can't push out a later valid one.
        if (symbol.empty() || watched.id.empty() || ids.contains(watched.id) || symbols.contains(symbol)) return true;
        ids.insert(watched.id);
        symbols.insert(symbol);
        return false;
    });
    // Cut after the duplicates are gone, so they don't use up places; the entries at the front are
    // kept.
    if (state.watchlist.size() > kMaxWatchedSymbols) state.watchlist.resize(kMaxWatchedSymbols);
}

// Steps shared by both entry points once the lists are typed.
void completeState(AppState& state, const Json& storedPetSettings) {
    repairGroups(state.groups);
    repairIds(state);
    for (auto& position : state.positions) {
        if (!state.findGroup(position.groupID)) position.groupID = state.groups.front().id;
    }
    // Collected after repairIds, so renamed holdings count under their new ids. This set holds
    // holdings only, because the selected-position display can't point at a watched symbol.
    std::set<std::string> validIds;
    for (const auto& position : state.positions) validIds.insert(position.id);
    // Live data and price monitors belong to watched symbols as well.
    std::set<std::string> trackedIds = validIds;
    for (const auto& watched : state.watchlist) trackedIds.insert(watched.id);

    dropInvalidFigures(state.positions);
    dropInvalidFigures(state.watchlist);

    sortTradesNewestFirst(state.trades);
    repairPreferences(state.preferences, validIds);
    // An empty petGroupID is left alone; one that names a group no longer in the list is cleared,
    // not moved to another group.
    if (!state.preferences.petGroupID.empty() && !state.findGroup(state.preferences.petGroupID))
        state.preferences.petGroupID.clear();

    for (auto& pet : state.importedPets) {
        // Imported pets always animate with the full set; an entry written
        // without its actions would otherwise show nothing.
        if (pet.actions.empty()) pet.actions = fullActionSet();
    }
    if (!isKnownPet(state.selectedPetID, state.importedPets)) state.selectedPetID = kRobotId;

    // The map is built anew from the known pets, which drops settings of pets that are gone.
    // Built-in pets go first and an id already present is skipped, so an imported pet with the
    // same id can't replace their settings.
    std::map<std::string, PetSettings> settings;
    auto complete = [&](const PetDefinition& pet) {
        if (settings.contains(pet.id)) return;
        const Json stored = storedPetSettings.is_object() && storedPetSettings.contains(pet.id)
                                ? storedPetSettings[pet.id]
                                : Json(nullptr);
        settings[pet.id] = completePetSettings(pet, stored);
    };
    for (const auto& pet : builtInPets()) complete(pet);
    for (const auto& pet : state.importedPets) complete(pet);
    state.petSettings = std::move(settings);

    // Prunes what the typed entry point brings in and also the sample snapshots, which
    // normalizeState takes over whole when a record has no markets.
    std::erase_if(state.markets, [&](const auto& entry) { return !trackedIds.contains(entry.first); });
    std::erase_if(state.priceAlerts, [&](const auto& entry) { return !trackedIds.contains(entry.first); });

    if (state.indices.empty()) state.indices = defaultWatchIndices();

    state.hiddenNewsIDs = uniqueKeepingFirst(state.hiddenNewsIDs);
    state.notifiedNewsIDs = uniqueKeepingFirst(state.notifiedNewsIDs);
    if (state.notifiedNewsIDs.size() > kNotifiedIdsKept) {
        // With 700 different ids the first 100 are erased and 600 stay.
        state.notifiedNewsIDs.erase(state.notifiedNewsIDs.begin(),
                                    state.notifiedNewsIDs.end() - static_cast<std::ptrdiff_t>(kNotifiedIdsKept));
    }
}

// The number is compared as a double, so 1.0 passes and 1.5 isn't cut down to 1. The text "1"
// fails the is_number test.
bool isVersionOne(const Json& record) {
    auto it = record.find("version");
    return it != record.end() && it->is_number() && it->get<double>() == kStateVersion;
}

}  // namespace

void sortTradesNewestFirst(std::vector<Trade>& trades) {
    // Dates are compared as stored, which puts ISO text such as 2026-03-01 before 2026-01-02. The
    // stable sort keeps trades of one date in their given order.
    std::stable_sort(trades.begin(), trades.end(), [](const Trade& a, const Trade& b) { return a.date > b.date; });
}

std::vector<WatchIndex> defaultWatchIndices() {
    return {
        WatchIndex{"sh000001", "上证指数", "SH000001", 0, 0, 0},
        WatchIndex{"sz399001", "深证成指", "SZ399001", 0, 0, 0},
        WatchIndex{"sz399006", "创业板指", "SZ399006", 0, 0, 0},
        WatchIndex{"sh000688", "科创50", "SH000688", 0, 0, 0},
        WatchIndex{"sh000300", "沪深300", "SH000300", 0, 0, 0},
    };
}

AppState sampleState() {
    AppState state;
    state.positions = {
        samplePosition("position-sh600519", "贵州茅台", "SH600519", 52000, 2.35),
        samplePosition("position-sz300750", "宁德时代", "SZ300750", 38000, 0.42),
        samplePosition("position-hk00700", "腾讯控股", "HK00700", 26000, -1.15),
    };
    // Keys must equal the ids of the holdings above, or completeState would drop the snapshots.
    // Each trend ends at the snapshot's own change percent.
    state.markets["position-sh600519"] = sampleSnapshot(1448, 2.35, {1.2, 1.5, 1.4, 1.9, 2.1, 2, 2.3, 2.35});
    state.markets["position-sz300750"] =
        sampleSnapshot(268.6, 0.42, {0.1, 0.3, 0.2, 0.55, 0.35, 0.28, 0.4, 0.42});
    state.markets["position-hk00700"] =
        sampleSnapshot(473.2, -1.15, {-0.2, -0.6, -0.4, -0.8, -1, -0.9, -1.2, -1.15});
    state.groups = {AccountGroup{kDefaultGroupId, kDefaultGroupName}};
    state.indices = defaultWatchIndices();
    state.selectedPetID = kRobotId;
    // Only the selected pet gets settings here; completeState adds those of the others when the
    // state passes through it.
    state.petSettings[kRobotId] = defaultProfile(kRobotId);
    return state;
}

void repairPreferences(Preferences& p, const std::set<std::string>& validPositionIds) {
    if (p.returnAnimationIntervalSeconds != 30 && p.returnAnimationIntervalSeconds != 60) {
        p.returnAnimationIntervalSeconds = 30;
    }
    // Zero is replaced before the clamp, which would otherwise turn it into 0.25. A negative value
    // does go to the clamp: -2 becomes 0.25, and 5 becomes 3.
    if (p.animationSpeedMultiplier == 0) p.animationSpeedMultiplier = 1;
    p.animationSpeedMultiplier = std::clamp(p.animationSpeedMultiplier, 0.25, 3.0);
    p.debugReturnOverrideValue = std::clamp(p.debugReturnOverrideValue, -10.0, 10.0);
    static const std::set<int> kPushIntervals = {1, 5, 10, 15, 30, 60};
    if (!kPushIntervals.contains(p.newsPushIntervalMinutes)) p.newsPushIntervalMinutes = 5;
    if (p.returnBubbleMarket != "cn" && p.returnBubbleMarket != "us") p.returnBubbleMarket = "cn";
    if (p.newsProviders.empty()) p.newsProviders = Preferences{}.newsProviders;
    p.bossKeyShortcut = repairedShortcutText(p.bossKeyShortcut);
    // The mode "selectedPosition" stands only with a holding that still exists, while
    // "holdingReturn" stands without one. An id of a vanished holding is cleared in either mode.
    const bool hasValidPosition = p.returnDisplayPositionID && validPositionIds.contains(*p.returnDisplayPositionID);
    const bool keepsMode = p.returnDisplayMode == "holdingReturn" ||
                           (p.returnDisplayMode == "selectedPosition" && hasValidPosition);
    if (!keepsMode) p.returnDisplayMode = "totalPortfolio";
    if (!hasValidPosition) p.returnDisplayPositionID.reset();
}

std::optional<AppState> normalizeState(const Json& record) {
    if (!record.is_object() || !isVersionOne(record)) return std::nullopt;
    try {
        const AppState sample = sampleState();
        AppState state;
        state.version = kStateVersion;

        // The sample holdings stand in only when the key is missing or not an array. An empty
        // array is a user's valid empty list and stays empty.
        auto positions = record.find("positions");
        state.positions = positions != record.end() && positions->is_array()
                              ? readList<Position>(record, "positions", positionFromJson)
                              : sample.positions;
        state.watchlist = readList<Position>(record, "watchlist", positionFromJson);
        state.groups = readList<AccountGroup>(record, "groups", accountGroupFromJson);
        // Snapshots and alerts are read for every id here; the repairs below
        // drop those whose holding or watched symbol is gone.
        std::set<std::string> validIds;
        for (const auto& position : state.positions) validIds.insert(position.id);
        for (const auto& watched : state.watchlist) validIds.insert(watched.id);

        state.trades = readList<Trade>(record, "trades", tradeFromJson);

        const Json storedPreferences = record.contains("preferences") ? record["preferences"] : Json::object();
        state.preferences = preferencesFromJson(storedPreferences);
        // Tests whether a flag was read, not whether it is true: a stored false counts as present
        // and leaves liveBroadcastEnabled as stored.
        if (!json_read::boolean(storedPreferences, "broadcastReturnsEnabled")) {
            // Records from before the returns broadcast existed: speech stays on,
            // the new returns part starts off.
            state.preferences.liveBroadcastEnabled = true;
            state.preferences.broadcastReturnsEnabled = false;
        }

        state.importedPets = readList<PetDefinition>(record, "importedPets", petDefinitionFromJson);
        state.selectedPetID = json_read::text(record, "selectedPetID").value_or(sample.selectedPetID);
        state.markets = record.contains("markets")
                            ? readMap<MarketSnapshot>(record, "markets", snapshotFromJson, validIds)
                            : sample.markets;
        state.priceAlerts = readMap<PriceAlert>(record, "priceAlerts", priceAlertFromJson, validIds);
        state.indices = readList<WatchIndex>(record, "indices", watchIndexFromJson);
        state.news = readList<NewsItem>(record, "news", newsItemFromJson);
        state.hiddenNewsIDs = json_read::texts(record, "hiddenNewsIDs");
        state.notifiedNewsIDs = json_read::texts(record, "notifiedNewsIDs");
        state.newsBaselineEstablished = json_read::boolean(record, "newsBaselineEstablished").value_or(false);
        state.marketUpdatedAt = json_read::text(record, "marketUpdatedAt");

        // Keys with a typed field. A new field must be added here too, or its raw value would also
        // be copied into extra. Keys not listed go to extra unchanged, so they aren't lost when
        // the state is written back.
        static const std::set<std::string> kKnownKeys = {
            "version", "positions", "watchlist", "groups", "markets", "indices", "trades", "priceAlerts", "news", "hiddenNewsIDs",
            "notifiedNewsIDs", "newsBaselineEstablished", "importedPets", "selectedPetID", "petSettings",
            "preferences", "marketUpdatedAt"};
        for (const auto& [key, value] : record.items()) {
            if (!kKnownKeys.contains(key)) state.extra[key] = value;
        }

        const Json storedSettings = record.contains("petSettings") ? record["petSettings"] : Json::object();
        completeState(state, storedSettings);
        return state;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

// Works on a copy and leaves the argument as it was. Settings go through JSON because
// completeState expects them in the form a record has.
AppState normalizeState(const AppState& state) {
    AppState out = state;
    Json storedSettings = Json::object();
    for (const auto& [id, settings] : state.petSettings) storedSettings[id] = toJson(settings);
    completeState(out, storedSettings);
    return out;
}

}  // namespace drovix::core
