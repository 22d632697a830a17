// Wall-clock instants at a stated UTC offset, for the tests of this module.
#pragma once

#include <chrono>

#include "state/market_calendar.h"

namespace drovix::pet::testing {

// Takes the offset away from the local time to reach UTC: 10:00 at offset 8 gives 02:00 UTC. Hours
// that fall outside the day carry into the neighbouring date.
inline core::EpochMs at(int year, unsigned month, unsigned day, int hour, int minute, int utcOffsetHours) {
    using namespace std::chrono;
    const sys_days date = year_month_day{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
    const auto local = date + hours{hour} + minutes{minute};
    return duration_cast<milliseconds>((local - hours{utcOffsetHours}).time_since_epoch()).count();
}

inline core::EpochMs beijing(int y, unsigned m, unsigned d, int hh, int mm) { return at(y, m, d, hh, mm, 8); }
// The offset is fixed at -5, so use it for winter dates only: 09:30 becomes 14:30 UTC.
inline core::EpochMs newYorkWinter(int y, unsigned m, unsigned d, int hh, int mm) { return at(y, m, d, hh, mm, -5); }

}  // namespace drovix::pet::testing
