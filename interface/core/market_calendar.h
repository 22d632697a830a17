// Trading phases of the three markets the program follows. Everything takes
// the instant as a parameter, so callers (and tests) decide what "now" is.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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
// "America/New_York" for "us", "Asia/Shanghai" for the others.
std::string_view marketZone(std::string_view market);

// Market codes "cn", "hk", "us"; anything else is treated as "cn".
bool isTradingDay(std::string_view market, EpochMs instant);

// Only the US market knows "overnight", and only with the flag on.
Session marketSession(std::string_view market, EpochMs instant, bool overnight = false);

}  // namespace drovix::core
