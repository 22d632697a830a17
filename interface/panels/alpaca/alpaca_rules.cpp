/*
 * Maps the stored flag to the status box's text and colour, a pure choice without any state.
 */
#include "panels/alpaca/alpaca_rules.h"

#include "state/tone_colors.h"

namespace drovix::panels {

const char* alpacaStatusText(bool stored) { return stored ? kAlpacaStored : kAlpacaNotStored; }

const char* alpacaStatusColor(bool stored) { return stored ? core::kStatusDoneColor : core::kStatusPendingColor; }

}  // namespace drovix::panels
