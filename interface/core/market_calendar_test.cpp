#include "market_calendar.h"

#include <gtest/gtest.h>

#include <chrono>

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
        SessionCase{"cn 11:29", "cn", beijing(2026, 5, 20, 11, 29), false, Session::Regular},
        SessionCase{"cn 11:30", "cn", beijing(2026, 5, 20, 11, 30), false, Session::LunchBreak},
        SessionCase{"cn 13:00", "cn", beijing(2026, 5, 20, 13, 0), false, Session::Regular},
        SessionCase{"cn 15:29", "cn", beijing(2026, 5, 20, 15, 29), false, Session::AfterHours},
        SessionCase{"cn 15:30", "cn", beijing(2026, 5, 20, 15, 30), false, Session::Closed},
        SessionCase{"cn saturday", "cn", beijing(2026, 5, 23, 10, 0), false, Session::Closed},
        SessionCase{"cn outside 2026 only weekends close", "cn", beijing(2027, 1, 1, 10, 0), false, Session::Regular},
        SessionCase{"cn national day", "cn", beijing(2026, 10, 7, 10, 0), false, Session::Closed},
        SessionCase{"cn bare ticker counts as cn", "SH", beijing(2026, 5, 20, 10, 0), false, Session::Regular},
        SessionCase{"hk half day 12:05", "hk", beijing(2026, 12, 24, 12, 5), false, Session::Regular},
        SessionCase{"hk half day 12:30", "hk", beijing(2026, 12, 24, 12, 30), false, Session::AfterHours},
        SessionCase{"hk half day 14:00", "hk", beijing(2026, 12, 24, 14, 0), false, Session::Closed},
        SessionCase{"hk 12:05 lunch", "hk", beijing(2026, 5, 20, 12, 5), false, Session::LunchBreak},
        SessionCase{"hk 16:05", "hk", beijing(2026, 5, 20, 16, 5), false, Session::Regular},
        SessionCase{"hk 16:10", "hk", beijing(2026, 5, 20, 16, 10), false, Session::AfterHours},
        SessionCase{"hk 18:00", "hk", beijing(2026, 5, 20, 18, 0), false, Session::Closed},
        SessionCase{"hk easter monday", "hk", beijing(2026, 4, 6, 10, 0), false, Session::Closed},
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
