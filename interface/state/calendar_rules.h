// The days a market does not trade fully in a year no file covers, worked
// out by the rules each market follows. Every day they give is `estimated`:
// the mainland's bridge days of a future arrangement cannot be known, and
// lunar dates rest on astronomy that can be a day off at a new moon close to
// midnight (the published month starts passed in correct it).
#pragma once

#include <string_view>
#include <vector>

#include "state/calendar_days.h"

namespace drovix::core {

// Days since 1970-01-01 of the first day of the lunar `month` (1..12, not a
// leap month) of the lunar year that begins in Gregorian `year`, the
// published starts winning over ICU's Chinese calendar.
long lunarMonthStart(int year, int month, const std::vector<LunarMonthStart>& published);

// Easter Sunday of `year` (Gregorian computus), as days since 1970-01-01.
long easterSunday(int year);
// Ching Ming (清明) by its solar term, as days since 1970-01-01.
long chingMingDay(int year);

// Sorted by date; weekend days are kept where the rules name them.
std::vector<CalendarDay> ruleDays(std::string_view market, int year, const std::vector<LunarMonthStart>& published);

}  // namespace drovix::core
