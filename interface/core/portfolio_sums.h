// Sums over the AppState that the views show beside the return.
#pragma once

#include "app_state.h"

namespace drovix::core {

// Market value of all holdings, each in its own currency, as the pet's
// summary adds them.
double totalHoldingsValue(const AppState& state);

// News items the user has not hidden, at most `cap` (the badge shows 9 at most).
int unhiddenNewsCount(const AppState& state, int cap);

}  // namespace drovix::core
