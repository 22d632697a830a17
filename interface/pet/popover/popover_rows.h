// What the compact popover lists, as plain rows computed from the AppState:
// the holdings by value and the first unhidden news, with their texts. No
// clock and no window: the caller passes the instant "now".
#pragma once

#include <string>
#include <vector>

#include "state/app_state.h"
#include "state/market_calendar.h"
#include "state/number_format.h"
#include "state/portfolio_returns.h"

namespace drovix::pet {

inline constexpr int kPopoverNewsShown = 4;
// More holdings than fit the card: the header hints that the list scrolls.
inline constexpr int kPopoverPositionsWithoutHint = 3;

// Whole minutes since `instant` (0 for the future): "刚刚", "N分钟前",
// "N小时前", "N天前".
std::string relativeTime(core::EpochMs instant, core::EpochMs now);

struct PopoverPositionRow {
    std::string id;
    std::string name;
    std::string change;  // the day change as a signed percent
    core::Tone tone = core::Tone::Red;
    // "持有 +3.43% · +¥960.00" (the amount in the holding's currency, so
    // "+HK$4,200.00" for a Hong Kong share) while the pet shows the holding
    // return and this holding has one; empty otherwise.
    std::string holding;
    core::Tone holdingTone = core::Tone::Red;
    // "估" or "算" when a fund's change is an estimate (core::fundEstimateBadge).
    std::string fundBadge;
};

// Largest market value first, compared in CNY where `rates` allow; holdings
// of equal value keep their stored order.
std::vector<PopoverPositionRow> popoverPositionRows(const core::AppState& state, const core::FxRates& rates);

struct PopoverNewsRow {
    std::string id;
    std::string meta;  // stock · relative time · source[ · 重要]
    std::string title;
    std::string link;
};

// The first four items not hidden, in stored order.
std::vector<PopoverNewsRow> popoverNewsRows(const core::AppState& state, core::EpochMs now);

}  // namespace drovix::pet
