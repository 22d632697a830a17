// Typed command arguments, decoded from one JSON object by the rules every
// command shares: keys read in table order, exact key match, first failing
// key wins, unknown keys ignored.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/commands/result.h"

namespace drovix {

enum class ArgType {
    Text,            // JSON string
    TextList,        // JSON array of strings
    Bytes,           // JSON array of integers 0..255
    TextOrNull,      // JSON string, null, or left out
    HoldingQueries,  // JSON array of {stock, query} objects
    Count,           // JSON integer 0 or above
};

struct ArgSpec {
    std::string key;
    ArgType type;
};

struct HoldingQuery {
    std::string stock;
    std::string query;
};

class CommandArgs {
public:
    using Value = std::variant<std::string, std::vector<std::string>, std::vector<std::uint8_t>,
                               std::optional<std::string>, std::vector<HoldingQuery>, std::uint64_t>;

    // Accessors for keys that the command's table row declares; asking for an
    // undeclared key or the wrong type is a programming error (std::logic_error).
    const std::string& text(std::string_view key) const;
    const std::vector<std::string>& textList(std::string_view key) const;
    const std::vector<std::uint8_t>& bytes(std::string_view key) const;
    const std::optional<std::string>& optionalText(std::string_view key) const;
    const std::vector<HoldingQuery>& holdingQueries(std::string_view key) const;
    std::uint64_t count(std::string_view key) const;

    void set(std::string key, Value value) { values_[std::move(key)] = std::move(value); }

private:
    template <class T>
    const T& get(std::string_view key) const;
    std::map<std::string, Value, std::less<>> values_;
};

// Decodes `args` for `command` following `specs`. The error is the whole
// argument error text: "invalid args `KEY` for command `NAME`: DETAIL".
Result<CommandArgs> decodeArgs(std::string_view command, const std::vector<ArgSpec>& specs,
                               const nlohmann::json& args);

}  // namespace drovix
