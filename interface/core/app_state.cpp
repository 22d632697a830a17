#include "core/app_state.h"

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

bool validQuantity(double quantity) {
    return std::isfinite(quantity) && quantity > 0 && quantity <= kMaxHoldingQuantity;
}

bool validCostPrice(double costPrice) {
    return std::isfinite(costPrice) && costPrice > 0 && costPrice <= kMaxCostPrice;
}

}  // namespace drovix::core
