// Account groups: which holdings a group has, its totals, and the update
// steps that create, rename, reorder and delete groups. A group's totals are
// the portfolio totals over its holdings, and the all-accounts total the same
// rule over every holding, so the groups always add up to the whole.
#pragma once

#include <string>
#include <vector>

#include "state/app_state.h"
#include "state/portfolio_returns.h"

namespace drovix::core {

// The holdings of the group, in their order; every holding for an empty id.
std::vector<Position> positionsInGroup(const AppState& state, const std::string& groupId);
// The group's name, or "全部账户" for an empty or unknown id.
std::string groupCaption(const AppState& state, const std::string& groupId);

PortfolioTotals groupTotals(const AppState& state, const std::string& groupId, const FxRates& rates);

// A new group at the end, named as given (trimmed; a placeholder when empty).
AppState addGroup(AppState state, const std::string& name);
AppState renameGroup(AppState state, const std::string& id, const std::string& name);
// One place earlier (offset −1) or later (+1); at the ends nothing changes.
AppState moveGroup(AppState state, const std::string& id, int offset);
// The group goes and its holdings move to `targetId`, after the target's
// own. Nothing changes for the last group, an unknown one, or a target that
// is the group itself or does not exist. A pet showing the deleted group
// shows the target.
AppState removeGroup(AppState state, const std::string& id, const std::string& targetId);
AppState moveToGroup(AppState state, const std::string& positionId, const std::string& groupId);

// Moves the element with `id` by `offset` places within the list.
template <class Record>
bool moveById(std::vector<Record>& list, const std::string& id, int offset) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].id != id) continue;
        const auto target = static_cast<std::ptrdiff_t>(i) + offset;
        if (target < 0 || target >= static_cast<std::ptrdiff_t>(list.size())) return false;
        std::swap(list[i], list[static_cast<std::size_t>(target)]);
        return true;
    }
    return false;
}

}  // namespace drovix::core
