/*
 * Takes each account group's totals as small per-day figures, carries them to and from JSON, and
 * narrows a record of days to one group. The figures are rounded once, when they are taken, and
 * from then on travel in maps keyed by group id. Reading back is lenient entry by entry, so a
 * damaged group costs neither its neighbours nor the day.
 */
#include "state/returns_history_groups.h"

#include <cmath>

#include "state/account_groups.h"

namespace drovix::core {
namespace {

// As the day's own figures are stored: short texts that read back equal.
double roundedTo(double value, double scale) {
    // NaN and infinity become 0, since JSON has no number for them. With a scale of 100, 196.0784
    // goes to 19608 and back to 196.08.
    return std::isfinite(value) ? std::round(value * scale) / scale : 0;
}

}  // namespace

std::map<std::string, GroupDay> groupDaysOf(const AppState& state, const FxRates& rates) {
    std::map<std::string, GroupDay> out;
    if (state.groups.size() < 2) return out;
    for (const auto& group : state.groups) {
        const PortfolioTotals totals = groupTotals(state, group.id, rates);
        // The percentage keeps four decimals, the amounts two.
        out[group.id] = GroupDay{group.name, roundedTo(totals.dailyReturnPercent, 1e4), roundedTo(totals.dayProfit, 100),
                                 roundedTo(totals.value, 100), totals.inCny};
    }
    return out;
}

nlohmann::json groupDaysJson(const std::map<std::string, GroupDay>& groups) {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [id, day] : groups) {
        out[id] = {{"name", day.name},
                   {"returnPercent", day.returnPercent},
                   {"profit", day.profit},
                   {"value", day.value},
                   {"inCny", day.inCny}};
    }
    return out;
}

std::map<std::string, GroupDay> groupDaysFromJson(const nlohmann::json& node) {
    std::map<std::string, GroupDay> out;
    if (!node.is_object()) return out;
    // Nothing is answered for a missing key, a value that is not a number or one that is not
    // finite, so the caller can tell "unreadable" from a true 0.
    const auto number = [](const nlohmann::json& entry, const char* key) -> std::optional<double> {
        const auto it = entry.find(key);
        if (it == entry.end() || !it->is_number() || !std::isfinite(it->get<double>())) return std::nullopt;
        return it->get<double>();
    };
    for (const auto& [id, entry] : node.items()) {
        if (!entry.is_object()) continue;
        const auto ret = number(entry, "returnPercent");
        const auto profit = number(entry, "profit");
        const auto value = number(entry, "value");
        if (!ret || !profit || !value) continue;
        // The three figures are required, the name and the flag are not: without them the entry
        // stands with an empty name and counts as yuan.
        GroupDay day{"", *ret, *profit, *value, true};
        if (const auto it = entry.find("name"); it != entry.end() && it->is_string()) day.name = it->get<std::string>();
        if (const auto it = entry.find("inCny"); it != entry.end() && it->is_boolean()) day.inCny = it->get<bool>();
        out.emplace(id, std::move(day));
    }
    return out;
}

ReturnsDays daysOfGroup(const ReturnsDays& days, const std::string& groupId) {
    if (groupId.empty()) return days;
    ReturnsDays out;
    for (const auto& [date, day] : days) {
        const auto it = day.groups.find(groupId);
        if (it == day.groups.end()) continue;
        ReturnsDay shown;
        shown.date = date;
        shown.returnPercent = it->second.returnPercent;
        shown.profit = it->second.profit;
        shown.value = it->second.value;
        shown.inCny = it->second.inCny;
        out.emplace(date, std::move(shown));
    }
    return out;
}

}  // namespace drovix::core
