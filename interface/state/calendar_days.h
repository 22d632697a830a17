// The days a market does not trade a full ordinary session, as the calendar
// data under assets/calendar names them: shipped year files, days worked out
// by rule for years without a file, and days learned from the quotes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/commands/result.h"

namespace drovix::core {

enum class DayKind { Closed, Half, Early };
enum class DaySource { Published, Estimated, Learned };

struct CalendarDay {
    std::string market;  // "cn", "hk", "us"
    std::string date;    // "2027-02-05"
    DayKind kind = DayKind::Closed;
    std::string name;    // "春节", "平安夜"
    DaySource source = DaySource::Estimated;
    std::string notice;  // for a published day: the notice it comes from
};

std::string_view dayKindName(DayKind kind);      // "closed", "half", "early"
std::string_view daySourceName(DaySource source);  // "published", "estimated", "learned"

// One year file: {"year", "notices": {key: text}, "days": [{market, date,
// kind, name, source, notice}]}. A day whose date is not in the file's year,
// whose market, kind or source is unknown, or whose notice key is missing
// makes the whole file an error: a half-read calendar would be silently wrong.
struct CalendarYearFile {
    int year = 0;
    std::vector<CalendarDay> days;
};
Result<CalendarYearFile> parseCalendarYearFile(std::string_view text);

// Published first days of lunar months where ICU's astronomy is a day off.
struct LunarMonthStart {
    int lunarYear = 0;  // the Gregorian year the lunar year begins in
    int month = 0;      // 1..12
    std::string start;  // "2027-02-06"
};
Result<std::vector<LunarMonthStart>> parseLunarMonthStarts(std::string_view text);

// The files compiled into the program from assets/calendar (the installed
// copies are the same bytes).
struct EmbeddedCalendarFile {
    std::string_view name;
    std::string_view text;
};
const std::vector<EmbeddedCalendarFile>& embeddedCalendarFiles();

// "YYYY-MM-DD" → days since 1970-01-01, and back; nothing for a non-date.
std::optional<long> daysOfDateKey(std::string_view dateKey);
std::string dateKeyOfDay(long daysSinceEpoch);
// 0 = Monday … 6 = Sunday.
int weekdayOfDay(long daysSinceEpoch);

}  // namespace drovix::core
