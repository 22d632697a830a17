#include "feeds/calendar_learner.h"

#include <algorithm>
#include <set>

#include "state/portfolio_returns.h"
#include "host/commands/ascii_case.h"

namespace drovix::pet {
namespace {

constexpr core::EpochMs kMsPerMinute = 60'000;

// Quotes must have moved half an hour after the open.
constexpr int kSettleMinutes = 30;

// "20270102150003" → "2027-01-02"; empty for anything else.
std::string dateOfStamp(const std::string& stamp) {
    if (stamp.size() != 14) return {};
    return stamp.substr(0, 4) + "-" + stamp.substr(4, 2) + "-" + stamp.substr(6, 2);
}

// The stamps a market speaks through in this poll: its indices, else its
// holdings. A stamp of today is proof on its own; old ones close the day
// only from an index or from two holdings or more.
struct Evidence {
    std::vector<std::string> stamps;
    bool canClose = false;
};
Evidence stampsOf(const std::string& market, const core::AppState& state, const TradeTimes& times) {
    auto collect = [&](const std::vector<std::string>& symbols) {
        std::vector<std::string> stamps;
        std::set<std::string> seen;
        for (const auto& symbol : symbols) {
            const std::string upper = drovix::text::asciiUpper(symbol);
            if (core::marketOfSymbol(upper) != market || !seen.insert(upper).second) continue;
            if (const auto it = times.find(upper); it != times.end() && !dateOfStamp(it->second).empty())
                stamps.push_back(it->second);
        }
        return stamps;
    };
    std::vector<std::string> indexSymbols;
    for (const auto& index : state.indices) indexSymbols.push_back(index.symbol);
    if (auto stamps = collect(indexSymbols); !stamps.empty()) return {std::move(stamps), true};
    std::vector<std::string> holdingSymbols;
    for (const auto& position : state.positions)
        if (!core::isOffExchangeFund(position.symbol)) holdingSymbols.push_back(position.symbol);
    auto stamps = collect(holdingSymbols);
    const bool canClose = stamps.size() >= 2;
    return {std::move(stamps), canClose};
}

}  // namespace

TradeTimes tradeTimesOf(const market::QuoteMap& quotes) {
    TradeTimes times;
    for (const auto& [symbol, quote] : quotes)
        if (!quote.tradeTime.empty()) times[drovix::text::asciiUpper(symbol)] = quote.tradeTime;
    return times;
}

std::optional<std::vector<core::LearnedDay>> learnFromQuotes(const std::vector<core::LearnedDay>& learned,
                                                             const core::AppState& state, const TradeTimes& times,
                                                             core::EpochMs now) {
    std::vector<core::LearnedDay> next = learned;
    bool changed = false;
    for (const std::string market : {"cn", "hk", "us"}) {
        const Evidence evidence = stampsOf(market, state, times);
        const auto& stamps = evidence.stamps;
        if (stamps.empty()) continue;
        const core::ZoneClock clock = core::zoneClock(now, core::marketZone(market));
        if (clock.weekday == core::Weekday::Saturday || clock.weekday == core::Weekday::Sunday) continue;
        const std::string today = clock.dateKey;

        bool tradedToday = false;
        bool allEarlier = true;
        for (const auto& stamp : stamps) {
            const std::string date = dateOfStamp(stamp);
            if (date == today) tradedToday = true;
            if (date >= today) allEarlier = false;
        }
        // Through an ordinary day's hours whatever the calendar says of the
        // day: a half day that never opened shows it all afternoon, and a
        // day it calls closed is the very one it may be wrong about.
        const core::RegularHours hours = *core::regularHoursOfDay(market, std::nullopt);
        const bool stillEarlier = evidence.canClose && allEarlier && clock.minutes >= hours.open + kSettleMinutes &&
                                  clock.minutes < hours.close;
        if (!tradedToday && !stillEarlier) continue;

        const auto base = core::calendarDayBeforeLearning(market, today);
        const bool calendarTrades = !base || base->kind != core::DayKind::Closed;
        const auto record = std::find_if(next.begin(), next.end(), [&](const core::LearnedDay& day) {
            return day.market == market && day.date == today;
        });
        if (tradedToday == calendarTrades) {
            // The quotes agree with the data after all (a morning closure
            // that opened in the afternoon): the lesson goes.
            if (record != next.end()) next.erase(record), changed = true;
            continue;
        }
        if (record == next.end() || record->open != tradedToday) {
            if (record != next.end()) next.erase(record);
            next.push_back({market, today, tradedToday, 1, now, now});
            changed = true;
        } else if (record->signs < 2 && now - record->lastSeenAt >= kSecondSignMinutes * kMsPerMinute) {
            record->signs = 2;
            record->lastSeenAt = now;
            changed = true;
        }
    }
    if (!changed) return std::nullopt;
    std::sort(next.begin(), next.end(), [](const core::LearnedDay& a, const core::LearnedDay& b) {
        return a.date != b.date ? a.date < b.date : a.market < b.market;
    });
    return next;
}

}  // namespace drovix::pet
