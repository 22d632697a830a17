// The watchlist (自选): symbols followed without being held. Its entries keep
// the holding record, so a holding moved here and back keeps its value, cost
// and group, and its snapshot and price monitor travel with its id.
#pragma once

#include <string>
#include <vector>

#include "state/app_state.h"

namespace drovix::core {

// The holdings, then the watched symbols: everything the quote poll fetches.
std::vector<Position> trackedPositions(const AppState& state);

// Appended with a new id unless its symbol (trimmed, upper case) is held or
// watched already, it has no symbol, or the list is full.
AppState addWatched(AppState state, Position watched);
// Removes it with its snapshot and price monitor.
AppState removeWatched(AppState state, const std::string& id);
AppState moveWatched(AppState state, const std::string& id, int offset);
// The holding leaves every return and total and is watched at the end of the
// list; refused when the list is full.
AppState watchHolding(AppState state, const std::string& positionId);
// The watched symbol becomes a holding again at the end of `groupId` (its
// former group when that is empty and still exists, else the first group).
AppState holdWatched(AppState state, const std::string& watchedId, const std::string& groupId = {});

}  // namespace drovix::core
