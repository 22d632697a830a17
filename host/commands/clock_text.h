// A time of day as the program writes it, "15:00", for minutes since
// midnight on a market's own clock: read where a caller hands one over,
// written where an estimate or an axis shows one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace drovix {

// 900 → "15:00".
std::string clockText(int minutes);
// "15:00" → 900; nothing for any other text, "24:00" and "9:30" included.
std::optional<int> clockMinutes(std::string_view text);

}  // namespace drovix
