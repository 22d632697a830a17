// Small text helpers for symbols, ids and names. Case mapping is ASCII only:
// it is meant for symbols and keys, never for user text.
#pragma once

#include <string>
#include <string_view>

#include "host/commands/ascii_case.h"

namespace drovix::core::text {

std::string trim(std::string_view text);
using drovix::text::asciiLower;
using drovix::text::asciiUpper;
// Trimmed and upper-cased: the form symbols are compared in.
std::string normalizedSymbol(std::string_view symbol);
// A random version-4 UUID in lower-case text form.
std::string newUuid();

}  // namespace drovix::core::text
