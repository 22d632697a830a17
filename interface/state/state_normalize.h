// The sample state and the repair rules applied to every AppState that comes
// from outside this window: the stored record and other windows' states.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "state/app_state.h"

namespace drovix::core {

// Used before the stored record is read and on first run.
AppState sampleState();
// SH000001 上证指数 … SH000300 沪深300, all figures 0.
std::vector<WatchIndex> defaultWatchIndices();

// Repairs out-of-range preferences; `validPositionIds` decides whether the
// selected-position display still has a holding to show.
void repairPreferences(Preferences& preferences, const std::set<std::string>& validPositionIds);

// A record this build can use: a JSON object with version 1. Anything else
// (another version, not an object) gives nothing and the caller keeps its state.
std::optional<AppState> normalizeState(const Json& record);

// For callers that already hold a typed state (after an action): the same
// rules, so every window's copy obeys them.
AppState normalizeState(const AppState& state);

// The journal's order: newest date first, trades of one date in the order given.
void sortTradesNewestFirst(std::vector<Trade>& trades);

}  // namespace drovix::core
