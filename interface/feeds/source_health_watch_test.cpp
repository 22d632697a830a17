/*
 * Drives the watch through a hand-moved clock and a fake host, so that trading minutes pass
 * without waiting. Each beat moves the clock by one look and answers the query that look sent. The
 * tests then read the notice and the count of its change signals.
 */
#include "feeds/source_health_watch.h"

#include <gtest/gtest.h>

#include <vector>

#include "viewkit/fake_host.h"

namespace drovix::pet {
namespace {

// A Monday at ten in the morning, inside Shanghai's trading hours, so the beats that follow count
// as trading time.
const core::EpochMs kMondayTen = *core::instantOfLocal("2026-05-18", 10 * 60, "Asia/Shanghai");

std::vector<core::SourceHealth> report(const char* state, int failures) {
    core::SourceHealth health{"cls-telegraph", "财联社电报", "cn", "clsTelegraph", state};
    health.consecutiveFailures = failures;
    if (failures) health.httpStatus = 404;
    return {health};
}

// The watch reads the state through a reference to the fixture's own, so a test can change the
// preferences after SetUp and the next look sees them. The state reports itself hydrated from the
// start; otherwise no source would count as relied on.
class SourceHealthWatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        state.preferences.newsProviders = {"clsTelegraph"};
        LoopContext context;
        context.state = {[this]() -> const core::AppState& { return state; }, [] { return true; },
                         [this](std::function<core::AppState(core::AppState)> step) { state = step(state); }};
        context.calls = host.hostCalls();
        context.timeline = &time;
        watch = std::make_unique<SourceHealthWatch>(context);
        QObject::connect(watch.get(), &SourceHealthWatch::noticeChanged, [this] { ++changes; });
        watch->start();
    }
    // Half a minute on, and the host's record answered.
    void beat(const std::vector<core::SourceHealth>& answer) {
        time.advance(kSourceHealthLookMs);
        // One call waiting means the previous beat's query was answered and this look sent its
        // own.
        ASSERT_EQ(host.calls.size(), 1u);
        // Only the host's record is read: nothing goes out to the services.
        EXPECT_EQ(host.answerWith(Result<std::vector<core::SourceHealth>>(answer)).command, "recorded_source_health");
    }

    core::AppState state;
    core::ManualTimeline time{kMondayTen};
    panels::test_support::FakeHost host;
    // Declared after the state, timeline and host it uses, so it is destroyed before them.
    std::unique_ptr<SourceHealthWatch> watch;
    int changes = 0;
};

TEST_F(SourceHealthWatchTest, NoticeOnceAfterTenTradingMinutesAndGoneWhenWell) {
    // The first failing look falls at 10:00:30 and the twentieth at 10:10:00, nine and a half
    // minutes later. The next one, at 10:10:30, completes the ten minutes.
    for (int look = 0; look < 20; ++look) beat(report("failing", look + 1));
    EXPECT_EQ(watch->notice(), "");
    beat(report("failing", 21));
    EXPECT_EQ(watch->notice(), "财联社电报暂时无法获取");
    for (int look = 0; look < 10; ++look) beat(report("failing", 22 + look));
    EXPECT_EQ(changes, 1);  // a long outage says so once
    beat(report("ok", 0));
    EXPECT_EQ(watch->notice(), "");
    EXPECT_EQ(changes, 2);
}

// The same failing source stays silent for twenty minutes because the user's chosen news provider
// is another one.
TEST_F(SourceHealthWatchTest, UnchosenSourceNeverShows) {
    state.preferences.newsProviders = {"jin10Flash"};
    for (int look = 0; look < 40; ++look) beat(report("failing", look + 1));
    EXPECT_EQ(watch->notice(), "");
    EXPECT_EQ(changes, 0);
}

}  // namespace
}  // namespace drovix::pet
