/*
 * Turns the JSON arguments of a command into typed values and hands them out by key. decodeArgs
 * looks up each declared key, decodeOne picks the decoder for its type, and the first error ends
 * the work, wrapped with the key and command name. The decoded value is stored in a variant whose
 * alternative must be the very type the matching accessor asks for: text() on a TextOrNull key
 * throws, because that value is held as an optional string.
 */
#include "host/commands/command_args.h"

#include <stdexcept>

namespace drovix {
namespace {

using nlohmann::json;

// How the decoder names a value it did not expect, e.g. "integer `5`".
std::string describe(const json& value) {
    switch (value.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return std::string("boolean `") + (value.get<bool>() ? "true" : "false") + "`";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned: return "integer `" + value.dump() + "`";
        case json::value_t::number_float: return "floating point `" + value.dump() + "`";
        // dump() supplies the quotes and escapes, so the text appears as it would in JSON.
        case json::value_t::string: return "string " + value.dump();
        case json::value_t::array: return "sequence";
        case json::value_t::object: return "map";
        default: return "value";
    }
}

// For the number 5 where text was wanted: "invalid type: integer `5`, expected a string".
Error invalidType(const json& value, std::string_view expected) {
    return fail("invalid type: " + describe(value) + ", expected " + std::string(expected));
}

Result<std::string> decodeText(const json& value) {
    if (!value.is_string()) return invalidType(value, "a string");
    return value.get<std::string>();
}

// One bad item fails the whole list, and the error describes the item without its position.
Result<std::vector<std::string>> decodeTextList(const json& value) {
    if (!value.is_array()) return invalidType(value, "a sequence");
    std::vector<std::string> out;
    out.reserve(value.size());
    for (const auto& item : value) {
        auto text = decodeText(item);
        if (!text) return fail(text.error());
        out.push_back(std::move(text).value());
    }
    return out;
}

Result<std::vector<std::uint8_t>> decodeBytes(const json& value) {
    if (!value.is_array()) return invalidType(value, "a sequence");
    std::vector<std::uint8_t> out;
    out.reserve(value.size());
    for (const auto& item : value) {
        // Has to come before the is_number_integer test, which is true for unsigned numbers as
        // well. 255 is accepted; 256 is an invalid value.
        if (item.is_number_unsigned()) {
            const auto n = item.get<std::uint64_t>();
            if (n > 255) return fail("invalid value: integer `" + item.dump() + "`, expected u8");
            out.push_back(static_cast<std::uint8_t>(n));
        } else if (item.is_number_integer()) {
            // Only negative numbers land here; nlohmann keeps non-negatives unsigned.
            return fail("invalid value: integer `" + item.dump() + "`, expected u8");
        } else {
            // Fractions and other kinds of value are a wrong type, not a wrong value: 1.5 gives
            // "invalid type: floating point `1.5`, expected u8".
            return invalidType(item, "u8");
        }
    }
    return out;
}

Result<std::vector<HoldingQuery>> decodeHoldingQueries(const json& value) {
    if (!value.is_array()) return invalidType(value, "a sequence");
    std::vector<HoldingQuery> out;
    for (const auto& item : value) {
        HoldingQuery query;
        // The record may also come as a [stock, query] pair, in that order.
        if (item.is_array()) {
            // The pair must have exactly two items. One item gives "invalid length 1, expected
            // struct HoldingNewsQuery with 2 elements", three give "invalid length 3, expected
            // fewer elements in array".
            if (item.size() != 2) {
                return fail("invalid length " + std::to_string(item.size()) +
                            (item.size() < 2 ? ", expected struct HoldingNewsQuery with 2 elements"
                                             : ", expected fewer elements in array"));
            }
            for (std::size_t i = 0; i < 2; ++i) {
                auto text = decodeText(item[i]);
                if (!text) return fail(text.error());
                (i == 0 ? query.stock : query.query) = std::move(text).value();
            }
            out.push_back(std::move(query));
            continue;
        }
        if (!item.is_object()) return invalidType(item, "struct HoldingNewsQuery");
        // Pairs each field name with the member it fills. The order decides the error: with both
        // fields missing, `stock` is the one named. Other fields in the object are ignored.
        for (auto [key, target] : {std::pair{"stock", &query.stock}, std::pair{"query", &query.query}}) {
            const auto field = item.find(key);
            if (field == item.end()) return fail(std::string("missing field `") + key + "`");
            auto text = decodeText(*field);
            if (!text) return fail(text.error());
            *target = std::move(text).value();
        }
        out.push_back(std::move(query));
    }
    return out;
}

// Lifts a decoder's result into the variant and passes an error on unchanged. T must be one of the
// variant's own types, so that get finds it again.
template <class T>
Result<CommandArgs::Value> widen(Result<T> r) {
    if (!r) return fail(r.error());
    return CommandArgs::Value(std::move(r).value());
}

Result<CommandArgs::Value> decodeOne(ArgType type, const json& value) {
    switch (type) {
        case ArgType::Text: return widen(decodeText(value));
        case ArgType::TextList: return widen(decodeTextList(value));
        case ArgType::Bytes: return widen(decodeBytes(value));
        case ArgType::TextOrNull: {
            // The optional is spelled out so that the variant holds an optional string, here and
            // for real text below, and not a plain string that optionalText could not find.
            if (value.is_null()) return CommandArgs::Value(std::optional<std::string>());
            auto text = decodeText(value);
            if (!text) return fail(text.error());
            return CommandArgs::Value(std::optional<std::string>(std::move(text).value()));
        }
        case ArgType::HoldingQueries: return widen(decodeHoldingQueries(value));
        case ArgType::Count:
            if (value.is_number_integer()) {
                // Both halves are needed: an unsigned number above 2^63 - 1 turns negative when
                // read as int64, and the second test keeps it from being refused as below zero.
                if (value.get<std::int64_t>() < 0 && !value.is_number_unsigned())
                    return fail("invalid value: integer `" + value.dump() + "`, expected u32");
                return CommandArgs::Value(value.get<std::uint64_t>());
            }
            // A number written as 5.0 also ends here, since JSON floating point does not count as
            // an integer.
            return invalidType(value, "u32");
    }
    // The cases above return for all six types; this covers a value outside the enum.
    return fail("unsupported argument type");
}

}  // namespace

// The reference points into the map, so it holds while this object lives and the key is not set
// again.
template <class T>
const T& CommandArgs::get(std::string_view key) const {
    // The map's transparent comparison lets a string_view be looked up without building a string.
    const auto it = values_.find(key);
    if (it == values_.end()) throw std::logic_error("command argument not declared: " + std::string(key));
    const T* value = std::get_if<T>(&it->second);
    if (!value) throw std::logic_error("command argument has another type: " + std::string(key));
    return *value;
}

const std::string& CommandArgs::text(std::string_view key) const { return get<std::string>(key); }
const std::vector<std::string>& CommandArgs::textList(std::string_view key) const {
    return get<std::vector<std::string>>(key);
}
const std::vector<std::uint8_t>& CommandArgs::bytes(std::string_view key) const {
    return get<std::vector<std::uint8_t>>(key);
}
const std::optional<std::string>& CommandArgs::optionalText(std::string_view key) const {
    return get<std::optional<std::string>>(key);
}
const std::vector<HoldingQuery>& CommandArgs::holdingQueries(std::string_view key) const {
    return get<std::vector<HoldingQuery>>(key);
}
std::uint64_t CommandArgs::count(std::string_view key) const { return get<std::uint64_t>(key); }

Result<CommandArgs> decodeArgs(std::string_view command, const std::vector<ArgSpec>& specs, const json& args) {
    CommandArgs decoded;
    for (const auto& spec : specs) {
        auto argumentError = [&](const std::string& detail) {
            return fail("invalid args `" + spec.key + "` for command `" + std::string(command) + "`: " + detail);
        };
        // Points into args without copying. A null pointer means that the key is absent, which is
        // not the same as a JSON null.
        const json* value = nullptr;
        // Arguments that are not an object hold no keys: optional ones become empty and the first
        // required one fails as missing.
        if (args.is_object()) {
            const auto it = args.find(spec.key);
            if (it != args.end()) value = &*it;
        }
        if (!value) {
            if (spec.type == ArgType::TextOrNull) {
                // An absent optional key is stored all the same; without an entry, optionalText
                // would throw for a declared key.
                decoded.set(spec.key, std::optional<std::string>());
                continue;
            }
            return argumentError("command " + std::string(command) + " missing required key " + spec.key);
        }
        // A null given for a required key comes through here and fails as a wrong type, not as a
        // missing key.
        auto one = decodeOne(spec.type, *value);
        if (!one) return argumentError(one.error());
        decoded.set(spec.key, std::move(one).value());
    }
    // With no specs the loop does not run, and whatever args holds is accepted and ignored.
    return decoded;
}

}  // namespace drovix
