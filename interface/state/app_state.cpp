/*
 * Lookups and range checks shared by code that works on the application state. The finders scan in
 * list order and return a pointer into the state's own lists, or null; the pointer holds only
 * while that list is not changed or destroyed.
 */
#include "state/app_state.h"

#include <algorithm>
#include <cmath>

namespace drovix::core {

bool PetDefinition::hasAction(const std::string& action) const {
    return std::find(actions.begin(), actions.end(), action) != actions.end();
}

const Position* AppState::findPosition(const std::string& id) const {
    for (const auto& position : positions) {
        if (position.id == id) return &position;
    }
    return nullptr;
}

const Position* AppState::findWatched(const std::string& id) const {
    for (const auto& position : watchlist) {
        if (position.id == id) return &position;
    }
    return nullptr;
}

const Position* AppState::findTracked(const std::string& id) const {
    // Holdings take precedence over watched symbols should both lists contain the id.
    const Position* held = findPosition(id);
    return held ? held : findWatched(id);
}

const AccountGroup* AppState::findGroup(const std::string& id) const {
    for (const auto& group : groups) {
        if (group.id == id) return &group;
    }
    return nullptr;
}

bool validQuantity(double quantity) {
    // Zero, negative, infinite and not-a-number values fail; fractions pass, and so does the
    // maximum itself.
    return std::isfinite(quantity) && quantity > 0 && quantity <= kMaxHoldingQuantity;
}

bool validCostPrice(double costPrice) {
    return std::isfinite(costPrice) && costPrice > 0 && costPrice <= kMaxCostPrice;
}

}  // namespace drovix::core
