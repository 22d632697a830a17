/*
 * Answers which holdings belong to an account group and produces the next state when groups
 * change. Each update takes the state by value, edits that copy and returns it, so a refused
 * request simply returns an equal state and callers keep the old one for comparison. Holdings
 * refer to groups by id only, so deleting a group has to redirect those references in the same
 * step.
 */
#include "state/account_groups.h"

#include <algorithm>

#include "state/text_util.h"

namespace drovix::core {
namespace {

std::string groupName(const std::string& name) {
    const std::string trimmed = text::trim(name);
    return trimmed.empty() ? kUnnamedGroupName : trimmed;
}

}  // namespace

std::vector<Position> positionsInGroup(const AppState& state, const std::string& groupId) {
    if (groupId.empty()) return state.positions;
    std::vector<Position> out;
    for (const auto& position : state.positions) {
        if (position.groupID == groupId) out.push_back(position);
    }
    return out;
}

std::string groupCaption(const AppState& state, const std::string& groupId) {
    const AccountGroup* group = groupId.empty() ? nullptr : state.findGroup(groupId);
    return group ? group->name : kAllGroupsName;
}

PortfolioTotals groupTotals(const AppState& state, const std::string& groupId, const FxRates& rates) {
    // The whole market map is passed along; only the list of holdings is narrowed to the group.
    return portfolioTotals(positionsInGroup(state, groupId), state.markets, state.preferences.includeUSInReturn,
                           rates);
}

AppState addGroup(AppState state, const std::string& name) {
    state.groups.push_back(AccountGroup{text::newUuid(), groupName(name)});
    return state;
}

AppState renameGroup(AppState state, const std::string& id, const std::string& name) {
    for (auto& group : state.groups) {
        if (group.id == id) group.name = groupName(name);
    }
    return state;
}

AppState moveGroup(AppState state, const std::string& id, int offset) {
    // The element trades places with the one at the target index, so an offset of 2 would exchange
    // two groups and leave the one between them where it is.
    moveById(state.groups, id, offset);
    return state;
}

AppState removeGroup(AppState state, const std::string& id, const std::string& targetId) {
    // All refusals come before the loop below, because it moves the holdings out of
    // state.positions and leaves them unusable until the list is assigned again.
    if (state.groups.size() < 2 || id == targetId || !state.findGroup(id) || !state.findGroup(targetId)) return state;
    // Stable partition keeps both groups' own orders: the moved holdings
    // follow the target's, which is where a user looks for them.
    std::vector<Position> kept;
    std::vector<Position> moved;
    for (auto& position : state.positions) {
        if (position.groupID == id) {
            position.groupID = targetId;
            moved.push_back(std::move(position));
        } else {
            kept.push_back(std::move(position));
        }
    }
    kept.insert(kept.end(), std::make_move_iterator(moved.begin()), std::make_move_iterator(moved.end()));
    state.positions = std::move(kept);
    std::erase_if(state.groups, [&](const AccountGroup& group) { return group.id == id; });
    if (state.preferences.petGroupID == id) state.preferences.petGroupID = targetId;
    return state;
}

AppState moveToGroup(AppState state, const std::string& positionId, const std::string& groupId) {
    // An unknown group is refused so that no holding ends up pointing at nothing. Unlike a
    // deletion, this leaves the holding at its place in the overall list.
    if (!state.findGroup(groupId)) return state;
    for (auto& position : state.positions) {
        if (position.id == positionId) position.groupID = groupId;
    }
    return state;
}

}  // namespace drovix::core
