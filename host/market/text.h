// Small text helpers shared by every parser of the market and local services.
// Service answers are UTF-8 by the time they reach these helpers (Latin-1
// bodies are widened first), so white space means Unicode white space.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/commands/ascii_case.h"

namespace drovix::text {

// Strips Unicode white space (ASCII, U+0085, U+00A0, U+1680, U+2000..U+200A,
// U+2028, U+2029, U+202F, U+205F, U+3000) from both ends of UTF-8 text.
std::string_view trim(std::string_view text);

// Pieces between runs of Unicode white space; no empty pieces.
std::vector<std::string_view> splitWhitespace(std::string_view text);

// Every piece between separators, empty ones included ("a~~b" gives 3).
std::vector<std::string_view> split(std::string_view text, char separator);

bool startsWith(std::string_view text, std::string_view prefix);
inline bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// Drops the first `count` code points of UTF-8 text (fewer if it is shorter).
std::string_view dropCodePoints(std::string_view text, std::size_t count);
std::size_t codePointCount(std::string_view text);

}  // namespace drovix::text
