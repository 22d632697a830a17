// Sums over the AppState that the views show beside the return.
#pragma once

#include "state/app_state.h"
#include "state/portfolio_returns.h"

namespace drovix::core {

// Market value of all holdings as the pet's summary shows it: live where a
// quantity is known, in CNY when `rates` cover every currency held.
double totalHoldingsValue(const AppState& state, const FxRates& rates = {});

// News items the user has not hidden, at most `cap` (the badge shows 9 at most).
int unhiddenNewsCount(const AppState& state, int cap);

}  // namespace drovix::core
