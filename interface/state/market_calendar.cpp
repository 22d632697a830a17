/*
 * Works out what phase a market is in at an instant, and the reverse: when its next session
 * starts. An instant becomes a local clock, the clock's date is looked up in one shared calendar
 * book, the answer picks a fixed day schedule, and the minute of the day is placed within it. The
 * book combines shipped files, days worked out by rule when a year is first asked for, and learned
 * days laid over both at lookup. Its mutex is not recursive, so methods that take it must not call
 * each other while holding it.
 */
#include "state/market_calendar.h"

#include <unicode/timezone.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "state/calendar_rules.h"

namespace drovix::core {
namespace {

constexpr std::int64_t kMsPerMinute = 60'000;
constexpr std::int64_t kMsPerDay = 86'400'000;

// icu::TimeZone::getOffset is const but not documented as thread-safe on a
// shared instance, so lookups are serialised; the zones are built once.
const icu::TimeZone& zoneNamed(std::string_view name) {
    static std::mutex mutex;
    // Zones are held by pointer and never removed, so a returned reference stays valid when the
    // vector grows. ICU gives an unknown name a zone that behaves as GMT, not null.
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
    // The false says the instant is UTC, not local time. ICU returns the standard offset and the
    // daylight-saving part separately: New York in summer is -5 h plus 1 h, so the sum is -4 h.
    tz.getOffset(static_cast<UDate>(instant), false, raw, dst, status);
    if (U_FAILURE(status)) return 0;
    return std::int64_t{raw} + dst;
}

// Rounds towards minus infinity where C++ division rounds towards zero. One millisecond before the
// epoch must fall on day -1, not day 0, or the time within the day would come out negative.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Zero padding makes text order the same as date order for four-digit years, which the sorting in
// year() relies on.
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

// The result may view the caller's string, so it must not outlive the argument.
std::string_view marketCode(std::string_view market) {
    return market == "hk" || market == "us" ? market : std::string_view("cn");
}

// The shipped files, the years worked out by rule and the learned days, all
// behind one lock: every window and loop of the process asks the same book.
class CalendarBook {
public:
    static CalendarBook& instance() {
        static CalendarBook book;
        return book;
    }

    // Takes the published or rule-made entry first, then lets a learned day override it. The
    // market must already be a normalised code, since it becomes part of the map key.
    std::optional<CalendarDay> day(std::string_view market, std::string_view dateKey, bool withLearned = true) {
        const auto year = yearOf(dateKey);
        if (!year) return std::nullopt;
        std::lock_guard lock(mutex_);
        ensureYear(market, *year);
        std::optional<CalendarDay> base;
        if (const auto it = days_.find(key(market, dateKey)); it != days_.end()) base = it->second;
        const auto learned = learned_.find(key(market, dateKey));
        if (!withLearned || learned == learned_.end()) return base;
        const LearnedDay& sign = learned->second;
        // A published entry needs two signs to be overruled: a published holiday seen open once
        // stays a holiday, and seen twice it becomes an ordinary day. The test needs an entry, so
        // a date without one can be learned closed from a single sign.
        if (base && base->source == DaySource::Published && sign.signs < 2) return base;
        // No entry is how the calendar says "ordinary full day", so a day learned open returns
        // nothing even where the base had a holiday or a half day.
        if (sign.open) return std::nullopt;
        // An existing entry is copied so that fields not set below survive; a half day learned
        // closed keeps its other details.
        CalendarDay day = base ? *base : CalendarDay{std::string(market), std::string(dateKey), DayKind::Closed,
                                                     "临时休市", DaySource::Learned, {}};
        day.kind = DayKind::Closed;
        day.source = DaySource::Learned;
        day.notice = "行情时间戳";
        return day;
    }

    // Gathers keys under the lock, then releases it before asking day() for each, because day()
    // takes the same mutex. Going through day() applies the learned rules once for both paths, and
    // a day learned open drops out of the list.
    std::vector<CalendarDay> year(int year, std::string_view market) {
        std::vector<std::string> dates;
        {
            std::lock_guard lock(mutex_);
            for (const char* each : {"cn", "hk", "us"}) {
                if (!market.empty() && market != each) continue;
                ensureYear(each, year);
            }
            const std::string prefix = std::to_string(year) + "-";
            for (const auto& [k, day] : days_)
                if (day.date.starts_with(prefix)) dates.push_back(k);
            for (const auto& [k, sign] : learned_)
                if (sign.date.starts_with(prefix)) dates.push_back(k);
        }
        // A date can be in both maps, so duplicates are removed. Keys sort by market first, which
        // is why the result is sorted again by date below.
        std::sort(dates.begin(), dates.end());
        dates.erase(std::unique(dates.begin(), dates.end()), dates.end());
        std::vector<CalendarDay> out;
        for (const auto& k : dates) {
            const auto bar = k.find('|');
            const std::string m = k.substr(0, bar);
            if (!market.empty() && market != m) continue;
            if (auto found = day(m, k.substr(bar + 1))) out.push_back(std::move(*found));
        }
        std::sort(out.begin(), out.end(), [](const CalendarDay& a, const CalendarDay& b) {
            return a.date != b.date ? a.date < b.date : a.market < b.market;
        });
        return out;
    }

    // Replaces the whole set, it does not merge. Of two entries for one market and date the later
    // wins, and the generation moves on even when the new set equals the old.
    void setLearned(std::vector<LearnedDay> days) {
        std::lock_guard lock(mutex_);
        ++generation_;
        learned_.clear();
        for (auto& day : days) learned_[key(day.market, day.date)] = std::move(day);
    }

    std::uint64_t generation() {
        std::lock_guard lock(mutex_);
        return generation_;
    }

    std::vector<LearnedDay> learned() {
        std::lock_guard lock(mutex_);
        std::vector<LearnedDay> out;
        for (const auto& [k, day] : learned_) out.push_back(day);
        return out;
    }

private:
    CalendarBook() {
        for (const auto& file : embeddedCalendarFiles()) {
            if (file.name == "lunar-months.json") {
                if (auto starts = parseLunarMonthStarts(file.text)) lunarStarts_ = std::move(*starts);
                continue;
            }
            auto parsed = parseCalendarYearFile(file.text);
            // The files are checked by the tests; a broken one leaves its
            // year to the rules rather than half-read.
            if (!parsed) continue;
            for (auto& day : parsed->days) {
                // Coverage is recorded per market and only where the file has a day for it, so a
                // market absent from a year's file still gets that year from the rules.
                covered_.insert(key(day.market, std::to_string(parsed->year)));
                std::string k = key(day.market, day.date);
                days_.emplace(std::move(k), std::move(day));
            }
        }
    }

    static std::string key(std::string_view market, std::string_view rest) {
        return std::string(market) + "|" + std::string(rest);
    }

    // The date check comes first because stoi throws on text that is not a number.
    static std::optional<int> yearOf(std::string_view dateKey) {
        if (!daysOfDateKey(dateKey)) return std::nullopt;
        return std::stoi(std::string(dateKey.substr(0, 4)));
    }

    // The caller must hold mutex_. Inserting into covered_ both tests and marks the year, so the
    // rules run at most once per market and year, and emplace leaves an entry already present as
    // it is.
    void ensureYear(std::string_view market, int year) {
        if (!covered_.insert(key(market, std::to_string(year))).second) return;
        for (auto& day : ruleDays(market, year, lunarStarts_)) {
            std::string k = key(day.market, day.date);
            days_.emplace(std::move(k), std::move(day));
        }
    }

    std::mutex mutex_;
    std::map<std::string, CalendarDay> days_;      // "market|date"
    std::set<std::string> covered_;                // "market|year"
    std::map<std::string, LearnedDay> learned_;    // "market|date"
    std::vector<LunarMonthStart> lunarStarts_;
    std::uint64_t generation_ = 0;
};

// Normalising here keeps an unknown market from getting its own keys in the book; it shares those
// of "cn".
std::optional<CalendarDay> dayEntry(std::string_view market, std::string_view dateKey) {
    return CalendarBook::instance().day(marketCode(market), dateKey);
}

// A market's trading day in minutes of its own clock, each phase running up
// to the start of the next: the pre-market (the mainland's opening auction)
// from `preOpen`, continuous trading in `periods` with the lunch break
// between two, Hong Kong's closing auction up to `settled` (elsewhere the
// last period's end), after-hours trading up to `afterHoursEnd`.
struct DaySchedule {
    int preOpen;
    std::array<TradingPeriod, 2> periods;
    std::size_t periodCount;
    int settled;
    int afterHoursEnd;

    // The range ends at periodCount, so a day with one period never shows the unused second slot,
    // whose 0 to 0 would otherwise be taken for the last close.
    const TradingPeriod* begin() const { return periods.data(); }
    const TradingPeriod* end() const { return periods.data() + periodCount; }
};

// Minutes past local midnight: 555 is 9:15, 570 is 9:30, the periods are 9:30 to 11:30 and 13:00
// to 15:00, and 930 is 15:30. The Hong Kong days are the ones that settle after their last period
// ends, 970 (16:10) against 960 and 730 (12:10) against 720.
constexpr DaySchedule kMainlandDay{555, {{{570, 690}, {780, 900}}}, 2, 900, 930};
constexpr DaySchedule kHongKongDay{540, {{{570, 720}, {780, 960}}}, 2, 970, 1080};
constexpr DaySchedule kHongKongHalfDay{540, {{{570, 720}}}, 1, 730, 780};
constexpr DaySchedule kUsDay{240, {{{570, 960}}}, 1, 960, 1200};
constexpr DaySchedule kUsEarlyClose{240, {{{570, 780}}}, 1, 780, 1020};
// The US overnight session runs from 20:00 to the next pre-market.
constexpr int kUsOvernightFrom = 1200;

// The day's schedule when the calendar's word on a weekday is `day`
// (nothing: an ordinary day); none on a closed one.
const DaySchedule* scheduleOf(std::string_view market, const CalendarDay* day) {
    if (day && day->kind == DayKind::Closed) return nullptr;
    const std::string_view code = marketCode(market);
    if (code == "us") return day && day->kind == DayKind::Early ? &kUsEarlyClose : &kUsDay;
    if (code == "hk") return day && day->kind == DayKind::Half ? &kHongKongHalfDay : &kHongKongDay;
    return &kMainlandDay;
}

const DaySchedule* scheduleOf(std::string_view market, const ZoneClock& clock) {
    // Weekends are settled before the calendar is asked, so no entry can open a Saturday or
    // Sunday.
    if (clock.weekday == Weekday::Saturday || clock.weekday == Weekday::Sunday) return nullptr;
    const auto day = dayEntry(market, clock.dateKey);
    return scheduleOf(market, day ? &*day : nullptr);
}

bool isTradingDate(const ZoneClock& clock, std::string_view market) { return scheduleOf(market, clock) != nullptr; }

// The order of the tests carries the meaning, as each one assumes the earlier ones failed. On the
// mainland 700 is in no period but before the last close of 900, so it is lunch. In Hong Kong 965
// is past the close of 960 but before 970, so the closing auction counts as Regular.
Session phaseOf(const DaySchedule& day, int t) {
    if (t < day.preOpen) return Session::Closed;
    if (t < day.begin()->open) return Session::PreMarket;
    for (const TradingPeriod& period : day)
        if (t >= period.open && t < period.close) return Session::Regular;
    if (t < (day.end() - 1)->close) return Session::LunchBreak;
    if (t < day.settled) return Session::Regular;
    if (t < day.afterHoursEnd) return Session::AfterHours;
    return Session::Closed;
}

Session usSession(EpochMs instant, bool overnight) {
    const ZoneClock today = zoneClock(instant, kNewYorkZone);
    const int t = today.minutes;
    const DaySchedule* day = scheduleOf("us", today);
    // "next" is taken 12 hours on, which lands on the following New York date
    // from 12:00 onwards whatever the daylight-saving shift of the night.
    auto nextTrades = [&] { return isTradingDate(zoneClock(instant + 720 * kMsPerMinute, kNewYorkZone), "us"); };

    // The small hours belong to the date that is beginning: 2:00 on an ordinary Monday is
    // overnight, 2:00 on Saturday is closed.
    if (t < kUsDay.preOpen) return overnight && day ? Session::Overnight : Session::Closed;
    // A closed date can still start the next day's overnight session. Sunday 20:30 looks twelve
    // hours on to Monday 8:30 and is overnight if Monday trades, while Saturday 20:30 finds Sunday
    // and stays closed.
    if (!day) return overnight && t >= kUsOvernightFrom && nextTrades() ? Session::Overnight : Session::Closed;
    const Session phase = phaseOf(*day, t);
    // Friday 21:00 ends up Closed because Saturday does not trade. After an early close the gap
    // from 17:00 to 20:00 is Closed too, since the overnight session still waits for 20:00.
    if (phase == Session::Closed && t >= kUsOvernightFrom && overnight && nextTrades()) return Session::Overnight;
    return phase;
}

// The market's clock at noon of `dateKey`, which no daylight-saving jump
// moves off that date.
std::optional<ZoneClock> noonOf(std::string_view market, std::string_view dateKey) {
    const std::optional<EpochMs> noon = instantOfLocal(dateKey, 720, zoneOfMarket(market));
    if (!noon) return std::nullopt;
    return zoneClock(*noon, zoneOfMarket(market));
}

RegularHours regularHoursOf(const DaySchedule& day) {
    return RegularHours{std::vector<TradingPeriod>(day.begin(), day.end()), day.begin()->open, day.settled};
}

// Both directions of the name conversion read this one table, so a new phase needs a row here or
// it is stored as "closed".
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
    // Shifting the instant by the offset lets plain UTC arithmetic give local values: instant 0 in
    // Shanghai becomes 28,800,000 ms, which is day 0 and minute 480.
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
    // Catches keys that have the right shape but no such day, such as February 30.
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
    const auto clock = noonOf(market, dateKey);
    const DaySchedule* day = clock ? scheduleOf(market, *clock) : nullptr;
    if (!day) return std::nullopt;
    // For Hong Kong this gives 540 to 970 and for the US 570 to 960, an early close ending at 780.
    return MarketHours{market == "us" ? day->begin()->open : day->preOpen, day->settled};
}

std::optional<RegularHours> regularHours(std::string_view market, std::string_view dateKey) {
    const auto clock = noonOf(market, dateKey);
    const DaySchedule* day = clock ? scheduleOf(market, *clock) : nullptr;
    if (!day) return std::nullopt;
    return regularHoursOf(*day);
}

// Uses the entry passed in and does not ask the book, so it can answer for a day the calendar no
// longer reports. It has no date to check, so weekends are the caller's concern.
std::optional<RegularHours> regularHoursOfDay(std::string_view market, const std::optional<CalendarDay>& day) {
    const DaySchedule* schedule = scheduleOf(market, day ? &*day : nullptr);
    if (!schedule) return std::nullopt;
    return regularHoursOf(*schedule);
}

bool isTradingDay(std::string_view market, EpochMs instant) {
    return isTradingDate(zoneClock(instant, zoneOfMarket(market)), market);
}

Session marketSession(std::string_view market, EpochMs instant, bool overnight) {
    if (market == "us") return usSession(instant, overnight);
    const ZoneClock clock = zoneClock(instant, zoneOfMarket(market));
    const DaySchedule* day = scheduleOf(market, clock);
    return day ? phaseOf(*day, clock.minutes) : Session::Closed;
}

std::optional<CalendarDay> calendarDay(std::string_view market, std::string_view dateKey) {
    return dayEntry(market, dateKey);
}

std::optional<CalendarDay> calendarDayBeforeLearning(std::string_view market, std::string_view dateKey) {
    return CalendarBook::instance().day(marketCode(market), dateKey, false);
}

std::vector<CalendarDay> calendarDaysOfYear(int year, std::string_view market) {
    return CalendarBook::instance().year(year, market);
}

void setLearnedDays(std::vector<LearnedDay> days) { CalendarBook::instance().setLearned(std::move(days)); }

std::vector<LearnedDay> learnedDays() { return CalendarBook::instance().learned(); }

std::uint64_t learnedDaysGeneration() { return CalendarBook::instance().generation(); }

namespace {
constexpr EpochMs kQuarterHourMs = 15 * kMsPerMinute;
// Three weeks of quarter hours, 2016 steps, which bounds the search when a market never becomes
// acceptable.
constexpr int kSearchQuarters = 21 * 24 * 4;

// Every phase of every market begins on a quarter hour of its own clock, and
// the zones' offsets are whole hours, so quarter hours of UTC find them all.
template <class Accept>
std::optional<EpochMs> firstQuarter(EpochMs from, Accept accept) {
    // The starting instant is tried as it is, so a call made during an accepted phase returns
    // `from` itself, even at seven minutes past the hour.
    EpochMs at = from;
    if (accept(at)) return at;
    // Moves to the next quarter strictly after `from`: 1,000,000 ms becomes 1,800,000. A start
    // already on a quarter was tested above, so nothing is skipped.
    at = (from / kQuarterHourMs + 1) * kQuarterHourMs;
    for (int i = 0; i < kSearchQuarters; ++i, at += kQuarterHourMs)
        if (accept(at)) return at;
    return std::nullopt;
}
}  // namespace

// Lunch is not Closed, so a call made during the break returns `from` at once.
std::optional<EpochMs> nextSessionStart(std::string_view market, EpochMs from, bool overnight) {
    return firstQuarter(from, [&](EpochMs at) { return marketSession(market, at, overnight) != Session::Closed; });
}

// Lunch is not Regular, so from the mainland's break this finds the 13:00 reopening the same day,
// not the next morning's open.
std::optional<EpochMs> nextRegularOpen(std::string_view market, EpochMs from) {
    return firstQuarter(from, [&](EpochMs at) { return marketSession(market, at, false) == Session::Regular; });
}

}  // namespace drovix::core
