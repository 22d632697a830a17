/*
 * Works out whether a group of markets is resting, meaning that none of them is in any trading
 * phase, and puts the pause into words with the next opening time. heldMarkets supplies the group
 * from the positions or indices, and marketRest answers for it from a small shared cache, running
 * computeRest on a miss. The answer depends on the market list, the minute and the generation of
 * the learned days, and these three form the cache key.
 */
#include "state/market_rest.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <mutex>

#include "state/portfolio_returns.h"

namespace drovix::core {
namespace {

// The order matters: a named closed day wins over the weekend, so a holiday on a Saturday shows
// its own name.
std::string restReason(const std::string& market, EpochMs now) {
    const ZoneClock clock = zoneClock(now, marketZone(market));
    if (const auto day = calendarDay(market, clock.dateKey); day && day->kind == DayKind::Closed) return day->name;
    if (clock.weekday == Weekday::Saturday || clock.weekday == Weekday::Sunday) return "周末";
    const auto hours = marketHours(market, clock.dateKey);
    return hours && clock.minutes < hours->open ? "未开盘" : "已收盘";
}

// Shown in Beijing time for every market, so a 09:30 winter open in New York reads 22:30.
std::string beijingText(EpochMs instant) {
    const ZoneClock clock = zoneClock(instant, kShanghaiZone);
    const int month = std::stoi(clock.dateKey.substr(5, 2));
    const int day = std::stoi(clock.dateKey.substr(8, 2));
    char text[48];
    std::snprintf(text, sizeof text, "%d月%d日 %02d:%02d", month, day, clock.minutes / 60, clock.minutes % 60);
    return text;
}

}  // namespace

std::vector<std::string> heldMarkets(const AppState& state) {
    std::vector<std::string> found;
    auto add = [&](const std::string& symbol) {
        if (symbol.empty()) return;
        const std::string market = marketOfSymbol(symbol);
        if (std::find(found.begin(), found.end(), market) == found.end()) found.push_back(market);
    };
    for (const auto& position : state.positions) add(position.symbol);
    // Indices count only when no position names a market.
    if (found.empty())
        for (const auto& index : state.indices) add(index.symbol);
    std::vector<std::string> ordered;
    for (const char* market : {"cn", "hk", "us"})
        if (std::find(found.begin(), found.end(), market) != found.end()) ordered.push_back(market);
    return ordered;
}

namespace {

MarketRest computeRest(const std::vector<std::string>& markets, EpochMs now) {
    MarketRest rest;
    if (markets.empty()) return rest;
    // One active market ends the rest. The US is asked with overnight trading included.
    for (const auto& market : markets)
        if (marketSession(market, now, market == "us") != Session::Closed) return rest;
    rest.resting = true;
    std::string first;
    for (const auto& market : markets) {
        const auto session = nextSessionStart(market, now, market == "us");
        if (session && (!rest.nextSession || *session < *rest.nextSession)) rest.nextSession = session;
        const auto open = nextRegularOpen(market, now);
        // On a tie the earlier market in the list stays, and its reason is the one shown.
        if (open && (!rest.nextOpen || *open < *rest.nextOpen)) {
            rest.nextOpen = open;
            first = market;
        }
    }
    rest.reason = restReason(first.empty() ? markets.front() : first, now);
    rest.shortText = rest.reason;
    if (rest.nextOpen) rest.shortText += " · " + beijingText(*rest.nextOpen) + " 开市";
    rest.text = "休市 · " + rest.shortText;
    return rest;
}

}  // namespace

MarketRest marketRest(const std::vector<std::string>& markets, EpochMs now) {
    // Every phase starts on a whole minute, so one answer holds for the
    // minute; the poll, the feedback, the sprite and the views ask it every
    // few seconds, and the search for the next open takes about a
    // millisecond over a long break.
    struct Kept {
        std::string markets;
        EpochMs minute = -1;
        std::uint64_t generation = 0;
        MarketRest rest;
    };
    static std::mutex mutex;
    static std::array<Kept, 4> kept;
    static std::size_t next = 0;
    std::string key;
    for (const auto& market : markets) key += market + ",";
    // Rounds down for negative times too: -1 gives minute -1, where plain division would give 0.
    const EpochMs minute = now >= 0 ? now / 60'000 : (now - 59'999) / 60'000;
    const std::uint64_t generation = learnedDaysGeneration();
    {
        std::lock_guard lock(mutex);
        for (const auto& entry : kept)
            if (entry.minute == minute && entry.generation == generation && entry.markets == key) return entry.rest;
    }
    // Computed outside the lock, so a slow search does not hold up other callers; two threads may
    // both compute the same answer.
    MarketRest rest = computeRest(markets, minute * 60'000);
    std::lock_guard lock(mutex);
    // Overwrites the slots in turn, so the oldest of the four goes first.
    kept[next] = {key, minute, generation, rest};
    next = (next + 1) % kept.size();
    return rest;
}

}  // namespace drovix::core
