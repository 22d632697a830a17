#include "state/watchlist.h"

#include <algorithm>

#include "state/account_groups.h"
#include "state/state_actions.h"
#include "state/text_util.h"

namespace drovix::core {
namespace {

bool symbolIn(const std::vector<Position>& list, const std::string& symbol) {
    return std::any_of(list.begin(), list.end(),
                       [&](const Position& p) { return text::normalizedSymbol(p.symbol) == symbol; });
}

}  // namespace

std::vector<Position> trackedPositions(const AppState& state) {
    std::vector<Position> out = state.positions;
    out.insert(out.end(), state.watchlist.begin(), state.watchlist.end());
    return out;
}

AppState addWatched(AppState state, Position watched) {
    watched.symbol = text::normalizedSymbol(watched.symbol);
    watched.name = text::trim(watched.name);
    if (watched.symbol.empty() || state.watchlist.size() >= kMaxWatchedSymbols) return state;
    if (symbolIn(state.positions, watched.symbol) || symbolIn(state.watchlist, watched.symbol)) return state;
    if (watched.name.empty()) watched.name = watched.symbol;
    watched.id = text::newUuid();
    state.watchlist.push_back(std::move(watched));
    return state;
}

AppState removeWatched(AppState state, const std::string& id) {
    std::erase_if(state.watchlist, [&](const Position& p) { return p.id == id; });
    dropOrphans(state);
    return state;
}

AppState moveWatched(AppState state, const std::string& id, int offset) {
    moveById(state.watchlist, id, offset);
    return state;
}

AppState watchHolding(AppState state, const std::string& positionId) {
    if (state.watchlist.size() >= kMaxWatchedSymbols) return state;
    const auto it = std::find_if(state.positions.begin(), state.positions.end(),
                                 [&](const Position& p) { return p.id == positionId; });
    if (it == state.positions.end()) return state;
    state.watchlist.push_back(std::move(*it));
    state.positions.erase(it);
    // The price monitor and the snapshot stay under the id; the pet cannot
    // go on showing a holding that is no longer held.
    dropOrphans(state);
    return state;
}

AppState holdWatched(AppState state, const std::string& watchedId, const std::string& groupId) {
    const auto it = std::find_if(state.watchlist.begin(), state.watchlist.end(),
                                 [&](const Position& p) { return p.id == watchedId; });
    if (it == state.watchlist.end() || state.groups.empty()) return state;
    Position held = std::move(*it);
    state.watchlist.erase(it);
    if (state.findGroup(groupId)) held.groupID = groupId;
    else if (!state.findGroup(held.groupID)) held.groupID = state.groups.front().id;
    state.positions.push_back(std::move(held));
    return state;
}

}  // namespace drovix::core
