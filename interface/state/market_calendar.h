// Trading phases of the three markets the program follows. Everything takes
// the instant as a parameter, so callers (and tests) decide what "now" is.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "state/calendar_days.h"

namespace drovix::core {

// Milliseconds since 1970-01-01T00:00:00Z.
using EpochMs = std::int64_t;

EpochMs nowEpochMs();

enum class Weekday { Monday, Tuesday, Wednesday, Thursday, Friday, Saturday, Sunday };

struct ZoneClock {
    Weekday weekday = Weekday::Monday;
    int minutes = 0;       // since local midnight, 0..1439
    std::string dateKey;   // "2026-02-16"
};

inline constexpr char kShanghaiZone[] = "Asia/Shanghai";
inline constexpr char kNewYorkZone[] = "America/New_York";

// Local clock of `instant` in an IANA zone, with that zone's daylight-saving
// rules. An unknown zone name reads as UTC.
ZoneClock zoneClock(EpochMs instant, std::string_view zone);

enum class Session { PreMarket, Regular, LunchBreak, AfterHours, Overnight, Closed };

// "preMarket", "regular", … as stored in snapshots.
std::string_view sessionName(Session session);
// Unknown names read as Closed.
Session sessionFromName(std::string_view name);
// "盘前交易", "已开市", …
std::string_view sessionLabel(Session session);

// The instant at which the clock of `zone` reads `minutes` past midnight on
// `dateKey` ("2026-02-16"); nothing when the key is not a date. Across a
// daylight-saving jump the earlier reading wins.
std::optional<EpochMs> instantOfLocal(std::string_view dateKey, int minutes, std::string_view zone);

// When a market's day begins to move its quotes and when its closing price
// is set, in minutes of the market's own clock; nothing on a date it does not
// trade. Half days and early closes end early; the US day begins at the
// regular open, since its pre-market leaves the day's change as it was.
struct MarketHours {
    int open = 0;
    int close = 0;
};
std::optional<MarketHours> marketHours(std::string_view market, std::string_view dateKey);
// One stretch of continuous trading, from `open` up to (not including)
// `close`, in minutes of the market's own clock.
struct TradingPeriod {
    int open = 0;
    int close = 0;
    bool operator==(const TradingPeriod&) const = default;
};
// A trading day's regular hours: its periods of continuous trading in order
// (the mainland and Hong Kong break for lunch between two; a Hong Kong half
// day and a US early close keep the morning alone), `open` the first one's
// start and `close` when the day's closing price is set: the last period's
// end, or for Hong Kong the end of the closing auction ten minutes later.
struct RegularHours {
    std::vector<TradingPeriod> periods;
    int open = 0;
    int close = 0;
};
// Nothing on a date the market does not trade.
std::optional<RegularHours> regularHours(std::string_view market, std::string_view dateKey);
// The hours of a weekday on which the calendar says `day` (nothing: an
// ordinary full day); nothing when it says closed.
std::optional<RegularHours> regularHoursOfDay(std::string_view market, const std::optional<CalendarDay>& day);
// "America/New_York" for "us", "Asia/Shanghai" for the others.
std::string_view marketZone(std::string_view market);

// Market codes "cn", "hk", "us"; anything else is treated as "cn".
bool isTradingDay(std::string_view market, EpochMs instant);

// Only the US market knows "overnight", and only with the flag on.
Session marketSession(std::string_view market, EpochMs instant, bool overnight = false);

// The calendar's word on a day that is not an ordinary full trading day of a
// market (a holiday, a half day, an early close, a day learned closed);
// nothing for an ordinary day. Saturdays and Sundays are closed whatever
// this says. Years with a shipped file answer from it, other years by rule
// (`estimated`); learned days win over estimated ones, and over published
// ones only once a second sign confirmed them.
std::optional<CalendarDay> calendarDay(std::string_view market, std::string_view dateKey);
// The same without the learned days: what the data and the rules say.
std::optional<CalendarDay> calendarDayBeforeLearning(std::string_view market, std::string_view dateKey);
// Every such day of a year, of one market or (empty) all three, sorted by
// date, then market.
std::vector<CalendarDay> calendarDaysOfYear(int year, std::string_view market = {});

// A day the quotes showed the calendar wrong about: closed although the
// calendar said it trades (a typhoon, a wrong estimate), or open although it
// said closed. `signs` counts the polls, some minutes apart, that saw it.
struct LearnedDay {
    std::string market;
    std::string date;
    bool open = false;
    int signs = 1;
    EpochMs firstSeenAt = 0;
    EpochMs lastSeenAt = 0;
};
// The learned days every caller of the calendar sees from now on.
void setLearnedDays(std::vector<LearnedDay> days);
std::vector<LearnedDay> learnedDays();
// Moves on whenever the learned days change, so answers kept from before
// can tell they may be stale.
std::uint64_t learnedDaysGeneration();

// The first quarter hour at or after `from` in which the market's session
// (with the overnight flag as given) is not "closed", or is "regular";
// nothing within three weeks.
std::optional<EpochMs> nextSessionStart(std::string_view market, EpochMs from, bool overnight);
std::optional<EpochMs> nextRegularOpen(std::string_view market, EpochMs from);

}  // namespace drovix::core
