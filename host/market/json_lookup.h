// Reading service answers whose shape is never guaranteed: lookups that
// answer "absent" instead of throwing on a missing member or a wrong type.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace drovix::market {

// Parses a whole body; nothing when it is not JSON.
std::optional<nlohmann::json> parseJson(std::string_view body);

// The value at a JSON pointer ("/chart/result/0"), or null when any step is
// missing or of another kind.
const nlohmann::json* valueAt(const nlohmann::json& root, const std::string& pointer);

// The number at a JSON pointer; nothing when absent or not a number.
std::optional<double> numberAt(const nlohmann::json& root, const std::string& pointer);

}  // namespace drovix::market
