// Turning number texts from quote services (and screenshots) into numbers.
#pragma once

#include <optional>
#include <string_view>

namespace drovix {

// A decimal number in standard syntax and nothing else: optional sign,
// digits with an optional fraction, optional exponent. No white space, no
// separators, no "inf"/"nan". Values beyond double range give no number,
// so a result is always finite.
std::optional<double> parseDecimal(std::string_view text);

// The forgiving reading used for texts written for people: drops every
// ",", "$", "%" and "+", reads the minus, em and en dashes (U+2212, U+2014,
// U+2013) as "-", trims white space; empty or "n/a" in any case gives no
// number, anything else goes through parseDecimal.
std::optional<double> lenientNumber(std::string_view text);

}  // namespace drovix
