#include "state/calendar_rules.h"

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <set>

namespace drovix::core {
namespace {

constexpr int kSunday = 6;
constexpr int kSaturday = 5;
constexpr int kMonday = 0;
constexpr int kThursday = 3;

long dayOf(int year, unsigned month, unsigned day) {
    return static_cast<long>(
        std::chrono::sys_days{std::chrono::year_month_day{std::chrono::year{year}, std::chrono::month{month},
                                                          std::chrono::day{day}}}
            .time_since_epoch()
            .count());
}

// The n-th (1-based) `weekday` of a month.
long nthWeekday(int year, unsigned month, int weekday, int n) {
    const long first = dayOf(year, month, 1);
    return first + (weekday - weekdayOfDay(first) + 7) % 7 + 7L * (n - 1);
}

long lastDayOfMonth(int year, unsigned month) {
    return month == 12 ? dayOf(year, 12, 31) : dayOf(year, month + 1, 1) - 1;
}

long lastWeekday(int year, unsigned month, int weekday) {
    const long last = lastDayOfMonth(year, month);
    return last - (weekdayOfDay(last) - weekday + 7) % 7;
}

// ICU's Chinese calendar is not safe to share between threads; one instance
// behind a lock, asked only while a year's rules are first worked out.
long icuLunarMonthStart(int year, int month) {
    static std::mutex mutex;
    static std::unique_ptr<icu::Calendar> chinese = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(
            icu::TimeZone::getGMT()->clone(), icu::Locale("zh_CN@calendar=chinese"), status));
        return U_SUCCESS(status) ? std::move(calendar) : nullptr;
    }();
    // The first month starts between 21 January and 20 February; later
    // months are found from there, a month being 29 or 30 days.
    const long from = month == 1 ? dayOf(year, 1, 15) : icuLunarMonthStart(year, 1) + 29L * (month - 1) - 3;
    std::lock_guard lock(mutex);
    if (!chinese) return from;
    for (long day = from; day < from + 70; ++day) {
        UErrorCode status = U_ZERO_ERROR;
        chinese->setTime(static_cast<UDate>(day) * 86'400'000.0, status);
        const int m = chinese->get(UCAL_MONTH, status);
        const int d = chinese->get(UCAL_DATE, status);
        const int leap = chinese->get(UCAL_IS_LEAP_MONTH, status);
        if (U_SUCCESS(status) && m == month - 1 && d == 1 && leap == 0) return day;
    }
    return from;
}

struct Holiday {
    long day;
    std::string name;
};

CalendarDay entry(std::string_view market, long day, DayKind kind, std::string name) {
    CalendarDay out;
    out.market = std::string(market);
    out.date = dateKeyOfDay(day);
    out.kind = kind;
    out.name = std::move(name);
    out.source = DaySource::Estimated;
    out.notice = "按规则推算";
    return out;
}

std::vector<CalendarDay> usDays(int year) {
    std::vector<CalendarDay> days;
    auto closed = [&](long day, const char* name) { days.push_back(entry("us", day, DayKind::Closed, name)); };
    auto early = [&](long day, const char* name) { days.push_back(entry("us", day, DayKind::Early, name)); };
    // A Saturday holiday is kept on the Friday before, a Sunday one on the
    // Monday after, except New Year's Day: the exchange never closes the last
    // day of the year before it.
    auto observed = [](long day) {
        const int weekday = weekdayOfDay(day);
        return weekday == kSaturday ? day - 1 : weekday == kSunday ? day + 1 : day;
    };
    const long newYear = dayOf(year, 1, 1);
    if (weekdayOfDay(newYear) != kSaturday) closed(observed(newYear), "元旦");
    closed(nthWeekday(year, 1, kMonday, 3), "马丁·路德·金纪念日");
    closed(nthWeekday(year, 2, kMonday, 3), "总统日");
    closed(easterSunday(year) - 2, "耶稣受难日");
    closed(lastWeekday(year, 5, kMonday), "阵亡将士纪念日");
    if (year >= 2022) closed(observed(dayOf(year, 6, 19)), "六月节");
    const long independence = observed(dayOf(year, 7, 4));
    closed(independence, "独立日");
    closed(nthWeekday(year, 9, kMonday, 1), "劳工节");
    const long thanksgiving = nthWeekday(year, 11, kThursday, 4);
    closed(thanksgiving, "感恩节");
    const long christmas = observed(dayOf(year, 12, 25));
    closed(christmas, "圣诞节");

    const long july3 = dayOf(year, 7, 3);
    if (weekdayOfDay(july3) < kSaturday && july3 != independence) early(july3, "独立日前夕");
    early(thanksgiving + 1, "感恩节次日");
    const long christmasEve = dayOf(year, 12, 24);
    if (weekdayOfDay(christmasEve) < kSaturday && christmasEve != christmas) early(christmasEve, "平安夜");
    return days;
}

std::vector<CalendarDay> hongKongDays(int year, const std::vector<LunarMonthStart>& published) {
    const long newYear = lunarMonthStart(year, 1, published);
    auto lunar = [&](int month, int day) { return lunarMonthStart(year, month, published) + day - 1; };
    const long easter = easterSunday(year);

    // The three days of the Lunar New Year are never moved: a Sunday among
    // them adds the fourth day instead.
    std::vector<Holiday> fixed = {{newYear, "农历年初一"}, {newYear + 1, "农历年初二"}, {newYear + 2, "农历年初三"}};
    if (weekdayOfDay(newYear) == kSunday || weekdayOfDay(newYear + 1) == kSunday || weekdayOfDay(newYear + 2) == kSunday)
        fixed.push_back({newYear + 3, "农历年初四"});
    std::vector<Holiday> movable = {
        {dayOf(year, 1, 1), "元旦"},
        {easter - 2, "耶稣受难节"},
        {easter - 1, "耶稣受难节翌日"},
        {easter + 1, "复活节星期一"},
        {chingMingDay(year), "清明节"},
        {dayOf(year, 5, 1), "劳动节"},
        {lunar(4, 8), "佛诞"},
        {lunar(5, 5), "端午节"},
        {dayOf(year, 7, 1), "香港特区成立纪念日"},
        {lunar(8, 16), "中秋节翌日"},
        {dayOf(year, 10, 1), "国庆日"},
        {lunar(9, 9), "重阳节"},
        {dayOf(year, 12, 25), "圣诞节"},
    };
    // The first weekday (not a Sunday) after Christmas.
    const long boxing = weekdayOfDay(dayOf(year, 12, 26)) == kSunday ? dayOf(year, 12, 27) : dayOf(year, 12, 26);
    movable.push_back({boxing, "圣诞节后第一个周日"});
    std::sort(movable.begin(), movable.end(), [](const Holiday& a, const Holiday& b) { return a.day < b.day; });

    // Holidays that fall on their own weekday stay; a Sunday one, or one
    // that meets another, goes to the next day that is neither.
    std::map<long, std::string> taken;
    for (const auto& holiday : fixed) taken.emplace(holiday.day, holiday.name);
    std::vector<Holiday> toMove;
    for (const auto& holiday : movable) {
        if (weekdayOfDay(holiday.day) == kSunday || taken.contains(holiday.day))
            toMove.push_back(holiday);
        else
            taken.emplace(holiday.day, holiday.name);
    }
    for (const auto& holiday : toMove) {
        long day = holiday.day + 1;
        while (weekdayOfDay(day) == kSunday || taken.contains(day)) ++day;
        taken.emplace(day, holiday.name + "补假");
    }

    std::vector<CalendarDay> days;
    for (const auto& [day, name] : taken)
        if (weekdayOfDay(day) != kSunday) days.push_back(entry("hk", day, DayKind::Closed, name));
    // The exchange trades only the morning on the eves of the Lunar New
    // Year, Christmas and the New Year, when they are weekdays it trades at all.
    for (const auto& [day, name] : std::vector<Holiday>{
             {newYear - 1, "农历除夕"}, {dayOf(year, 12, 24), "平安夜"}, {dayOf(year, 12, 31), "新年前夕"}}) {
        if (weekdayOfDay(day) < kSaturday && !taken.contains(day))
            days.push_back(entry("hk", day, DayKind::Half, name));
    }
    return days;
}

std::vector<CalendarDay> mainlandDays(int year, const std::vector<LunarMonthStart>& published) {
    const long newYear = lunarMonthStart(year, 1, published);
    std::vector<Holiday> statutory = {
        {dayOf(year, 1, 1), "元旦"},
        {newYear - 1, "春节"}, {newYear, "春节"}, {newYear + 1, "春节"}, {newYear + 2, "春节"},
        {chingMingDay(year), "清明节"},
        {dayOf(year, 5, 1), "劳动节"}, {dayOf(year, 5, 2), "劳动节"},
        {lunarMonthStart(year, 5, published) + 4, "端午节"},
        {lunarMonthStart(year, 8, published) + 14, "中秋节"},
        {dayOf(year, 10, 1), "国庆节"}, {dayOf(year, 10, 2), "国庆节"}, {dayOf(year, 10, 3), "国庆节"},
    };
    std::map<long, std::string> days;
    for (const auto& holiday : statutory) days.emplace(holiday.day, holiday.name);
    std::vector<CalendarDay> out;
    for (const auto& [day, name] : days) out.push_back(entry("cn", day, DayKind::Closed, name));
    return out;
}

}  // namespace

long lunarMonthStart(int year, int month, const std::vector<LunarMonthStart>& published) {
    for (const auto& start : published)
        if (start.lunarYear == year && start.month == month) return *daysOfDateKey(start.start);
    return icuLunarMonthStart(year, month);
}

long easterSunday(int year) {
    // Anonymous Gregorian algorithm (Meeus/Jones/Butcher).
    const int a = year % 19;
    const int b = year / 100;
    const int c = year % 100;
    const int d = b / 4;
    const int e = b % 4;
    const int f = (b + 8) / 25;
    const int g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4;
    const int k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int month = (h + l - 7 * m + 114) / 31;
    const int day = (h + l - 7 * m + 114) % 31 + 1;
    return dayOf(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
}

long chingMingDay(int year) {
    // The solar term's usual formula for 2001–2099: [Y·0.2422 + 4.81] − [Y/4]
    // with Y the year within the century; later centuries shift the constant.
    const int y = year % 100;
    const double constant = year < 2100 ? 4.81 : 5.52;
    const int day = static_cast<int>(std::floor(y * 0.2422 + constant)) - y / 4;
    return dayOf(year, 4, static_cast<unsigned>(day));
}

std::vector<CalendarDay> ruleDays(std::string_view market, int year, const std::vector<LunarMonthStart>& published) {
    std::vector<CalendarDay> days = market == "us"   ? usDays(year)
                                    : market == "hk" ? hongKongDays(year, published)
                                                     : mainlandDays(year, published);
    std::sort(days.begin(), days.end(), [](const CalendarDay& a, const CalendarDay& b) { return a.date < b.date; });
    return days;
}

}  // namespace drovix::core
