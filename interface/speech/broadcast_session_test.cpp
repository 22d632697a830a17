#include "speech/broadcast_session.h"

#include <gtest/gtest.h>

#include "speech/recording_speech_engine.h"
#include "speech/speech_test_support.h"

namespace drovix::speech {
namespace {

using testing::newsItem;
using testing::withDayProfit;

const AudioOutput kSpeakers{"Speakers", false};
const AudioOutput kAirPods{"AirPods Pro", true};

std::string at(int minute) { return "2026-05-01T01:" + std::string(minute < 10 ? "0" : "") + std::to_string(minute) + ":00.000Z"; }

class BroadcastSessionTest : public ::testing::Test {
protected:
    // Adds important Jin10 items, one a minute, titled by their ids.
    void arrive(std::initializer_list<int> minutes) {
        for (int m : minutes) state.news.push_back(newsItem("jin10-" + std::to_string(m), at(m), true, "快讯" + std::to_string(m)));
        session.observe(state, 0);
    }

    RecordingSpeechEngine engine;
    FixedOutputMonitor monitor{kSpeakers};
    Speaker speaker{&engine, &monitor};
    BroadcastSession session{&speaker};
    core::AppState state;
};

TEST_F(BroadcastSessionTest, ItemsPresentAtTheBaselineAreNeverSpoken) {
    state.preferences.headphonesOnly = false;
    arrive({1, 2});
    EXPECT_TRUE(session.hasBaseline());
    EXPECT_TRUE(engine.spoken.isEmpty());
}

TEST_F(BroadcastSessionTest, DefaultSettingsWaitForHeadphones) {
    session.observe(state, 0);
    arrive({1});
    EXPECT_TRUE(engine.spoken.isEmpty());
    EXPECT_TRUE(session.spoken().empty());

    monitor.set(kAirPods);
    arrive({2});  // the item held back comes along
    ASSERT_EQ(engine.spoken.size(), 1);
    EXPECT_EQ(engine.spoken[0].toStdString(), "最新资讯，来源金十数据，快讯1。最新资讯，来源金十数据，快讯2。");
}

TEST_F(BroadcastSessionTest, AtMostThreeOldestItemsPerChange) {
    state.preferences.headphonesOnly = false;
    session.observe(state, 0);
    arrive({4, 2, 3, 1});
    ASSERT_EQ(engine.spoken.size(), 1);
    EXPECT_EQ(engine.spoken[0].toStdString(),
              "最新资讯，来源金十数据，快讯1。最新资讯，来源金十数据，快讯2。最新资讯，来源金十数据，快讯3。");

    session.observe(state, 0);  // nothing the broadcast reads changed
    EXPECT_EQ(engine.spoken.size(), 1);

    state.news.push_back(newsItem("cls-9", at(9)));  // the next fetch
    session.observe(state, 0);
    ASSERT_EQ(engine.spoken.size(), 2);
    EXPECT_EQ(engine.spoken[1].toStdString(), "最新资讯，来源金十数据，快讯4。");
}

TEST_F(BroadcastSessionTest, NonJin10AndUnimportantItemsAreNeverSpoken) {
    state.preferences.headphonesOnly = false;
    session.observe(state, 0);
    state.news = {newsItem("cls-1", at(1)), newsItem("jin10-2", at(2), false)};
    session.observe(state, 0);
    EXPECT_TRUE(engine.spoken.isEmpty());
}

TEST_F(BroadcastSessionTest, SwitchingOffAndOnAgainRebaselines) {
    state.preferences.headphonesOnly = false;
    session.observe(state, 0);
    state.preferences.liveBroadcastEnabled = false;
    arrive({1});
    EXPECT_FALSE(session.hasBaseline());
    EXPECT_EQ(engine.cancels, 1);

    state.preferences.liveBroadcastEnabled = true;
    session.observe(state, 0);
    EXPECT_TRUE(engine.spoken.isEmpty());  // arrived while off: part of the new baseline
    arrive({2});
    EXPECT_EQ(engine.spoken.size(), 1);
}

TEST_F(BroadcastSessionTest, WithoutSynthesisItemsStayForTheNextChange) {
    state.preferences.headphonesOnly = false;
    session.observe(state, 0);
    engine.setAvailable(false);
    arrive({1});
    EXPECT_TRUE(session.spoken().empty());

    engine.setAvailable(true);
    arrive({2});
    ASSERT_EQ(engine.spoken.size(), 1);
    EXPECT_EQ(engine.spoken[0].toStdString(), "最新资讯，来源金十数据，快讯1。最新资讯，来源金十数据，快讯2。");
}

TEST_F(BroadcastSessionTest, DrawdownMeasuredFromTheHighsSinceTheBaseline) {
    state.preferences.headphonesOnly = false;
    state.preferences.broadcastReturnsEnabled = true;
    state = withDayProfit(state, 20000);
    session.observe(state, 1.0);
    state = withDayProfit(state, 30000);
    session.observe(state, 1.8);  // the high
    state = withDayProfit(state, 25000);
    arrive({});
    state.news.push_back(newsItem("jin10-1", at(1), true, "快讯"));
    session.observe(state, 1.5);
    ASSERT_EQ(engine.spoken.size(), 1);
    EXPECT_EQ(engine.spoken[0].toStdString(),
              "最新资讯，来源金十数据，快讯。当前估算今日盈利2.50万元。较本次记录的收益高点回落5000元，约0.30个百分点。");

    state.preferences.broadcastNewsScope = "allJin10";  // re-baseline: the highs start again from now
    session.observe(state, 1.5);
    EXPECT_DOUBLE_EQ(session.profitHigh(), 25000);
    EXPECT_DOUBLE_EQ(session.returnHigh(), 1.5);
}

TEST_F(BroadcastSessionTest, LosingHeadphonesStopsSpeechOnlyWhenTheyAreRequired) {
    monitor.set(kAirPods);
    session.observe(state, 0);
    arrive({1});
    ASSERT_TRUE(engine.speaking());

    monitor.set(kSpeakers);
    session.outputChanged(state);
    EXPECT_FALSE(engine.speaking());

    state.preferences.headphonesOnly = false;
    arrive({2});
    ASSERT_TRUE(engine.speaking());
    session.outputChanged(state);
    EXPECT_TRUE(engine.speaking());
}

TEST(Speaker, CutsOffThePreviousTextAndHonoursTheHeadphonesRule) {
    RecordingSpeechEngine engine;
    FixedOutputMonitor monitor{kSpeakers};
    Speaker speaker(&engine, &monitor);

    EXPECT_TRUE(speaker.speak("一", false));
    EXPECT_TRUE(speaker.speak("二", false));
    EXPECT_EQ(engine.spoken, (QStringList{"一", "二"}));
    EXPECT_EQ(engine.cancels, 2);

    EXPECT_FALSE(speaker.speak("三", true));  // no headphones: only cancels
    EXPECT_FALSE(engine.speaking());
    EXPECT_EQ(engine.spoken.size(), 2);

    engine.setAvailable(false);
    EXPECT_FALSE(speaker.speak("四", false));
    EXPECT_FALSE(Speaker(nullptr, nullptr).speak("五", false));
}

// The synthesiser and the output watcher are made when speech is first
// needed: a broadcast that stays off never makes them.
TEST(Speaker, MakesItsPartsOnFirstUseOnly) {
    RecordingSpeechEngine engine;
    FixedOutputMonitor monitor{kAirPods};
    int made = 0;
    Speaker speaker(
        [&]() -> SpeechEngine* {
            ++made;
            return &engine;
        },
        [&]() -> OutputMonitor* {
            ++made;
            return &monitor;
        });
    core::AppState state;
    state.preferences.liveBroadcastEnabled = false;
    BroadcastSession off{&speaker};
    off.observe(state, 0);
    off.end();
    speaker.cancelAll();
    EXPECT_EQ(made, 0);

    // Turned on: the output is watched at once, the synthesiser waits for a text.
    state.preferences.liveBroadcastEnabled = true;
    BroadcastSession on{&speaker};
    speaker.prepare();
    EXPECT_TRUE(speaker.monitorMade());
    EXPECT_FALSE(speaker.engineMade());
    EXPECT_TRUE(speaker.headphonesPresent());
    EXPECT_TRUE(speaker.speak("一", true));
    EXPECT_EQ(engine.spoken, QStringList{"一"});
    EXPECT_EQ(made, 2);
}

}  // namespace
}  // namespace drovix::speech
