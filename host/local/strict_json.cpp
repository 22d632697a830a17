#include "host/local/strict_json.h"

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/commands/bounded_json.h"


namespace drovix::local {
namespace {

struct DuplicateMember : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string describe(const nlohmann::json& value) {
    using vt = nlohmann::json::value_t;
    switch (value.type()) {
        case vt::boolean: return std::string("boolean `") + (value.get<bool>() ? "true" : "false") + "`";
        case vt::number_integer:
        case vt::number_unsigned: return "integer `" + value.dump() + "`";
        case vt::number_float: return "floating point `" + value.dump() + "`";
        case vt::array: return "sequence";
        case vt::object: return "map";
        default: return value.type_name();
    }
}

}  // namespace

Result<nlohmann::json> parseJsonRejectingDuplicates(std::string_view text) {
    // One set of member names per object being read, innermost last.
    std::vector<std::set<std::string>> open;
    auto watch = [&open](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        if (event == Event::object_start) {
            open.emplace_back();
        } else if (event == Event::object_end) {
            open.pop_back();
        } else if (event == Event::key && !open.empty()) {
            const auto& name = parsed.get_ref<const std::string&>();
            if (!open.back().insert(name).second) throw DuplicateMember("duplicate field `" + name + "`");
        }
        return true;
    };
    try {
        return parseBoundedJson(text, watch);
    } catch (const DuplicateMember& e) {
        return fail(e.what());
    } catch (const nlohmann::json::exception& e) {
        return fail(e.what());
    }
}

Result<std::optional<std::string>> optionalTextMember(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return std::optional<std::string>();
    if (!it->is_string()) return fail("invalid type: " + describe(*it) + ", expected a string for `" + key + "`");
    return std::optional<std::string>(it->get<std::string>());
}

}  // namespace drovix::local
