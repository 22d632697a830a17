/*
 * Checks the market calendar from several sides: local clocks, trading phases, shipped year files,
 * holiday rules, learned corrections, opening hours and the search for the next session. Instants
 * are built from a wall-clock time and a stated UTC offset, so the expected results do not lean on
 * the zone lookup under test. The 2026 table serves two tests, one probing the phase at a chosen
 * hour and one comparing the stored entries, while the rule tests compare computed days with
 * stored and written-out lists. Learned days are shared state in the calendar, so the test that
 * sets them clears them again before it ends.
 */
#include "state/market_calendar.h"

#include "state/calendar_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace drovix::core {
namespace {

// Wall-clock time at a fixed UTC offset, so each case states the offset the
// zone should have on that date.
EpochMs at(int year, unsigned month, unsigned day, int hour, int minute, int utcOffsetHours) {
    using namespace std::chrono;
    // Going through sys_days turns the calendar date into a day count, to which hours and minutes
    // can then be added.
    const sys_days date = year_month_day{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
    // This holds the local wall-clock time as though it were UTC; the next line takes the offset
    // off. For 10:05 in Beijing, 10:05 minus 8 hours gives 02:05 UTC. For 21:00 in a New York
    // summer, subtracting -4 adds four hours and lands on 01:00 UTC of the following day.
    const auto local = date + hours{hour} + minutes{minute};
    return duration_cast<milliseconds>((local - hours{utcOffsetHours}).time_since_epoch()).count();
}

// The offset is fixed at +8 for the whole year, so one helper serves every Beijing date used here.
EpochMs beijing(int y, unsigned m, unsigned d, int hh, int mm) { return at(y, m, d, hh, mm, 8); }
// The offset applies whatever the date, so the caller must pick the helper that fits the season.
// Taking the summer helper for a January date would move the instant by an hour and could put a
// boundary case in the wrong phase.
EpochMs newYorkSummer(int y, unsigned m, unsigned d, int hh, int mm) { return at(y, m, d, hh, mm, -4); }
EpochMs newYorkWinter(int y, unsigned m, unsigned d, int hh, int mm) { return at(y, m, d, hh, mm, -5); }

TEST(ZoneClock, ReportsLocalDateMinutesAndWeekday) {
    // Minutes count from local midnight, so 10:05 is 10 * 60 + 5 = 605.
    const ZoneClock clock = zoneClock(beijing(2026, 2, 16, 10, 5), kShanghaiZone);
    EXPECT_EQ(clock.dateKey, "2026-02-16");
    EXPECT_EQ(clock.minutes, 605);
    EXPECT_EQ(clock.weekday, Weekday::Monday);

    // 02:00 Beijing on a Tuesday is still Monday afternoon in New York.
    const ZoneClock ny = zoneClock(beijing(2026, 2, 17, 2, 0), kNewYorkZone);
    // 02:00 on the 17th in Beijing is 18:00 UTC on the 16th, and five hours less gives 13:00 in
    // New York. The date key and the weekday must both step back with the clock.
    EXPECT_EQ(ny.dateKey, "2026-02-16");
    EXPECT_EQ(ny.minutes, 13 * 60);
    EXPECT_EQ(ny.weekday, Weekday::Monday);
}

TEST(ZoneClock, FollowsNewYorkDaylightSavingBothWays) {
    // 2026 switches: 8 March 02:00 EST -> EDT, 1 November 02:00 EDT -> EST.
    EXPECT_EQ(zoneClock(at(2026, 3, 8, 6, 59, 0), kNewYorkZone).minutes, 1 * 60 + 59);  // EST
    // One real minute after the line above, the local clock goes from 119 to 180 minutes: 07:00
    // UTC is already read at -4, so the local hour from 02:00 to 03:00 does not occur.
    EXPECT_EQ(zoneClock(at(2026, 3, 8, 7, 0, 0), kNewYorkZone).minutes, 3 * 60);        // EDT
    EXPECT_EQ(zoneClock(at(2026, 11, 1, 5, 59, 0), kNewYorkZone).minutes, 1 * 60 + 59);  // EDT
    // Here the clock runs backwards, from 119 to 60 minutes within one real minute. Local minutes
    // therefore do not always grow with the instant, and 01:00 to 01:59 occurs twice on this date.
    EXPECT_EQ(zoneClock(at(2026, 11, 1, 6, 0, 0), kNewYorkZone).minutes, 1 * 60);        // EST again
}

// One row of the phase table. Most rows sit on or one minute beside a boundary, so that a phase
// starting a minute early or late is caught.
struct SessionCase {
    // Printed when the row fails. It holds spaces and colons, which GoogleTest does not allow in
    // test names, so the suite names its cases by index instead.
    const char* name;
    const char* market;
    EpochMs instant;
    // Passed on as the third argument of marketSession. For the US market it decides whether night
    // hours count: Sunday 21:00 is Overnight with it and Closed without it.
    bool overnight;
    Session expected;
};

// Carries no state of its own; it only hands one SessionCase to each run of the test.
class SessionTable : public ::testing::TestWithParam<SessionCase> {};

TEST_P(SessionTable, GivesThePhase) {
    const SessionCase& c = GetParam();
    // Comparing names instead of enum values makes a failure show the phases as text. It relies on
    // each phase having a name of its own.
    EXPECT_EQ(sessionName(marketSession(c.market, c.instant, c.overnight)), sessionName(c.expected)) << c.name;
}

// 2026-05-20 is a Wednesday with all three markets open.
INSTANTIATE_TEST_SUITE_P(
    Calendar, SessionTable,
    ::testing::Values(
        SessionCase{"cn closed day (spring festival Monday)", "cn", beijing(2026, 2, 16, 10, 0), false, Session::Closed},
        SessionCase{"cn 09:15 auction", "cn", beijing(2026, 5, 20, 9, 15), false, Session::PreMarket},
        SessionCase{"cn 09:29", "cn", beijing(2026, 5, 20, 9, 29), false, Session::PreMarket},
        SessionCase{"cn 09:30", "cn", beijing(2026, 5, 20, 9, 30), false, Session::Regular},
        SessionCase{"cn 14:59", "cn", beijing(2026, 5, 20, 14, 59), false, Session::Regular},
        SessionCase{"cn 15:00", "cn", beijing(2026, 5, 20, 15, 0), false, Session::AfterHours},
        SessionCase{"cn 09:14", "cn", beijing(2026, 5, 20, 9, 14), false, Session::Closed},
        SessionCase{"cn 11:29", "cn", beijing(2026, 5, 20, 11, 29), false, Session::Regular},
        SessionCase{"cn 11:30", "cn", beijing(2026, 5, 20, 11, 30), false, Session::LunchBreak},
        SessionCase{"cn 13:00", "cn", beijing(2026, 5, 20, 13, 0), false, Session::Regular},
        SessionCase{"cn 15:29", "cn", beijing(2026, 5, 20, 15, 29), false, Session::AfterHours},
        SessionCase{"cn 15:30", "cn", beijing(2026, 5, 20, 15, 30), false, Session::Closed},
        SessionCase{"cn saturday", "cn", beijing(2026, 5, 23, 10, 0), false, Session::Closed},
        SessionCase{"cn new year 2027", "cn", beijing(2027, 1, 1, 10, 0), false, Session::Closed},
        SessionCase{"cn 2027 after spring festival", "cn", beijing(2027, 2, 15, 10, 0), false, Session::Regular},
        SessionCase{"hk 2027 lunar new year eve half day", "hk", beijing(2027, 2, 5, 12, 30), false, Session::AfterHours},
        SessionCase{"us 2027 good friday", "us", newYorkSummer(2027, 3, 26, 11, 0), false, Session::Closed},
        SessionCase{"cn national day", "cn", beijing(2026, 10, 7, 10, 0), false, Session::Closed},
        SessionCase{"cn bare ticker counts as cn", "SH", beijing(2026, 5, 20, 10, 0), false, Session::Regular},
        SessionCase{"hk 08:59", "hk", beijing(2026, 5, 20, 8, 59), false, Session::Closed},
        SessionCase{"hk 09:00", "hk", beijing(2026, 5, 20, 9, 0), false, Session::PreMarket},
        SessionCase{"hk 09:29", "hk", beijing(2026, 5, 20, 9, 29), false, Session::PreMarket},
        SessionCase{"hk 09:30", "hk", beijing(2026, 5, 20, 9, 30), false, Session::Regular},
        SessionCase{"hk half day 09:00", "hk", beijing(2026, 12, 24, 9, 0), false, Session::PreMarket},
        SessionCase{"hk half day 12:09", "hk", beijing(2026, 12, 24, 12, 9), false, Session::Regular},
        SessionCase{"hk half day 12:10", "hk", beijing(2026, 12, 24, 12, 10), false, Session::AfterHours},
        SessionCase{"hk half day 12:59", "hk", beijing(2026, 12, 24, 12, 59), false, Session::AfterHours},
        SessionCase{"hk half day 13:00", "hk", beijing(2026, 12, 24, 13, 0), false, Session::Closed},
        SessionCase{"hk 12:10 lunch", "hk", beijing(2026, 5, 20, 12, 10), false, Session::LunchBreak},
        SessionCase{"hk half day 12:05", "hk", beijing(2026, 12, 24, 12, 5), false, Session::Regular},
        SessionCase{"hk half day 12:30", "hk", beijing(2026, 12, 24, 12, 30), false, Session::AfterHours},
        SessionCase{"hk half day 14:00", "hk", beijing(2026, 12, 24, 14, 0), false, Session::Closed},
        SessionCase{"hk 12:05 lunch", "hk", beijing(2026, 5, 20, 12, 5), false, Session::LunchBreak},
        SessionCase{"hk 16:05", "hk", beijing(2026, 5, 20, 16, 5), false, Session::Regular},
        SessionCase{"hk 16:10", "hk", beijing(2026, 5, 20, 16, 10), false, Session::AfterHours},
        SessionCase{"hk 18:00", "hk", beijing(2026, 5, 20, 18, 0), false, Session::Closed},
        SessionCase{"hk easter monday", "hk", beijing(2026, 4, 6, 10, 0), false, Session::Closed},
        SessionCase{"us 15:59", "us", newYorkSummer(2026, 5, 20, 15, 59), false, Session::Regular},
        SessionCase{"us 16:00", "us", newYorkSummer(2026, 5, 20, 16, 0), false, Session::AfterHours},
        SessionCase{"us early close 12:59", "us", newYorkWinter(2026, 11, 27, 12, 59), false, Session::Regular},
        SessionCase{"us early close 13:00", "us", newYorkWinter(2026, 11, 27, 13, 0), false, Session::AfterHours},
        SessionCase{"us early close 16:59", "us", newYorkWinter(2026, 11, 27, 16, 59), false, Session::AfterHours},
        SessionCase{"us early close 17:00", "us", newYorkWinter(2026, 11, 27, 17, 0), true, Session::Closed},
        SessionCase{"us christmas eve 13:00", "us", newYorkWinter(2026, 12, 24, 13, 0), false, Session::AfterHours},
        SessionCase{"us early close 13:30", "us", newYorkWinter(2026, 11, 27, 13, 30), false, Session::AfterHours},
        SessionCase{"us early close 17:30", "us", newYorkWinter(2026, 11, 27, 17, 30), true, Session::Closed},
        SessionCase{"us friday 21:00", "us", newYorkSummer(2026, 5, 22, 21, 0), true, Session::Closed},
        SessionCase{"us sunday 21:00", "us", newYorkSummer(2026, 5, 17, 21, 0), true, Session::Overnight},
        SessionCase{"us sunday before memorial day", "us", newYorkSummer(2026, 5, 24, 21, 0), true, Session::Closed},
        SessionCase{"us sunday 21:00 no flag", "us", newYorkSummer(2026, 5, 17, 21, 0), false, Session::Closed},
        SessionCase{"us monday 03:00", "us", newYorkSummer(2026, 5, 18, 3, 0), true, Session::Overnight},
        SessionCase{"us monday 03:00 no flag", "us", newYorkSummer(2026, 5, 18, 3, 0), false, Session::Closed},
        SessionCase{"us eve of closed day", "us", newYorkSummer(2026, 7, 2, 21, 0), true, Session::Closed},
        SessionCase{"us closed day night", "us", newYorkSummer(2026, 7, 3, 2, 0), true, Session::Closed},
        SessionCase{"us wednesday 20:00", "us", newYorkSummer(2026, 5, 20, 20, 0), true, Session::Overnight},
        SessionCase{"us wednesday 19:59", "us", newYorkSummer(2026, 5, 20, 19, 59), true, Session::AfterHours},
        SessionCase{"us 04:00", "us", newYorkSummer(2026, 5, 20, 4, 0), true, Session::PreMarket},
        SessionCase{"us summer 21:29 beijing", "us", beijing(2026, 7, 15, 21, 29), false, Session::PreMarket},
        SessionCase{"us summer 21:30 beijing", "us", beijing(2026, 7, 15, 21, 30), false, Session::Regular},
        SessionCase{"us winter 22:29 beijing", "us", beijing(2026, 1, 14, 22, 29), false, Session::PreMarket},
        SessionCase{"us winter 22:30 beijing", "us", beijing(2026, 1, 14, 22, 30), false, Session::Regular},
        SessionCase{"us sunday night before spring forward", "us", newYorkWinter(2026, 3, 7, 21, 0), true,
                    Session::Closed},
        SessionCase{"us sunday night after spring forward", "us", newYorkSummer(2026, 3, 8, 21, 0), true,
                    Session::Overnight}),
    [](const ::testing::TestParamInfo<SessionCase>& info) { return "case" + std::to_string(info.index); });

// Every date of the 2026 sets, with the session it forces at an hour that is
// regular trading on an ordinary weekday of that market.
struct FixedDate {
    const char* market;
    unsigned month;
    unsigned day;
    Session atProbe;  // closed days: Closed; half and early-close days: AfterHours
};

// Each row gives the market, the date and the phase expected at the probe hour, and that phase
// also stands for the kind of day. Year2026IsTheFixedTable turns it back into closed, half or
// early, so changing a row affects both tests.
std::vector<FixedDate> fixedDates2026() {
    std::vector<FixedDate> out;
    // Appends one row per month and day pair, all with the same session. The market pointer is
    // stored as it is, which works because the callers pass string literals.
    auto add = [&](const char* market, std::initializer_list<std::pair<unsigned, unsigned>> dates, Session s) {
        for (auto [m, d] : dates) out.push_back({market, m, d, s});
    };
    // Weekend dates inside a break are listed too, such as Saturday 3 January and Sunday 15
    // February. They must stay, because the 2026 comparison does not filter weekends out.
    add("cn",
        {{1, 1}, {1, 2}, {1, 3}, {2, 15}, {2, 16}, {2, 17}, {2, 18}, {2, 19}, {2, 20}, {2, 21}, {2, 22},
         {2, 23}, {4, 4}, {4, 5}, {4, 6}, {5, 1}, {5, 2}, {5, 3}, {5, 4}, {5, 5}, {6, 19}, {6, 20}, {6, 21},
         {9, 25}, {9, 26}, {9, 27}, {10, 1}, {10, 2}, {10, 3}, {10, 4}, {10, 5}, {10, 6}, {10, 7}},
        Session::Closed);
    add("hk",
        {{1, 1}, {2, 17}, {2, 18}, {2, 19}, {4, 3}, {4, 4}, {4, 6}, {4, 7}, {5, 1}, {5, 25}, {6, 19}, {7, 1},
         {9, 26}, {10, 1}, {10, 19}, {12, 25}, {12, 26}},
        Session::Closed);
    // Half days: trading ends at 12:10, so the 12:30 probe falls after hours, where an ordinary
    // Hong Kong day would be at lunch.
    add("hk", {{2, 16}, {12, 24}, {12, 31}}, Session::AfterHours);
    add("us", {{1, 1}, {1, 19}, {2, 16}, {4, 3}, {5, 25}, {6, 19}, {7, 3}, {9, 7}, {11, 26}, {12, 25}},
        Session::Closed);
    // Early closes at 13:00 New York time, which puts the 14:00 probe after hours instead of in
    // regular trading.
    add("us", {{11, 27}, {12, 24}}, Session::AfterHours);
    return out;
}

TEST(FixedDates2026, EachDateClosesOrShortensItsMarket) {
    const auto dates = fixedDates2026();
    // The lists add up to 33 for cn, 17 + 3 for hk and 10 + 2 for us, which makes 65. A row
    // dropped by accident would otherwise just be tested no more, so adding or removing a date
    // means changing this number too.
    ASSERT_EQ(dates.size(), 65u);
    // The New York offset below is chosen by month alone: -4 from March to October, -5 otherwise.
    // The clocks really change on 8 March and 1 November, so this fits the listed US dates, none
    // of which falls in the first week of March. A new row there would need its own offset.
    for (const FixedDate& d : dates) {
        const std::string market = d.market;
        // cn: 14:00; hk: 12:30 (lunch on a normal day, after-hours on a half
        // day); us: 14:00 New York (regular, or after an early close).
        const EpochMs probe = market == "us" ? at(2026, d.month, d.day, 14, 0, d.month >= 3 && d.month < 11 ? -4 : -5)
                              : market == "hk" ? beijing(2026, d.month, d.day, 12, 30)
                                               : beijing(2026, d.month, d.day, 14, 0);
        const std::string date = market + " 2026-" + std::to_string(d.month) + "-" + std::to_string(d.day);
        EXPECT_EQ(sessionName(marketSession(market, probe, false)), sessionName(d.atProbe)) << date;
        // Half days and early closes still count as trading days; only the rows expected to be
        // Closed do not.
        EXPECT_EQ(isTradingDay(market, probe), d.atProbe != Session::Closed) << date;
    }
    // The day after the mainland's spring festival break trades again.
    EXPECT_EQ(marketSession("cn", beijing(2026, 2, 24, 14, 0)), Session::Regular);
}

// Dates of one market's entries of a year, "date kind", weekends left out
// unless asked for.
std::set<std::string> entriesOf(const std::vector<CalendarDay>& days, std::string_view market, bool weekends = true) {
    // A set puts the entries in date order and merges repeats, so the order in which days are
    // stored does not influence a comparison.
    std::set<std::string> out;
    for (const auto& day : days) {
        if (day.market != market) continue;
        // Weekdays are numbered from Monday as 0, so 5 and 6 are Saturday and Sunday. The parsed
        // date is dereferenced without a check, so the days passed in must carry valid date keys.
        if (!weekends && weekdayOfDay(*daysOfDateKey(day.date)) >= 5) continue;
        // Gives texts such as "2027-11-26 early". Kind and date are compared together, so a half
        // day stored as closed is a mismatch too.
        out.insert(day.date + " " + std::string(dayKindName(day.kind)));
    }
    return out;
}

// Looks the lunar table up by file name among the embedded files. If it does not parse, value()
// throws and the calling test fails.
std::vector<LunarMonthStart> shippedLunarStarts() {
    for (const auto& file : embeddedCalendarFiles())
        if (file.name == "lunar-months.json") return parseLunarMonthStarts(file.text).value();
    // With no such file the list is empty, and lunarMonthStart then works from its own
    // calculation, which gives a different day for 2027.
    return {};
}

TEST(CalendarData, EveryShippedFileReadsWhole) {
    int years = 0;
    for (const auto& file : embeddedCalendarFiles()) {
        // The lunar table has a format of its own, so it goes to its own parser and does not count
        // as a year.
        if (file.name == "lunar-months.json") {
            EXPECT_TRUE(parseLunarMonthStarts(file.text)) << file.name;
            continue;
        }
        const auto parsed = parseCalendarYearFile(file.text);
        // This must be an ASSERT, since the lines below read through parsed.
        ASSERT_TRUE(parsed) << file.name << ": " << parsed.error();
        // The file name has to agree with the year inside it, for example 2027.json with
        // "year":2027.
        EXPECT_EQ(std::string(file.name), std::to_string(parsed->year) + ".json");
        for (const auto& day : parsed->days)
            if (day.source == DaySource::Published) EXPECT_FALSE(day.notice.empty()) << day.date;
        ++years;
    }
    // Guards against the loop passing because hardly any year files were embedded.
    EXPECT_GE(years, 2);
}

TEST(CalendarData, RejectsFilesThatWouldBeHalfRead) {
    // The entries that hold a day each depart in one respect from a plain closed New Year's Day: a
    // date outside the file's year, an unknown market, an unknown kind, a published day with no
    // notice, a name in English, the source "learned", and 30 February. The last two have a year
    // given as text and no JSON at all. One bad entry must make the whole file fail, not just be
    // skipped.
    const char* bad[] = {
        R"({"year":2027,"days":[{"market":"cn","date":"2028-01-01","kind":"closed","name":"元旦","source":"estimated"}]})",
        R"({"year":2027,"days":[{"market":"jp","date":"2027-01-01","kind":"closed","name":"元旦","source":"estimated"}]})",
        R"({"year":2027,"days":[{"market":"cn","date":"2027-01-01","kind":"shut","name":"元旦","source":"estimated"}]})",
        R"({"year":2027,"days":[{"market":"cn","date":"2027-01-01","kind":"closed","name":"元旦","source":"published"}]})",
        R"({"year":2027,"days":[{"market":"cn","date":"2027-01-01","kind":"closed","name":"New Year","source":"estimated"}]})",
        R"({"year":2027,"days":[{"market":"cn","date":"2027-01-01","kind":"closed","name":"元旦","source":"learned"}]})",
        R"({"year":2027,"days":[{"market":"cn","date":"2027-02-30","kind":"closed","name":"元旦","source":"estimated"}]})",
        R"({"year":"2027","days":[]})",
        "not json",
    };
    for (const char* text : bad) EXPECT_FALSE(parseCalendarYearFile(text)) << text;
}

// The 2026 tables exactly as given: every closed, half and early day and no other.
TEST(CalendarData, Year2026IsTheFixedTable) {
    const auto days = calendarDaysOfYear(2026);
    std::map<std::string, std::set<std::string>> expected;
    for (const FixedDate& d : fixedDates2026()) {
        char date[16];
        // Zero padding is needed to match the date keys: month 1 and day 2 become 2026-01-02.
        std::snprintf(date, sizeof date, "2026-%02u-%02u", d.month, d.day);
        // Closed at the probe means a closed day. What remains is a shortened day, called "early"
        // in the US and "half" elsewhere, so December 24 gives "half" for hk and "early" for us.
        const char* kind = d.atProbe == Session::Closed ? "closed" : std::string(d.market) == "us" ? "early" : "half";
        expected[d.market].insert(std::string(date) + " " + kind);
    }
    // Whole sets are compared, so an extra entry fails just as a missing one does.
    for (const char* market : {"cn", "hk", "us"}) EXPECT_EQ(entriesOf(days, market), expected[market]) << market;
    for (const auto& day : days) EXPECT_EQ(day.source, DaySource::Published) << day.market << " " << day.date;
}

TEST(CalendarData, Year2027AsPublished) {
    const auto days = calendarDaysOfYear(2027);
    // Holidays on a weekend show up on the weekday that replaces them: 4 July 2027 is a Sunday and
    // gives 5 July, while 25 December is a Saturday and gives 24 December. The early close stands
    // last only in the text, as the set sorts it.
    EXPECT_EQ(entriesOf(days, "us"),
              (std::set<std::string>{"2027-01-01 closed", "2027-01-18 closed", "2027-02-15 closed", "2027-03-26 closed",
                                     "2027-05-31 closed", "2027-06-18 closed", "2027-07-05 closed", "2027-09-06 closed",
                                     "2027-11-25 closed", "2027-12-24 closed", "2027-11-26 early"}));
    // The mainland's weekdays off: the State Council's notice for 2027.
    EXPECT_EQ(entriesOf(days, "cn", false),
              (std::set<std::string>{"2027-01-01 closed", "2027-02-05 closed", "2027-02-08 closed", "2027-02-09 closed",
                                     "2027-02-10 closed", "2027-02-11 closed", "2027-02-12 closed", "2027-04-05 closed",
                                     "2027-05-03 closed", "2027-05-04 closed", "2027-05-05 closed", "2027-06-09 closed",
                                     "2027-09-15 closed", "2027-10-01 closed", "2027-10-04 closed", "2027-10-05 closed",
                                     "2027-10-06 closed", "2027-10-07 closed"}));
    // A make-up working Sunday is still no trading day.
    EXPECT_FALSE(isTradingDay("cn", beijing(2027, 2, 14, 10, 0)));
    EXPECT_EQ(calendarDay("cn", "2027-02-10")->name, "春节");
    // This date still counts as an estimate, the sort of entry that a single learned sign can
    // overturn.
    EXPECT_EQ(calendarDay("hk", "2027-02-09")->source, DaySource::Estimated);
}

// The rules must give what the published lists of past and present years
// say, and agree with every 2027 date entered.
TEST(CalendarRules, MatchPublishedYears) {
    const auto lunar = shippedLunarStarts();
    // Brings the computed days into the same "date kind" form as the stored ones, using the
    // shipped lunar table, so both sides can be compared directly.
    auto rules = [&](const char* market, int year, bool weekends = true) {
        return entriesOf(ruleDays(market, year, lunar), market, weekends);
    };
    // For Hong Kong and the US the rules must give exactly the stored entries, weekend dates
    // included. The mainland is held only to a subset further down, since its published breaks
    // also contain days that the statutory rules do not give.
    EXPECT_EQ(rules("hk", 2026), entriesOf(calendarDaysOfYear(2026), "hk"));
    EXPECT_EQ(rules("us", 2026), entriesOf(calendarDaysOfYear(2026), "us"));
    EXPECT_EQ(rules("hk", 2027), entriesOf(calendarDaysOfYear(2027), "hk"));
    EXPECT_EQ(rules("us", 2027), entriesOf(calendarDaysOfYear(2027), "us"));
    // Hong Kong's gazette for 2024 (the second day of the Lunar New Year a
    // Sunday, so the fourth is a holiday), and half days on the eves.
    EXPECT_EQ(rules("hk", 2024, false),
              (std::set<std::string>{"2024-01-01 closed", "2024-02-09 half", "2024-02-12 closed", "2024-02-13 closed",
                                     "2024-03-29 closed", "2024-04-01 closed", "2024-04-04 closed", "2024-05-01 closed",
                                     "2024-05-15 closed", "2024-06-10 closed", "2024-07-01 closed", "2024-09-18 closed",
                                     "2024-10-01 closed", "2024-10-11 closed", "2024-12-24 half", "2024-12-25 closed",
                                     "2024-12-26 closed", "2024-12-31 half"}));
    // NYSE 2022: New Year's Day a Saturday closes no Friday before it.
    EXPECT_EQ(rules("us", 2022),
              (std::set<std::string>{"2022-01-17 closed", "2022-02-21 closed", "2022-04-15 closed", "2022-05-30 closed",
                                     "2022-06-20 closed", "2022-07-04 closed", "2022-09-05 closed", "2022-11-24 closed",
                                     "2022-11-25 early", "2022-12-26 closed"}));
    // Christmas 2021 and New Year's Day 2022 both fall on a Saturday, but only Christmas moves to
    // the Friday before. The two checks keep the rule from treating them alike.
    EXPECT_TRUE(rules("us", 2021).contains("2021-12-24 closed"));
    EXPECT_FALSE(rules("us", 2021).contains("2021-12-31 closed"));
    // The mainland's statutory weekdays of 2026 and 2027 are all among the
    // published days off.
    for (int year : {2026, 2027})
        for (const auto& day : rules("cn", year, false))
            EXPECT_TRUE(entriesOf(calendarDaysOfYear(year), "cn").contains(day)) << day;
}

TEST(CalendarRules, LunarDatesCheckedAgainstPublishedOnes) {
    const auto lunar = shippedLunarStarts();
    // ICU puts the 2027 new moon (23:56 Beijing time) a day late.
    EXPECT_EQ(dateKeyOfDay(lunarMonthStart(2027, 1, lunar)), "2027-02-06");
    // With an empty table the calculated start is 7 February, one day after the true one. This
    // pins down that the table takes precedence over the calculation and is needed for 2027.
    EXPECT_EQ(dateKeyOfDay(lunarMonthStart(2027, 1, {})), "2027-02-07");
    EXPECT_EQ(dateKeyOfDay(lunarMonthStart(2030, 1, lunar)), "2030-02-03");
    EXPECT_EQ(dateKeyOfDay(lunarMonthStart(2026, 1, lunar)), "2026-02-17");
    EXPECT_EQ(dateKeyOfDay(lunarMonthStart(2028, 1, lunar)), "2028-01-26");
    // The movable holidays hang on this date: Good Friday is two days earlier, 26 March 2027,
    // which is the closed day in the 2027 US list.
    EXPECT_EQ(dateKeyOfDay(easterSunday(2027)), "2027-03-28");
    EXPECT_EQ(dateKeyOfDay(easterSunday(2028)), "2028-04-16");
    // The day shifts between 4 and 5 April from year to year, so one year of each is checked.
    EXPECT_EQ(dateKeyOfDay(chingMingDay(2024)), "2024-04-04");
    EXPECT_EQ(dateKeyOfDay(chingMingDay(2027)), "2027-04-05");
}

TEST(CalendarRules, LaterYearsAreEstimated) {
    // 2028: New Year's Day a Saturday, Independence Day a Tuesday (early
    // close the Monday before), Christmas a Monday (no Sunday early close).
    EXPECT_FALSE(calendarDay("us", "2027-12-31"));
    EXPECT_FALSE(calendarDay("us", "2028-01-01") && calendarDay("us", "2028-01-03"));
    // Two days before the Easter Sunday of 16 April 2028 checked above.
    EXPECT_EQ(calendarDay("us", "2028-04-14")->name, "耶稣受难日");
    EXPECT_EQ(calendarDay("us", "2028-07-03")->kind, DayKind::Early);
    EXPECT_EQ(calendarDay("us", "2028-12-25")->kind, DayKind::Closed);
    EXPECT_EQ(calendarDay("us", "2028-12-25")->source, DaySource::Estimated);
    // The estimated early close must reach the phases as well: 14:00 is past the 13:00 close,
    // where an ordinary Monday would still be in regular trading.
    EXPECT_EQ(marketSession("us", newYorkSummer(2028, 7, 3, 14, 0)), Session::AfterHours);
    // Lunar New Year 2028 on Wednesday 26 January: Hong Kong closes three
    // days, the mainland its four statutory ones (bridge days unknown).
    for (const char* date : {"2028-01-26", "2028-01-27", "2028-01-28"})
        EXPECT_EQ(calendarDay("hk", date)->kind, DayKind::Closed) << date;
    // The eve is a half day in Hong Kong but already a full holiday on the mainland, whose list
    // below therefore starts on the 25th.
    EXPECT_EQ(calendarDay("hk", "2028-01-25")->kind, DayKind::Half);
    for (const char* date : {"2028-01-25", "2028-01-26", "2028-01-27", "2028-01-28"})
        EXPECT_EQ(calendarDay("cn", date)->name, "春节") << date;
    EXPECT_FALSE(isTradingDay("cn", beijing(2028, 1, 26, 10, 0)));
    // 31 January is the Monday after the four statutory days and the weekend. It counts as open
    // because the estimate adds no bridge days.
    EXPECT_TRUE(isTradingDay("cn", beijing(2028, 1, 31, 10, 0)));
}

TEST(CalendarBook, LearnedDaysWinOverEstimatesAndNeedASecondSignOverPublished) {
    // In each entry the third value says whether the market traded that day and the fourth how
    // many signs of it were seen. The call replaces the whole learned list and affects every later
    // calendar question in the process.
    setLearnedDays({
        {"hk", "2027-07-22", false, 1, 0, 0},   // a typhoon on an ordinary day
        {"hk", "2027-05-13", true, 1, 0, 0},    // an estimated holiday that traded
        {"cn", "2027-06-09", true, 1, 0, 0},    // a published holiday: one sign is not enough
        {"us", "2027-11-26", false, 2, 0, 0},   // a published early close, confirmed closed
    });
    EXPECT_FALSE(isTradingDay("hk", beijing(2027, 7, 22, 10, 0)));
    // A learned closure becomes a calendar entry of its own, even on a day that had none before.
    EXPECT_EQ(calendarDay("hk", "2027-07-22")->source, DaySource::Learned);
    EXPECT_TRUE(isTradingDay("hk", beijing(2027, 5, 13, 10, 0)));
    // A learned trading day removes the estimated holiday altogether; the lookup finds no entry,
    // not one marked as open.
    EXPECT_FALSE(calendarDay("hk", "2027-05-13"));
    EXPECT_FALSE(isTradingDay("cn", beijing(2027, 6, 9, 10, 0)));
    // Two signs are enough to overrule a published entry, so the early close turns into a closed
    // day and has no hours left.
    EXPECT_FALSE(marketHours("us", "2027-11-26"));
    // The list for a year has to include learned days too, not just those from the files and the
    // rules.
    const auto year = calendarDaysOfYear(2027, "hk");
    EXPECT_TRUE(std::any_of(year.begin(), year.end(), [](const CalendarDay& d) { return d.date == "2027-07-22"; }));
    // Clearing the list undoes the corrections and keeps them out of tests that run later in the
    // same process. The line below confirms that the typhoon day trades again.
    setLearnedDays({});
    EXPECT_TRUE(isTradingDay("hk", beijing(2027, 7, 22, 10, 0)));
}

TEST(RegularHours, EachDaysPeriodsOpenAndClose) {
    // Times are minutes from local midnight: 570 is 09:30, 690 is 11:30, 780 is 13:00 and 900 is
    // 15:00.
    struct Case {
        const char* what;
        const char* market;
        const char* date;
        std::vector<TradingPeriod> periods;  // empty: no trading that day
        // The minute at which Regular gives way to AfterHours. It can lie beyond the last period:
        // in Hong Kong that period ends at 960 (16:00), while the close is 970 (16:10) because of
        // the auction. Rows without trading hold 0, which is not compared.
        int close;
    };
    const std::vector<Case> cases = {
        {"cn ordinary day with its lunch break", "cn", "2026-05-20", {{570, 690}, {780, 900}}, 900},
        {"cn spring festival", "cn", "2026-02-16", {}, 0},
        {"cn saturday", "cn", "2026-05-23", {}, 0},
        {"hk ordinary day, closing auction to 16:10", "hk", "2026-05-20", {{570, 720}, {780, 960}}, 970},
        {"hk christmas eve half day, auction to 12:10", "hk", "2026-12-24", {{570, 720}}, 730},
        {"hk lunar new year eve 2027", "hk", "2027-02-05", {{570, 720}}, 730},
        {"hk christmas", "hk", "2026-12-25", {}, 0},
        {"us ordinary day", "us", "2026-05-20", {{570, 960}}, 960},
        {"us early close after thanksgiving", "us", "2026-11-27", {{570, 780}}, 780},
        {"us thanksgiving", "us", "2026-11-26", {}, 0},
        {"bare code reads as cn", "SH", "2026-05-20", {{570, 690}, {780, 900}}, 900},
        {"not a date", "cn", "2026-13-01", {}, 0},
    };
    for (const Case& c : cases) {
        const auto hours = regularHours(c.market, c.date);
        // An empty period list stands for "no hours at all", which covers closed days, weekends
        // and the impossible date 2026-13-01 alike.
        ASSERT_EQ(hours.has_value(), !c.periods.empty()) << c.what;
        if (!hours) continue;
        EXPECT_EQ(hours->periods, c.periods) << c.what;
        EXPECT_EQ(hours->open, 570) << c.what;
        EXPECT_EQ(hours->close, c.close) << c.what;
        // The sessions tell the same day: regular through each period and up
        // to the close, the lunch break between.
        const std::string zone(marketZone(c.market));
        // Turns a local minute of the row's date into an instant. The result is dereferenced
        // directly, which works because rows without hours, the invalid date among them, have
        // already been skipped.
        auto sessionAt = [&](int minutes) { return marketSession(c.market, *instantOfLocal(c.date, minutes, zone)); };
        EXPECT_EQ(sessionAt(hours->open - 1), Session::PreMarket) << c.what;
        // Periods include their opening minute and exclude their closing one, so the last regular
        // minute is close - 1: 689, or 11:29, for the mainland morning.
        for (const auto& period : hours->periods) {
            EXPECT_EQ(sessionAt(period.open), Session::Regular) << c.what;
            EXPECT_EQ(sessionAt(period.close - 1), Session::Regular) << c.what;
        }
        if (hours->periods.size() == 2) EXPECT_EQ(sessionAt(hours->periods[0].close), Session::LunchBreak) << c.what;
        // On an ordinary Hong Kong day this is 969, or 16:09: past the last period but still
        // Regular, since the closing auction counts as part of the session.
        EXPECT_EQ(sessionAt(hours->close - 1), Session::Regular) << c.what;
        EXPECT_EQ(sessionAt(hours->close), Session::AfterHours) << c.what;
    }
    // The word on a day decides, whatever the date: an ordinary day without one.
    EXPECT_EQ(regularHoursOfDay("hk", std::nullopt)->close, 970);
    EXPECT_EQ(regularHoursOfDay("us", calendarDay("us", "2026-11-27"))->close, 780);
    // A closed entry yields no hours, whereas the missing entry above yields those of an ordinary
    // day.
    EXPECT_FALSE(regularHoursOfDay("us", calendarDay("us", "2026-11-26")));
}

TEST(NextSession, SkipsClosedDaysToTheNextPhase) {
    // Friday 2027-02-05 16:00: the mainland next trades Monday 15 February.
    EXPECT_EQ(nextSessionStart("cn", beijing(2027, 2, 5, 16, 0), false), beijing(2027, 2, 15, 9, 15));
    // The regular open comes fifteen minutes after the auction phase found above, since this
    // search passes over pre-market.
    EXPECT_EQ(nextRegularOpen("cn", beijing(2027, 2, 5, 16, 0)), beijing(2027, 2, 15, 9, 30));
    // A time that is already inside a phase comes back unchanged, minutes included; it is not
    // moved to the start of that phase.
    EXPECT_EQ(nextSessionStart("cn", beijing(2027, 2, 15, 10, 7), false), beijing(2027, 2, 15, 10, 7));
    // US overnight opens Sunday 20:00 New York.
    EXPECT_EQ(nextSessionStart("us", newYorkWinter(2027, 1, 9, 12, 0), true), newYorkWinter(2027, 1, 10, 20, 0));
    // Without the overnight flag the same Saturday leads past Sunday evening to the pre-market
    // start at 04:00 on Monday.
    EXPECT_EQ(nextSessionStart("us", newYorkWinter(2027, 1, 9, 12, 0), false), newYorkWinter(2027, 1, 11, 4, 0));
}

// These texts are compared word for word, so rewording a label means changing it here as well.
TEST(SessionLabels, AreTheShownTexts) {
    EXPECT_EQ(sessionLabel(Session::PreMarket), "盘前交易");
    EXPECT_EQ(sessionLabel(Session::Regular), "已开市");
    EXPECT_EQ(sessionLabel(Session::LunchBreak), "午间休市");
    EXPECT_EQ(sessionLabel(Session::AfterHours), "盘后交易");
    EXPECT_EQ(sessionLabel(Session::Overnight), "隔夜交易");
    EXPECT_EQ(sessionLabel(Session::Closed), "休市");
    EXPECT_EQ(sessionFromName("lunchBreak"), Session::LunchBreak);
    // An unknown name falls back to Closed and raises no error.
    EXPECT_EQ(sessionFromName("bogus"), Session::Closed);
}

}  // namespace
}  // namespace drovix::core
