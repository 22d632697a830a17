#include "core/market_calendar.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace drovix::core {
namespace {

// Wall-clock time at a fixed UTC offset, so each case states the offset the
// zone should have on that date.
EpochMs at(int year, unsigned month, unsigned day, int hour, int minute, int utcOffsetHours) {
    using namespace std::chrono;
    const sys_days date = year_month_day{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
    const auto local = date + hours{hour} + minutes{minute};
    return duration_cast<milliseconds>((local - hours{utcOffsetHours}).time_since_epoch()).count();
}

EpochMs beijing(int y, unsigned m, unsigned d, int hh, int mm) { return at(y, m, d, hh, mm, 8); }
EpochMs newYorkSummer(int y, unsigned m, unsigned d, int hh, int mm) { return at(y, m, d, hh, mm, -4); }
EpochMs newYorkWinter(int y, unsigned m, unsigned d, int hh, int mm) { return at(y, m, d, hh, mm, -5); }

TEST(ZoneClock, ReportsLocalDateMinutesAndWeekday) {
    const ZoneClock clock = zoneClock(beijing(2026, 2, 16, 10, 5), kShanghaiZone);
    EXPECT_EQ(clock.dateKey, "2026-02-16");
    EXPECT_EQ(clock.minutes, 605);
    EXPECT_EQ(clock.weekday, Weekday::Monday);

    // 02:00 Beijing on a Tuesday is still Monday afternoon in New York.
    const ZoneClock ny = zoneClock(beijing(2026, 2, 17, 2, 0), kNewYorkZone);
    EXPECT_EQ(ny.dateKey, "2026-02-16");
    EXPECT_EQ(ny.minutes, 13 * 60);
    EXPECT_EQ(ny.weekday, Weekday::Monday);
}

TEST(ZoneClock, FollowsNewYorkDaylightSavingBothWays) {
    // 2026 switches: 8 March 02:00 EST -> EDT, 1 November 02:00 EDT -> EST.
    EXPECT_EQ(zoneClock(at(2026, 3, 8, 6, 59, 0), kNewYorkZone).minutes, 1 * 60 + 59);  // EST
    EXPECT_EQ(zoneClock(at(2026, 3, 8, 7, 0, 0), kNewYorkZone).minutes, 3 * 60);        // EDT
    EXPECT_EQ(zoneClock(at(2026, 11, 1, 5, 59, 0), kNewYorkZone).minutes, 1 * 60 + 59);  // EDT
    EXPECT_EQ(zoneClock(at(2026, 11, 1, 6, 0, 0), kNewYorkZone).minutes, 1 * 60);        // EST again
}

struct SessionCase {
    const char* name;
    const char* market;
    EpochMs instant;
    bool overnight;
    Session expected;
};

class SessionTable : public ::testing::TestWithParam<SessionCase> {};

TEST_P(SessionTable, GivesThePhase) {
    const SessionCase& c = GetParam();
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
        SessionCase{"cn outside 2026 only weekends close", "cn", beijing(2027, 1, 1, 10, 0), false, Session::Regular},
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

std::vector<FixedDate> fixedDates2026() {
    std::vector<FixedDate> out;
    auto add = [&](const char* market, std::initializer_list<std::pair<unsigned, unsigned>> dates, Session s) {
        for (auto [m, d] : dates) out.push_back({market, m, d, s});
    };
    add("cn",
        {{1, 1}, {1, 2}, {1, 3}, {2, 15}, {2, 16}, {2, 17}, {2, 18}, {2, 19}, {2, 20}, {2, 21}, {2, 22},
         {2, 23}, {4, 4}, {4, 5}, {4, 6}, {5, 1}, {5, 2}, {5, 3}, {5, 4}, {5, 5}, {6, 19}, {6, 20}, {6, 21},
         {9, 25}, {9, 26}, {9, 27}, {10, 1}, {10, 2}, {10, 3}, {10, 4}, {10, 5}, {10, 6}, {10, 7}},
        Session::Closed);
    add("hk",
        {{1, 1}, {2, 17}, {2, 18}, {2, 19}, {4, 3}, {4, 4}, {4, 6}, {4, 7}, {5, 1}, {5, 25}, {6, 19}, {7, 1},
         {9, 26}, {10, 1}, {10, 19}, {12, 25}, {12, 26}},
        Session::Closed);
    add("hk", {{2, 16}, {12, 24}, {12, 31}}, Session::AfterHours);
    add("us", {{1, 1}, {1, 19}, {2, 16}, {4, 3}, {5, 25}, {6, 19}, {7, 3}, {9, 7}, {11, 26}, {12, 25}},
        Session::Closed);
    add("us", {{11, 27}, {12, 24}}, Session::AfterHours);
    return out;
}

TEST(FixedDates2026, EachDateClosesOrShortensItsMarket) {
    const auto dates = fixedDates2026();
    ASSERT_EQ(dates.size(), 65u);
    for (const FixedDate& d : dates) {
        const std::string market = d.market;
        // cn: 14:00; hk: 12:30 (lunch on a normal day, after-hours on a half
        // day); us: 14:00 New York (regular, or after an early close).
        const EpochMs probe = market == "us" ? at(2026, d.month, d.day, 14, 0, d.month >= 3 && d.month < 11 ? -4 : -5)
                              : market == "hk" ? beijing(2026, d.month, d.day, 12, 30)
                                               : beijing(2026, d.month, d.day, 14, 0);
        const std::string date = market + " 2026-" + std::to_string(d.month) + "-" + std::to_string(d.day);
        EXPECT_EQ(sessionName(marketSession(market, probe, false)), sessionName(d.atProbe)) << date;
        EXPECT_EQ(isTradingDay(market, probe), d.atProbe != Session::Closed) << date;
    }
    // The day after the mainland's spring festival break trades again.
    EXPECT_EQ(marketSession("cn", beijing(2026, 2, 24, 14, 0)), Session::Regular);
}

TEST(SessionLabels, AreTheShownTexts) {
    EXPECT_EQ(sessionLabel(Session::PreMarket), "盘前交易");
    EXPECT_EQ(sessionLabel(Session::Regular), "已开市");
    EXPECT_EQ(sessionLabel(Session::LunchBreak), "午间休市");
    EXPECT_EQ(sessionLabel(Session::AfterHours), "盘后交易");
    EXPECT_EQ(sessionLabel(Session::Overnight), "隔夜交易");
    EXPECT_EQ(sessionLabel(Session::Closed), "休市");
    EXPECT_EQ(sessionFromName("lunchBreak"), Session::LunchBreak);
    EXPECT_EQ(sessionFromName("bogus"), Session::Closed);
}

}  // namespace
}  // namespace drovix::core
