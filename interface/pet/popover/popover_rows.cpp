#include "pet/popover/popover_rows.h"

#include <set>

#include "state/account_groups.h"
#include "state/number_format.h"
#include "state/portfolio_returns.h"
#include "feeds/news_keys.h"

namespace drovix::pet {

std::string relativeTime(core::EpochMs instant, core::EpochMs now) {
    constexpr core::EpochMs kMinute = 60'000;
    const core::EpochMs minutes = now > instant ? (now - instant) / kMinute : 0;
    if (minutes < 1) return "刚刚";
    if (minutes < 60) return std::to_string(minutes) + "分钟前";
    const core::EpochMs hours = minutes / 60;
    if (hours < 24) return std::to_string(hours) + "小时前";
    return std::to_string(hours / 24) + "天前";
}

std::vector<PopoverPositionRow> popoverPositionRows(const core::AppState& state, const core::FxRates& rates) {
    auto snapshotOf = [&](const core::Position& position) -> const core::MarketSnapshot* {
        const auto market = state.markets.find(position.id);
        return market == state.markets.end() ? nullptr : &market->second;
    };
    const core::FigureLook look = core::figureLookOf(state.preferences);
    const bool showsHolding = state.preferences.returnDisplayMode == "holdingReturn";
    std::vector<PopoverPositionRow> rows;
    // The pet's account: the popover lists what the pet's figure is made of.
    const std::vector<core::Position> shown = core::positionsInGroup(state, state.preferences.petGroupID);
    for (const std::size_t index : core::largestFirst(shown, state.markets, rates)) {
        const core::Position& position = shown[index];
        const core::MarketSnapshot* snapshot = snapshotOf(position);
        const double change = core::dayChange(position, snapshot);
        PopoverPositionRow row{position.id, position.name, look.signedPercent(change), look.tone(change)};
        if (const auto held = showsHolding ? core::holdingReturn(position, snapshot) : std::nullopt) {
            row.holding = "持有 " + look.signedPercent(held->returnPercent) + " · " +
                          look.signedMoney(held->profit, core::currencyOfSymbol(position.symbol));
            row.holdingTone = look.tone(held->profit);
        }
        row.fundBadge = core::fundEstimateBadge(snapshot);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<PopoverNewsRow> popoverNewsRows(const core::AppState& state, core::EpochMs now) {
    const std::set<std::string> hidden(state.hiddenNewsIDs.begin(), state.hiddenNewsIDs.end());
    std::vector<PopoverNewsRow> rows;
    for (const auto& item : state.news) {
        if (static_cast<int>(rows.size()) == kPopoverNewsShown) break;
        if (hidden.contains(item.id)) continue;
        std::string meta = item.stock + " · " + relativeTime(publishedInstant(item.publishedAt), now) + " · " + item.source;
        if (item.isImportant) meta += " · 重要";
        rows.push_back({item.id, std::move(meta), item.title, item.link});
    }
    return rows;
}

}  // namespace drovix::pet
