/*
 * Reads the calendar data files into typed days and converts between date keys, day numbers and
 * weekdays. Both parsers work all or nothing: the first bad entry returns an error and the entries
 * read so far are dropped. They lean on daysOfDateKey to prove that a date exists, so code that
 * takes their results can convert those dates back without checking again. Day numbers count from
 * 1970-01-01 as 0 and may be negative.
 */
#include "state/calendar_days.h"

#include <chrono>
#include <cstdio>

#include <nlohmann/json.hpp>

namespace drovix::core {
namespace {

// Serves both directions: dayKindName looks up the name, and parseCalendarYearFile the value. A
// kind added to the enum needs a row here, or it is named "closed" and refused when read.
constexpr std::pair<DayKind, std::string_view> kKinds[] = {
    {DayKind::Closed, "closed"}, {DayKind::Half, "half"}, {DayKind::Early, "early"}};
constexpr std::pair<DaySource, std::string_view> kSources[] = {
    {DaySource::Published, "published"}, {DaySource::Estimated, "estimated"}, {DaySource::Learned, "learned"}};

// A missing member and one of another type both come back as an empty string, which the parsers
// then refuse wherever the member is required.
std::string stringMember(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool isMarketCode(std::string_view market) { return market == "cn" || market == "hk" || market == "us"; }

}  // namespace

std::string_view dayKindName(DayKind kind) {
    for (const auto& [value, name] : kKinds)
        if (value == kind) return name;
    return "closed";
}

std::string_view daySourceName(DaySource source) {
    for (const auto& [value, name] : kSources)
        if (value == source) return name;
    return "estimated";
}

// Checks the shape first, then reads the numbers, then asks the calendar whether the day exists:
// "2027-02-30" passes the first two steps and fails at ok().
std::optional<long> daysOfDateKey(std::string_view dateKey) {
    int year = 0;
    unsigned month = 0;
    unsigned day = 0;
    // The length is tested first, so the two index reads stay inside the view.
    if (dateKey.size() != 10 || dateKey[4] != '-' || dateKey[7] != '-') return std::nullopt;
    // The view need not end in a null, which sscanf requires, hence the copy.
    if (std::sscanf(std::string(dateKey).c_str(), "%4d-%2u-%2u", &year, &month, &day) != 3) return std::nullopt;
    const std::chrono::year_month_day ymd{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
    if (!ymd.ok()) return std::nullopt;
    return static_cast<long>(std::chrono::sys_days{ymd}.time_since_epoch().count());
}

std::string dateKeyOfDay(long daysSinceEpoch) {
    const auto ymd = std::chrono::year_month_day{std::chrono::sys_days{std::chrono::days{daysSinceEpoch}}};
    char out[16];
    std::snprintf(out, sizeof out, "%04d-%02u-%02u", static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()));
    return out;
}

// Monday is 0, so the epoch's Thursday is 3, the offset added here. The second + 7 and % 7 bring
// negative remainders back into range: day -4 gives -1, then 6, a Sunday.
int weekdayOfDay(long daysSinceEpoch) {
    // 1970-01-01 was a Thursday.
    return static_cast<int>(((daysSinceEpoch + 3) % 7 + 7) % 7);
}

Result<CalendarYearFile> parseCalendarYearFile(std::string_view body) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(body);
    } catch (const nlohmann::json::exception& e) {
        return fail(std::string("calendar file is not JSON: ") + e.what());
    }
    if (!doc.is_object() || !doc.contains("year") || !doc["year"].is_number_integer())
        return fail("calendar file has no year");
    CalendarYearFile file;
    file.year = doc["year"].get<int>();
    // A file without notices gets an empty object here, so it can still hold estimated days, while
    // a published day in it fails its lookup below.
    const auto notices = doc.value("notices", nlohmann::json::object());
    const auto days = doc.find("days");
    if (days == doc.end() || !days->is_array()) return fail("calendar file has no days");
    for (const auto& entry : *days) {
        if (!entry.is_object()) return fail("calendar day is not an object");
        CalendarDay day;
        day.market = stringMember(entry, "market");
        day.date = stringMember(entry, "date");
        day.name = stringMember(entry, "name");
        const std::string kind = stringMember(entry, "kind");
        const std::string source = stringMember(entry, "source");
        const std::string where = " (" + day.market + " " + day.date + ")";
        if (!isMarketCode(day.market)) return fail("calendar day has an unknown market" + where);
        // The date check runs first, so substr always has a full ten-character key to cut the year
        // from.
        if (!daysOfDateKey(day.date) || day.date.substr(0, 4) != std::to_string(file.year))
            return fail("calendar day is not a date of the file's year" + where);
        if (day.name.empty() || day.name.find(' ') != std::string::npos)
            return fail("calendar day needs a name without spaces" + where);
        // CalendarDay already defaults to Closed, so an unknown kind would pass for a full closure
        // unless the match is tracked separately.
        bool kindKnown = false;
        for (const auto& [value, name] : kKinds)
            if (name == kind) day.kind = value, kindKnown = true;
        if (!kindKnown) return fail("calendar day has an unknown kind" + where);
        if (source == "published") {
            day.source = DaySource::Published;
            const std::string key = stringMember(entry, "notice");
            // The file gives a key, and the day keeps the text found under it, so it no longer
            // needs the file's notice table.
            const auto notice = notices.find(key);
            if (key.empty() || notice == notices.end() || !notice->is_string())
                return fail("published calendar day names no notice" + where);
            day.notice = notice->get<std::string>();
        } else if (source == "estimated") {
            day.source = DaySource::Estimated;
            const std::string key = stringMember(entry, "notice");
            // For an estimated day the notice is optional: a missing or unknown key leaves it
            // empty instead of failing the file.
            if (const auto notice = notices.find(key); !key.empty() && notice != notices.end() && notice->is_string())
                day.notice = notice->get<std::string>();
        } else {
            // Learned days live in the user's folder, never in shipped data.
            return fail("calendar day has an unknown source" + where);
        }
        file.days.push_back(std::move(day));
    }
    return file;
}

Result<std::vector<LunarMonthStart>> parseLunarMonthStarts(std::string_view body) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(body);
    } catch (const nlohmann::json::exception& e) {
        return fail(std::string("lunar month file is not JSON: ") + e.what());
    }
    std::vector<LunarMonthStart> starts;
    const auto months = doc.is_object() ? doc.find("months") : doc.end();
    // The object test comes first, so months is dereferenced only when it came from a successful
    // find.
    if (!doc.is_object() || months == doc.end() || !months->is_array()) return fail("lunar month file has no months");
    for (const auto& entry : *months) {
        // A missing number falls back to a JSON null, which is not an integer, so absent and
        // mistyped members fail alike.
        if (!entry.is_object() || !entry.value("lunarYear", nlohmann::json()).is_number_integer() ||
            !entry.value("month", nlohmann::json()).is_number_integer())
            return fail("lunar month entry needs lunarYear and month");
        LunarMonthStart start{entry["lunarYear"].get<int>(), entry["month"].get<int>(), stringMember(entry, "start")};
        // lunarMonthStart dereferences the converted start date without a check, so an invalid one
        // must not get past this point.
        if (start.month < 1 || start.month > 12 || !daysOfDateKey(start.start))
            return fail("lunar month entry has no valid month or start");
        starts.push_back(std::move(start));
    }
    return starts;
}

}  // namespace drovix::core
