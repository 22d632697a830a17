// The position editor's quantity and cost price: what a typed text means
// (a figure to store, a cleared field, or a refusal that stores nothing), and
// both figures worked out from the trade journal by the moving average cost.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "state/app_state.h"

namespace drovix::panels {

// Exactly one of: a figure to store, an empty text (the field is cleared), or
// the refusal to show under the field.
struct FigureInput {
    std::optional<double> figure;
    std::string refusal;
    bool cleared() const { return !figure && refusal.empty(); }
};

FigureInput readQuantity(std::string_view text);
FigureInput readCostPrice(std::string_view text);

struct JournalCost {
    std::optional<double> quantity;   // both set when the journal gives a holding
    std::optional<double> costPrice;
    std::string message;              // which trades were used, or why nothing was filled in
};

// Spot trades of `symbol` with a side, a quantity and a price, oldest first:
// a buy adds its quantity at its price to the average cost, a sell takes its
// quantity away at the average cost. A sell beyond what is held refuses the
// whole computation.
JournalCost costFromJournal(const std::vector<core::Trade>& trades, std::string_view symbol);

}  // namespace drovix::panels
