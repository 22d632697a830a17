/*
 * Merges a list of imported positions into the current holdings, matching the two by normalized
 * symbol. Planning settles the fate of each row and which replaced holdings go, without changing
 * anything; building the result makes that same plan again from the same arguments and carries it
 * out on a copy. The caller's vectors stay as they are.
 */
#include "state/holdings_import.h"

#include <algorithm>
#include <map>

#include "state/text_util.h"

namespace drovix::core {
namespace {

// The symbol has to be normalized already, as only the holding's side is normalized here. The
// pointer leads into holdings and lasts only as long as that vector is unchanged.
const Position* firstWithSymbol(const std::vector<Position>& holdings, const std::string& symbol,
                                const std::set<std::string>* among) {
    const auto found = std::find_if(holdings.begin(), holdings.end(), [&](const Position& p) {
        return (!among || among->contains(p.id)) && text::normalizedSymbol(p.symbol) == symbol;
    });
    return found == holdings.end() ? nullptr : &*found;
}

}  // namespace

ImportPlan planImport(const std::vector<Position>& holdings, const std::vector<Position>& list,
                      const std::set<std::string>& replacedIds) {
    std::map<std::string, std::size_t> lastRowOf;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Rows without a name are not recorded, so a nameless later row cannot push out an earlier
        // usable one with the same symbol.
        if (!text::trim(list[i].name).empty()) lastRowOf[text::normalizedSymbol(list[i].symbol)] = i;
    }
    ImportPlan plan;
    std::set<std::string> updated;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string symbol = text::normalizedSymbol(list[i].symbol);
        ImportPlan::Row row;
        if (symbol.empty() || text::trim(list[i].name).empty()) {
            row.fate = ImportFate::Dropped;
        } else if (lastRowOf[symbol] != i) {
            row.fate = ImportFate::Repeated;
        } else if (const Position* replaced = firstWithSymbol(holdings, symbol, &replacedIds)) {
            // A replaced holding is preferred: it is where the list's figures belong.
            row = {ImportFate::Updated, replaced->id};
            updated.insert(replaced->id);
        } else if (const Position* other = firstWithSymbol(holdings, symbol, nullptr)) {
            // Only holdings outside replacedIds can match here, and their figures are left alone.
            row = {ImportFate::Kept, other->id};
        } else {
            row.fate = ImportFate::Added;
        }
        // One row for each list entry, in the same order: importedHoldings looks the fates up by
        // list index.
        plan.rows.push_back(std::move(row));
    }
    for (const auto& holding : holdings) {
        // If two replaced holdings share a symbol that the list updates, only the first takes the
        // figures and the second is removed.
        if (replacedIds.contains(holding.id) && !updated.contains(holding.id)) plan.removedIds.push_back(holding.id);
    }
    return plan;
}

std::vector<Position> importedHoldings(const std::vector<Position>& holdings, const std::vector<Position>& list,
                                       const std::set<std::string>& replacedIds) {
    const ImportPlan plan = planImport(holdings, list, replacedIds);
    std::map<std::string, const Position*> figuresFor;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (plan.rows[i].fate == ImportFate::Updated) figuresFor[plan.rows[i].holdingId] = &list[i];
    }
    const std::set<std::string> removed(plan.removedIds.begin(), plan.removedIds.end());
    std::vector<Position> result;
    for (const auto& holding : holdings) {
        if (removed.contains(holding.id)) continue;
        result.push_back(holding);
        if (const auto found = figuresFor.find(holding.id); found != figuresFor.end()) {
            // Only the figures a screenshot shows; quantity and cost stay the user's.
            result.back().value = found->second->value;
            result.back().manualChangePercent = found->second->manualChangePercent;
        }
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (plan.rows[i].fate != ImportFate::Added) continue;
        Position added = list[i];
        // The row's own id gives way to a new one, and its symbol is stored in the form the
        // matching compares.
        added.id = text::newUuid();
        added.name = text::trim(added.name);
        added.symbol = text::normalizedSymbol(added.symbol);
        result.push_back(std::move(added));
    }
    return result;
}

}  // namespace drovix::core
