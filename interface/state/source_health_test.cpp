/*
 * Checks the source state lines, the choice of relied-on sources and the outage count. One builder
 * supplies the same mainland news source in different states, and fixed instants on a Monday and a
 * Saturday stand for trading and non-trading time. The watch tests step through these minute by
 * minute or faster, because the count depends on the sequence of looks and not on a single report.
 */
#include "state/source_health.h"

#include <gtest/gtest.h>

#include "state/market_calendar.h"

namespace drovix::core {
namespace {

// 10:00 in Beijing on a trading day, and on a Saturday.
const EpochMs kMondayTen = *instantOfLocal("2026-05-18", 10 * 60, "Asia/Shanghai");
const EpochMs kSaturdayTen = *instantOfLocal("2026-05-16", 10 * 60, "Asia/Shanghai");
constexpr EpochMs kMinute = 60 * 1000;

// The source and market are fixed, so mainland hours decide whether time counts, and
// "cls-telegraph" is the id to rely on. The last success stays unset; tests that need one add it.
SourceHealth health(std::string state, int failures = 0, std::optional<int> status = std::nullopt) {
    SourceHealth h;
    h.source = "cls-telegraph";
    h.label = "财联社电报";
    h.market = "cn";
    h.state = std::move(state);
    h.consecutiveFailures = failures;
    h.httpStatus = status;
    return h;
}

TEST(SourceHealthTextTest, StateLines) {
    auto ok = health("ok");
    ok.lastSuccessAt = kMondayTen - 3000;
    auto okLongAgo = ok;
    okLongAgo.lastSuccessAt = kMondayTen - 5 * kMinute;
    const struct {
        SourceHealth health;
        std::string text;
        bool broken;
    } cases[] = {
        {ok, "正常 · 3 秒前", false},
        {okLongAgo, "正常 · 5 分钟前", false},
        {health("failing", 12, 404), "失败 · HTTP 404 · 连续 12 次", true},
        {health("failing", 2), "失败 · 连接失败 · 连续 2 次", true},
        {health("formatChanged", 1), "格式可能已变更", true},
        {health("unknown"), "尚未使用", false},
    };
    // All lines are read at the same instant, so the ages come only from the last success set
    // above: 3000 ms gives 3 seconds.
    for (const auto& c : cases) {
        EXPECT_EQ(sourceStateText(c.health, kMondayTen), c.text);
        EXPECT_EQ(sourceLooksBroken(c.health), c.broken) << c.text;
    }
}

TEST(SourceHealthReliedOnTest, QuotesWithHoldingsAndTheChosenNews) {
    AppState state;
    // Emptied explicitly, so that nothing asks for quotes whatever a new state starts with.
    state.positions.clear();
    state.indices.clear();
    state.preferences.newsProviders = {"clsTelegraph", "eastMoney"};
    state.preferences.newsHoldingsOnly = true;
    // Holdings-only news is on, but there is nothing to search for without holdings.
    EXPECT_EQ(reliedOnSources(state), (std::set<std::string>{"cls-telegraph", "eastmoney-fastnews"}));
    // Even a blank position counts: it brings in both the quote service and the holdings search.
    state.positions.push_back(Position{});
    EXPECT_EQ(reliedOnSources(state),
              (std::set<std::string>{"cls-telegraph", "eastmoney-fastnews", "eastmoney-search", "tencent-quote"}));
}

TEST(SourceOutageWatchTest, TenMinutesOfTradingTimeThenOneNoticeUntilItRecovers) {
    SourceOutageWatch watch;
    const std::set<std::string> relied{"cls-telegraph"};
    const auto failing = std::vector<SourceHealth>{health("failing", 1, 404)};
    std::optional<std::string> notice;
    // Twenty looks half a minute apart span only 19 × 30 s = 9.5 minutes, as the first one adds
    // nothing.
    for (int half = 0; half <= 19; ++half) notice = watch.look(failing, relied, kMondayTen + half * kMinute / 2);
    EXPECT_FALSE(notice) << "9.5 minutes are not enough";
    // Exactly ten minutes is enough; the limit itself counts.
    notice = watch.look(failing, relied, kMondayTen + 10 * kMinute);
    EXPECT_EQ(notice, "财联社电报暂时无法获取");
    // The notice is given again at each look while the outage lasts, not just once.
    EXPECT_EQ(watch.look(failing, relied, kMondayTen + 11 * kMinute), "财联社电报暂时无法获取");

    // A success starts the count afresh.
    EXPECT_FALSE(watch.look({health("ok")}, relied, kMondayTen + 12 * kMinute));
    EXPECT_FALSE(watch.look(failing, relied, kMondayTen + 13 * kMinute));
    // The failure at minute 13 is a new entry, so neither the earlier eleven minutes nor the
    // minute since the success is counted.
    EXPECT_EQ(watch.failingTradingMs("cls-telegraph"), 0);
}

TEST(SourceOutageWatchTest, OnlyTradingTimeAndOnlyReliedOnSourcesCount) {
    SourceOutageWatch weekend;
    const auto failing = std::vector<SourceHealth>{health("formatChanged", 1)};
    // A changed format counts as failing just like a lost connection, so the 0 here is due to the
    // Saturday alone.
    for (int minute = 0; minute <= 60; ++minute) weekend.look(failing, {"cls-telegraph"}, kSaturdayTen + minute * kMinute);
    EXPECT_EQ(weekend.failingTradingMs("cls-telegraph"), 0);

    SourceOutageWatch unchosen;
    std::optional<std::string> notice;
    for (int minute = 0; minute <= 30; ++minute) notice = unchosen.look(failing, {"jin10-flash"}, kMondayTen + minute * kMinute);
    EXPECT_FALSE(notice);
    // The time is counted although the source is not relied on; only the notice is held back.
    EXPECT_EQ(unchosen.failingTradingMs("cls-telegraph"), 30 * kMinute);
}

}  // namespace
}  // namespace drovix::core
