// Reading JSON text that comes from outside this process or from its own
// files. nlohmann/json parses without recursion, but copying, comparing and
// writing a value recurse once per level, so a few kilobytes of brackets
// overflow the stack; and indented output grows with the square of the
// depth. Every reader goes through here, so no value deeper than the limit
// ever exists in the program.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

namespace drovix {

// Arrays and objects nested more deeply are refused. Every record this
// program stores or receives nests fewer than a dozen levels; the limit
// leaves room for that many times over while keeping every recursion shallow.
inline constexpr std::size_t kMaxJsonDepth = 128;

// Where the text opens an array or object past `limit` levels (the byte
// offset of that bracket), found in one pass without recursion; nothing when
// it stays within. Brackets inside strings do not count.
std::optional<std::size_t> offsetPastJsonDepth(std::string_view text, std::size_t limit = kMaxJsonDepth);

// Throws the parse_error json::parse throws, "nesting deeper than 128
// levels" at the offending byte, when the text nests past the limit.
void refuseJsonPastDepth(std::string_view text);

// The text parsed as json::parse would, or its parse_error (syntax or depth).
template <class Json = nlohmann::json>
Json parseBoundedJson(std::string_view text) {
    refuseJsonPastDepth(text);
    return Json::parse(text.begin(), text.end());
}

// The same through a parser callback (json::parser_callback_t), for readers
// that watch the events as the value is built.
template <class Json = nlohmann::json, class Callback>
Json parseBoundedJson(std::string_view text, Callback&& callback) {
    refuseJsonPastDepth(text);
    return Json::parse(text.begin(), text.end(), std::forward<Callback>(callback));
}

// The same, with a discarded value in place of any error, as
// json::parse(text, nullptr, false) gives.
template <class Json = nlohmann::json>
Json parseBoundedJsonOrDiscarded(std::string_view text) {
    if (offsetPastJsonDepth(text)) return Json(Json::value_t::discarded);
    return Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
}

}  // namespace drovix
