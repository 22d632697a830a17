// How a list of holdings read from outside (a screenshot's rows) merges into
// the holdings: a holding the list names again keeps what only the user knows
// (id, quantity, cost price, alerts, name), the list gives the figures it read.
// Which holdings a list replaces is the caller's choice, so the same step
// serves the whole portfolio or any part of it.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "state/app_state.h"

namespace drovix::core {

enum class ImportFate {
    Added,     // no holding has the symbol: a new holding with a new id
    Updated,   // a replaced holding has it: that holding takes the row's value and fallback change
    Kept,      // a holding the list does not replace has it: it stays as it is, the row is not written
    Repeated,  // a later row has the same symbol and is the one written
    Dropped,   // the name or the symbol is empty
};

struct ImportPlan {
    struct Row {
        ImportFate fate = ImportFate::Dropped;
        std::string holdingId;  // the holding the row names, for Updated and Kept
    };
    std::vector<Row> rows;                // one per entry of the list, in its order
    std::vector<std::string> removedIds;  // replaced holdings no row names, in stored order
};

// Names are compared trimmed, symbols trimmed and upper-cased.
ImportPlan planImport(const std::vector<Position>& holdings, const std::vector<Position>& list,
                      const std::set<std::string>& replacedIds);

// The holdings after the import: holdings outside `replacedIds` as they
// were, updated ones in their places, removed ones gone, added ones at the
// end in the list's order (names trimmed, symbols normalised, new ids).
std::vector<Position> importedHoldings(const std::vector<Position>& holdings, const std::vector<Position>& list,
                                       const std::set<std::string>& replacedIds);

}  // namespace drovix::core
