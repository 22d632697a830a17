/*
 * Converts between minutes since midnight and five-character clock text, accepting just the
 * two-digit form that it writes.
 */
#include "host/commands/clock_text.h"

#include <cstdio>

namespace drovix {

std::string clockText(int minutes) {
    char text[8];
    // Hours wrap after a day, so 1440 gives "00:00".
    std::snprintf(text, sizeof text, "%02d:%02d", minutes / 60 % 24, minutes % 60);
    return text;
}

std::optional<int> clockMinutes(std::string_view text) {
    // The length is tested first, so the fixed positions read below exist.
    if (text.size() != 5 || text[2] != ':') return std::nullopt;
    auto digit = [&](std::size_t at) { return text[at] >= '0' && text[at] <= '9' ? text[at] - '0' : -1; };
    const int h1 = digit(0), h2 = digit(1), m1 = digit(3), m2 = digit(4);
    if (h1 < 0 || h2 < 0 || m1 < 0 || m2 < 0) return std::nullopt;
    const int hours = h1 * 10 + h2, minutes = m1 * 10 + m2;
    if (hours > 23 || minutes > 59) return std::nullopt;
    return hours * 60 + minutes;
}

}  // namespace drovix
