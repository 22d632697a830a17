#include "core/market_calendar.h"

#include <unicode/timezone.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace drovix::core {
namespace {

constexpr std::int64_t kMsPerMinute = 60'000;
constexpr std::int64_t kMsPerDay = 86'400'000;

// The exchanges publish their holiday lists a year at a time; only 2026 is known.
const std::set<std::string, std::less<>>& mainlandClosedDays() {
    static const std::set<std::string, std::less<>> days = {
        "2026-01-01", "2026-01-02", "2026-01-03",
        "2026-02-15", "2026-02-16", "2026-02-17", "2026-02-18", "2026-02-19",
        "2026-02-20", "2026-02-21", "2026-02-22", "2026-02-23",
        "2026-04-04", "2026-04-05", "2026-04-06",
        "2026-05-01", "2026-05-02", "2026-05-03", "2026-05-04", "2026-05-05",
        "2026-06-19", "2026-06-20", "2026-06-21",
        "2026-09-25", "2026-09-26", "2026-09-27",
        "2026-10-01", "2026-10-02", "2026-10-03", "2026-10-04", "2026-10-05",
        "2026-10-06", "2026-10-07",
    };
    return days;
}

const std::set<std::string, std::less<>>& hongKongClosedDays() {
    static const std::set<std::string, std::less<>> days = {
        "2026-01-01", "2026-02-17", "2026-02-18", "2026-02-19", "2026-04-03", "2026-04-04",
        "2026-04-06", "2026-04-07", "2026-05-01", "2026-05-25", "2026-06-19", "2026-07-01",
        "2026-09-26", "2026-10-01", "2026-10-19", "2026-12-25", "2026-12-26",
    };
    return days;
}

const std::set<std::string, std::less<>>& hongKongHalfDays() {
    static const std::set<std::string, std::less<>> days = {"2026-02-16", "2026-12-24", "2026-12-31"};
    return days;
}

const std::set<std::string, std::less<>>& usClosedDays() {
    static const std::set<std::string, std::less<>> days = {
        "2026-01-01", "2026-01-19", "2026-02-16", "2026-04-03", "2026-05-25",
        "2026-06-19", "2026-07-03", "2026-09-07", "2026-11-26", "2026-12-25",
    };
    return days;
}

const std::set<std::string, std::less<>>& usEarlyCloseDays() {
    static const std::set<std::string, std::less<>> days = {"2026-11-27", "2026-12-24"};
    return days;
}

// icu::TimeZone::getOffset is const but not documented as thread-safe on a
// shared instance, so lookups are serialised; the zones are built once.
const icu::TimeZone& zoneNamed(std::string_view name) {
    static std::mutex mutex;
    static std::vector<std::pair<std::string, std::unique_ptr<icu::TimeZone>>> zones;
    std::lock_guard lock(mutex);
    for (const auto& [zoneName, zone] : zones) {
        if (zoneName == name) return *zone;
    }
    auto id = icu::UnicodeString::fromUTF8(icu::StringPiece(name.data(), static_cast<int32_t>(name.size())));
    zones.emplace_back(std::string(name), std::unique_ptr<icu::TimeZone>(icu::TimeZone::createTimeZone(id)));
    return *zones.back().second;
}

std::int64_t utcOffsetMs(EpochMs instant, std::string_view zone) {
    static std::mutex mutex;
    const icu::TimeZone& tz = zoneNamed(zone);
    std::lock_guard lock(mutex);
    int32_t raw = 0;
    int32_t dst = 0;
    UErrorCode status = U_ZERO_ERROR;
    tz.getOffset(static_cast<UDate>(instant), false, raw, dst, status);
    if (U_FAILURE(status)) return 0;
    return std::int64_t{raw} + dst;
}

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

std::string dateKeyOfDays(std::int64_t daysSinceEpoch) {
    const auto ymd = std::chrono::year_month_day{std::chrono::sys_days{std::chrono::days{daysSinceEpoch}}};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
    return text;
}

const char* zoneOfMarket(std::string_view market) {
    return market == "us" ? kNewYorkZone : kShanghaiZone;
}

const std::set<std::string, std::less<>>& closedDaysOf(std::string_view market) {
    if (market == "hk") return hongKongClosedDays();
    if (market == "us") return usClosedDays();
    return mainlandClosedDays();
}

bool isTradingDate(const ZoneClock& clock, std::string_view market) {
    if (clock.weekday == Weekday::Saturday || clock.weekday == Weekday::Sunday) return false;
    return !closedDaysOf(market).contains(clock.dateKey);
}

Session mainlandSession(const ZoneClock& clock) {
    if (!isTradingDate(clock, "cn")) return Session::Closed;
    const int t = clock.minutes;
    if (t >= 555 && t < 570) return Session::PreMarket;
    if (t >= 570 && t < 690) return Session::Regular;
    if (t >= 690 && t < 780) return Session::LunchBreak;
    if (t >= 780 && t < 900) return Session::Regular;
    if (t >= 900 && t < 930) return Session::AfterHours;
    return Session::Closed;
}

Session hongKongSession(const ZoneClock& clock) {
    if (!isTradingDate(clock, "hk")) return Session::Closed;
    const int t = clock.minutes;
    const bool halfDay = hongKongHalfDays().contains(clock.dateKey);
    if (t >= 540 && t < 570) return Session::PreMarket;
    if (t >= 570 && t < 720) return Session::Regular;
    if (halfDay) {
        if (t >= 720 && t < 730) return Session::Regular;
        if (t >= 730 && t < 780) return Session::AfterHours;
        return Session::Closed;
    }
    if (t >= 720 && t < 780) return Session::LunchBreak;
    if (t >= 780 && t < 970) return Session::Regular;
    if (t >= 970 && t < 1080) return Session::AfterHours;
    return Session::Closed;
}

Session usSession(EpochMs instant, bool overnight) {
    const ZoneClock today = zoneClock(instant, kNewYorkZone);
    const int t = today.minutes;
    const bool todayTrades = isTradingDate(today, "us");
    // "next" is taken 12 hours on, which lands on the following New York date
    // from 12:00 onwards whatever the daylight-saving shift of the night.
    auto nextTrades = [&] { return isTradingDate(zoneClock(instant + 720 * kMsPerMinute, kNewYorkZone), "us"); };

    if (t < 240) return overnight && todayTrades ? Session::Overnight : Session::Closed;
    if (!todayTrades) return overnight && t >= 1200 && nextTrades() ? Session::Overnight : Session::Closed;

    const bool earlyClose = usEarlyCloseDays().contains(today.dateKey);
    const int regularClose = earlyClose ? 780 : 960;
    const int afterHoursEnd = earlyClose ? 1020 : 1200;
    if (t < 570) return Session::PreMarket;
    if (t < regularClose) return Session::Regular;
    if (t < afterHoursEnd) return Session::AfterHours;
    if (t >= 1200 && overnight && nextTrades()) return Session::Overnight;
    return Session::Closed;
}

constexpr std::array<std::pair<Session, std::string_view>, 6> kSessionNames = {{
    {Session::PreMarket, "preMarket"},
    {Session::Regular, "regular"},
    {Session::LunchBreak, "lunchBreak"},
    {Session::AfterHours, "afterHours"},
    {Session::Overnight, "overnight"},
    {Session::Closed, "closed"},
}};

}  // namespace

EpochMs nowEpochMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

ZoneClock zoneClock(EpochMs instant, std::string_view zone) {
    const std::int64_t local = instant + utcOffsetMs(instant, zone);
    const std::int64_t days = floorDiv(local, kMsPerDay);
    const std::int64_t msOfDay = local - days * kMsPerDay;
    ZoneClock clock;
    clock.minutes = static_cast<int>(msOfDay / kMsPerMinute);
    // 1970-01-01 was a Thursday.
    clock.weekday = static_cast<Weekday>(((days + 3) % 7 + 7) % 7);
    clock.dateKey = dateKeyOfDays(days);
    return clock;
}

std::string_view sessionName(Session session) {
    for (const auto& [value, name] : kSessionNames) {
        if (value == session) return name;
    }
    return "closed";
}

Session sessionFromName(std::string_view name) {
    for (const auto& [value, known] : kSessionNames) {
        if (known == name) return value;
    }
    return Session::Closed;
}

std::string_view sessionLabel(Session session) {
    switch (session) {
    case Session::PreMarket: return "盘前交易";
    case Session::Regular: return "已开市";
    case Session::LunchBreak: return "午间休市";
    case Session::AfterHours: return "盘后交易";
    case Session::Overnight: return "隔夜交易";
    case Session::Closed: return "休市";
    }
    return "休市";
}

std::optional<EpochMs> instantOfLocal(std::string_view dateKey, int minutes, std::string_view zone) {
    int year = 0;
    unsigned month = 0;
    unsigned day = 0;
    if (dateKey.size() != 10 || std::sscanf(std::string(dateKey).c_str(), "%4d-%2u-%2u", &year, &month, &day) != 3)
        return std::nullopt;
    const std::chrono::year_month_day ymd{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
    if (!ymd.ok()) return std::nullopt;
    const std::int64_t local =
        std::chrono::sys_days{ymd}.time_since_epoch().count() * kMsPerDay + std::int64_t{minutes} * kMsPerMinute;
    // The offset depends on the instant being sought; two rounds settle it
    // everywhere but inside the hour a clock change skips.
    EpochMs guess = local - utcOffsetMs(local, zone);
    guess = local - utcOffsetMs(guess, zone);
    return guess;
}

std::string_view marketZone(std::string_view market) { return zoneOfMarket(market); }

std::optional<MarketHours> marketHours(std::string_view market, std::string_view dateKey) {
    const std::optional<EpochMs> noon = instantOfLocal(dateKey, 720, zoneOfMarket(market));
    if (!noon) return std::nullopt;
    const ZoneClock clock = zoneClock(*noon, zoneOfMarket(market));
    if (market == "us") {
        if (!isTradingDate(clock, "us")) return std::nullopt;
        return MarketHours{570, usEarlyCloseDays().contains(clock.dateKey) ? 780 : 960};
    }
    if (market == "hk") {
        if (!isTradingDate(clock, "hk")) return std::nullopt;
        return MarketHours{540, hongKongHalfDays().contains(clock.dateKey) ? 730 : 970};
    }
    if (!isTradingDate(clock, "cn")) return std::nullopt;
    return MarketHours{555, 900};
}

bool isTradingDay(std::string_view market, EpochMs instant) {
    return isTradingDate(zoneClock(instant, zoneOfMarket(market)), market);
}

Session marketSession(std::string_view market, EpochMs instant, bool overnight) {
    if (market == "us") return usSession(instant, overnight);
    const ZoneClock clock = zoneClock(instant, zoneOfMarket(market));
    if (market == "hk") return hongKongSession(clock);
    return mainlandSession(clock);
}

}  // namespace drovix::core
