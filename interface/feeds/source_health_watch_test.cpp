#include "feeds/source_health_watch.h"

#include <gtest/gtest.h>

#include <deque>

namespace drovix::pet {
namespace {

const core::EpochMs kMondayTen = *core::instantOfLocal("2026-05-18", 10 * 60, "Asia/Shanghai");

std::string report(const char* state, int failures) {
    return nlohmann::json::array({{{"source", "cls-telegraph"},
                                   {"label", "财联社电报"},
                                   {"market", "cn"},
                                   {"provider", "clsTelegraph"},
                                   {"state", state},
                                   {"consecutiveFailures", failures},
                                   {"httpStatus", failures ? nlohmann::json(404) : nlohmann::json(nullptr)}}})
        .dump();
}

class SourceHealthWatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        state.preferences.newsProviders = {"clsTelegraph"};
        LoopContext context;
        context.state = {[this]() -> const core::AppState& { return state; }, [] { return true; },
                         [this](std::function<core::AppState(core::AppState)> step) { state = step(state); }};
        context.invoke = [this](const std::string& command, const nlohmann::json&,
                                std::function<void(Result<std::string>)> done) {
            commands.push_back(command);
            pending.push_back(std::move(done));
        };
        context.timeline = &time;
        watch = std::make_unique<SourceHealthWatch>(context);
        QObject::connect(watch.get(), &SourceHealthWatch::noticeChanged, [this] { ++changes; });
        watch->start();
    }
    // Half a minute on, and the host's record answered.
    void beat(const std::string& answer) {
        time.advance(kSourceHealthLookMs);
        ASSERT_EQ(pending.size(), 1u);
        auto done = std::move(pending.front());
        pending.pop_front();
        done(answer);
    }

    core::AppState state;
    core::ManualTimeline time{kMondayTen};
    std::deque<std::function<void(Result<std::string>)>> pending;
    std::vector<std::string> commands;
    std::unique_ptr<SourceHealthWatch> watch;
    int changes = 0;
};

TEST_F(SourceHealthWatchTest, NoticeOnceAfterTenTradingMinutesAndGoneWhenWell) {
    for (int look = 0; look < 20; ++look) beat(report("failing", look + 1));
    EXPECT_EQ(watch->notice(), "");
    beat(report("failing", 21));
    EXPECT_EQ(watch->notice(), "财联社电报暂时无法获取");
    for (int look = 0; look < 10; ++look) beat(report("failing", 22 + look));
    EXPECT_EQ(changes, 1);  // a long outage says so once
    beat(report("ok", 0));
    EXPECT_EQ(watch->notice(), "");
    EXPECT_EQ(changes, 2);
    // Only the host's record is read: nothing goes out to the services.
    for (const auto& command : commands) EXPECT_EQ(command, "recorded_source_health");
}

TEST_F(SourceHealthWatchTest, UnchosenSourceNeverShows) {
    state.preferences.newsProviders = {"jin10Flash"};
    for (int look = 0; look < 40; ++look) beat(report("failing", look + 1));
    EXPECT_EQ(watch->notice(), "");
    EXPECT_EQ(changes, 0);
}

}  // namespace
}  // namespace drovix::pet
