/*
 * Turns market closes and stored timestamps into epoch milliseconds, so that the moment a price
 * was taken can be compared with a close. The search for the latest close walks back day by day
 * over the close of each date, while dating a snapshot picks one of its timestamps and hands it to
 * the ISO text parser. The functions share no state, and a day without trading, an unreadable text
 * or an unknown moment comes back as nothing.
 */
#include "state/figure_age.h"

#include <cctype>
#include <ctime>

#include "state/calendar_days.h"
#include "state/returns_history.h"

namespace drovix::core {
namespace {

// Longer than any run of closed days the exchanges have.
constexpr int kCloseSearchDays = 14;

}  // namespace

std::optional<EpochMs> closeOfDay(std::string_view market, std::string_view dateKey) {
    const auto hours = marketHours(market, dateKey);
    if (!hours) return std::nullopt;
    return instantOfLocal(dateKey, hours->close, marketZone(market));
}

std::optional<EpochMs> latestClose(std::string_view market, EpochMs now) {
    // The walk starts from the market's own date, which can differ from the user's: at 10:00 in
    // Shanghai it is still the day before in New York.
    const std::string today = zoneClock(now, marketZone(market)).dateKey;
    for (int back = 0; back <= kCloseSearchDays; ++back) {
        const auto close = closeOfDay(market, shiftDateKey(today, -back));
        // Before today's close this day is passed over and an earlier trading day's close answers;
        // at the very instant of the close it already counts.
        if (close && *close <= now) return close;
    }
    return std::nullopt;
}

std::optional<EpochMs> instantOfIsoText(std::string_view text) {
    // ISO 8601 as the store and the quotes write it ("2026-12-15T07:00:00.000Z"),
    // and the shorter forms older files carry: minutes only, no fraction, an
    // offset instead of Z, or no zone at all (then local time).
    std::size_t at = 0;
    // Reads exactly count digits and moves on only when all of them are there.
    const auto digits = [&](std::size_t count) -> std::optional<int> {
        if (at + count > text.size()) return std::nullopt;
        int value = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const char c = text[at + i];
            if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
            value = value * 10 + (c - '0');
        }
        at += count;
        return value;
    };
    const auto take = [&](char c) {
        if (at < text.size() && text[at] == c) return ++at, true;
        return false;
    };
    const auto year = digits(4);
    if (!year || !take('-')) return std::nullopt;
    const auto month = digits(2);
    if (!month || !take('-')) return std::nullopt;
    const auto day = digits(2);
    const auto days = day ? daysOfDateKey(text.substr(0, 10)) : std::nullopt;
    if (!days) return std::nullopt;
    int hour = 0, minute = 0, second = 0, millis = 0;
    std::optional<int> offsetMinutes;
    if (at < text.size()) {
        if (!take('T') && !take(' ')) return std::nullopt;
        const auto h = digits(2);
        if (!h || !take(':')) return std::nullopt;
        const auto m = digits(2);
        if (!m) return std::nullopt;
        hour = *h;
        minute = *m;
        if (take(':')) {
            const auto s = digits(2);
            if (!s) return std::nullopt;
            second = *s;
            if (take('.') || take(',')) {
                // The first digit is worth 100 ms, the next 10, then 1, then 0 by integer
                // division: .5 gives 500 and .1239 gives 123, cut rather than rounded.
                int scale = 100;
                std::size_t fraction = 0;
                while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
                    millis += (text[at] - '0') * scale;
                    scale /= 10;
                    ++at;
                    ++fraction;
                }
                if (fraction == 0) return std::nullopt;
            }
        }
        if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
        if (take('Z')) {
            offsetMinutes = 0;
        } else if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
            const int sign = text[at++] == '-' ? -1 : 1;
            const auto oh = digits(2);
            if (!oh) return std::nullopt;
            int om = 0;
            if (at < text.size()) {
                // The colon is optional, so +08:00, +0800 and +08 all give 480 minutes.
                take(':');
                const auto m2 = digits(2);
                if (!m2) return std::nullopt;
                om = *m2;
            }
            if (*oh > 23 || om > 59) return std::nullopt;
            offsetMinutes = sign * (*oh * 60 + om);
        }
        if (at != text.size()) return std::nullopt;
    }
    if (!offsetMinutes) {
        std::tm local{};
        local.tm_year = *year - 1900;
        local.tm_mon = *month - 1;
        local.tm_mday = *day;
        local.tm_hour = hour;
        local.tm_min = minute;
        local.tm_sec = second;
        // A negative value leaves it to mktime to work out whether daylight saving time applies on
        // that date.
        local.tm_isdst = -1;
        const std::time_t seconds = std::mktime(&local);
        if (seconds == static_cast<std::time_t>(-1) && !(local.tm_year == 69 && local.tm_mon == 11)) return std::nullopt;
        return static_cast<EpochMs>(seconds) * 1000 + millis;
    }
    // Local time minus its offset is UTC: 15:00 at +08:00 is 54,000 − 28,800 = 25,200 seconds,
    // 07:00Z.
    const EpochMs seconds = static_cast<EpochMs>(*days) * 86400 + hour * 3600 + minute * 60 + second - *offsetMinutes * 60;
    return seconds * 1000 + millis;
}

std::optional<EpochMs> figuresTakenAt(const MarketSnapshot& snapshot) {
    // A quote time that is present but unreadable gives nothing; the merge time is not tried in
    // its place.
    if (!snapshot.quotedAt.empty()) return instantOfIsoText(snapshot.quotedAt);
    const Session session = sessionFromName(snapshot.session);
    if (session == Session::Closed || session == Session::LunchBreak) return std::nullopt;
    return instantOfIsoText(snapshot.updatedAt);
}

}  // namespace drovix::core
