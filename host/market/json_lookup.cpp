#include "host/market/json_lookup.h"

#include "host/commands/bounded_json.h"

namespace drovix::market {

std::optional<nlohmann::json> parseJson(std::string_view body) {
    auto parsed = parseBoundedJsonOrDiscarded(body);
    if (parsed.is_discarded()) return std::nullopt;
    return parsed;
}

const nlohmann::json* valueAt(const nlohmann::json& root, const std::string& pointer) {
    try {
        const nlohmann::json::json_pointer at(pointer);
        if (!root.contains(at)) return nullptr;
        return &root.at(at);
    } catch (const nlohmann::json::exception&) {
        return nullptr;
    }
}

std::optional<double> numberAt(const nlohmann::json& root, const std::string& pointer) {
    const auto* value = valueAt(root, pointer);
    if (!value || !value->is_number()) return std::nullopt;
    return value->get<double>();
}

}  // namespace drovix::market
