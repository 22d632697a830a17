/*
 * Checks both directions, a round trip and the texts that must be refused.
 */
#include "host/commands/clock_text.h"

#include <gtest/gtest.h>

namespace drovix {
namespace {

TEST(ClockText, WritesAndReadsTheTimesOfADay) {
    EXPECT_EQ(clockText(900), "15:00");
    EXPECT_EQ(clockText(570), "09:30");
    EXPECT_EQ(clockText(0), "00:00");
    EXPECT_EQ(clockMinutes("15:00"), 900);
    EXPECT_EQ(clockMinutes("23:59"), 1439);
    EXPECT_EQ(clockMinutes(clockText(745)), 745);
    // Covers wrong length, hours and minutes out of range, a non-digit, a sign and a wrong
    // separator.
    for (const char* bad : {"", "9:30", "24:00", "12:60", "1500", "15:00 ", "1a:00", "-1:00", "15-00"})
        EXPECT_FALSE(clockMinutes(bad)) << bad;
}

}  // namespace
}  // namespace drovix
