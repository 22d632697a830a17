// The account groups in the daily returns record: each day keeps every
// group's figures beside those of all groups, so the calendar and its export
// can show one account's days. Figures follow the panel's totals rule.
#pragma once

#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "state/returns_history.h"

namespace drovix::core {

// One entry per group while there are two or more (with one group its
// figures are the day's own); none otherwise.
std::map<std::string, GroupDay> groupDaysOf(const AppState& state, const FxRates& rates);

// {"<group id>": {"name", "returnPercent", "profit", "value", "inCny"}, …};
// a group entry that does not read is left out.
nlohmann::json groupDaysJson(const std::map<std::string, GroupDay>& groups);
std::map<std::string, GroupDay> groupDaysFromJson(const nlohmann::json& node);

// The record as one group saw it: each day that has the group's figures,
// with them as the day's own (and no holdings or groups of its own).
// An empty id gives the record unchanged.
ReturnsDays daysOfGroup(const ReturnsDays& days, const std::string& groupId);

}  // namespace drovix::core
