/*
 * Checks when the broadcast loop takes its baseline and when it cuts speech off, using a recording
 * engine and an output monitor the tests can switch. News in the state at the first observation
 * after hydration is the baseline; items added later are spoken.
 */
#include "feeds/broadcast_loop.h"

#include <gtest/gtest.h>

#include "speech/recording_speech_engine.h"

namespace drovix::pet {
namespace {

core::NewsItem jin10(std::string id, std::string publishedAt) {
    core::NewsItem item;
    item.id = std::move(id);
    item.title = "快讯";
    item.source = "金十数据";
    item.publishedAt = std::move(publishedAt);
    item.isImportant = true;
    return item;
}

class BroadcastLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        state.news = {jin10("jin10-stored", "2026-05-01T01:00:00.000Z")};
        LoopContext context;
        // Hydration is read through the fixture's flag at each call, so a test can flip it after
        // the loop has started.
        context.state = {[this]() -> const core::AppState& { return state; }, [this] { return hydrated; },
                         [this](std::function<core::AppState(core::AppState)> step) { state = step(state); }};
        loop = std::make_unique<BroadcastLoop>(context, &speaker);
    }

    void change() { loop->onStateChanged(); }

    // The speaker points to the engine and the monitor, and the loop to the speaker, so this order
    // destroys each user before what it uses.
    speech::RecordingSpeechEngine engine;
    speech::FixedOutputMonitor monitor{{"AirPods Pro", true}};
    speech::Speaker speaker{&engine, &monitor};
    core::AppState state;
    bool hydrated = false;
    std::unique_ptr<BroadcastLoop> loop;
};

TEST_F(BroadcastLoopTest, BaselineWaitsForTheStoredRecord) {
    core::AppState stored = state;
    state = {};  // the sample state before hydration
    loop->start();
    EXPECT_FALSE(loop->session().hasBaseline());

    // The stored record must be in place before the loop hears of hydration, or its item would
    // later count as new.
    state = stored;
    hydrated = true;
    loop->onHydrated();
    EXPECT_TRUE(engine.spoken.isEmpty());  // stored news is the baseline

    state.news.push_back(jin10("jin10-new", "2026-05-01T02:00:00.000Z"));
    change();
    EXPECT_EQ(engine.spoken.size(), 1);
}

TEST_F(BroadcastLoopTest, UnpluggingHeadphonesOrClosingTheWindowStopsSpeech) {
    hydrated = true;
    loop->start();
    state.news.push_back(jin10("jin10-new", "2026-05-01T02:00:00.000Z"));
    change();
    ASSERT_TRUE(engine.speaking());

    // Stops speech because the default preferences require headphones.
    monitor.set({"Speakers", false});
    EXPECT_FALSE(engine.speaking());

    monitor.set({"AirPods Pro", true});
    state.news.push_back(jin10("jin10-newer", "2026-05-01T03:00:00.000Z"));
    change();
    ASSERT_TRUE(engine.speaking());
    loop->stop();
    EXPECT_FALSE(engine.speaking());
}

}  // namespace
}  // namespace drovix::pet
