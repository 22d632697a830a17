#include "pet/return_feedback.h"

#include <gtest/gtest.h>

#include "feeds/test_instants.h"

namespace drovix::pet {
namespace {

using testing::beijing;

// Ticks the feedback every 3 s from `from` (exclusive) through `to`, with the
// return given by `shown` at each instant.
template <class Shown>
void runTicks(ReturnFeedback& feedback, EpochMs from, EpochMs to, Shown shown, const FeedbackSettings& settings) {
    for (EpochMs now = from + kFeedbackTickMs; now <= to; now += kFeedbackTickMs)
        feedback.tick(now, shown(now), settings);
}

TEST(ReturnBubble, ShowsTheThirtySecondMoveDuringRegularTrading) {
    const EpochMs start = beijing(2026, 3, 2, 10, 0);  // Monday morning session
    ReturnFeedback feedback;
    feedback.reset(start, 1.20);
    runTicks(feedback, start, start + 27000, [](EpochMs) { return 1.50; }, {});
    EXPECT_FALSE(feedback.bubble(start + 27000));

    feedback.tick(start + 30000, 1.50, {});
    const auto bubble = feedback.bubble(start + 30000);
    ASSERT_TRUE(bubble);
    EXPECT_NEAR(bubble->delta, 0.30, 1e-9);
    EXPECT_EQ(bubbleHeadline(bubble->delta), "收益上涨");
    EXPECT_TRUE(feedback.bubble(start + 30000 + 4199));
    EXPECT_FALSE(feedback.bubble(start + 30000 + 4200));
    EXPECT_EQ(feedback.nextExpiry(start + 30000), start + 30000 + 4200);

    // The next one judges the move since this check: none, so "收益稳定".
    runTicks(feedback, start + 30000, start + 60000, [](EpochMs) { return 1.50; }, {});
    ASSERT_TRUE(feedback.bubble(start + 60000));
    EXPECT_EQ(bubbleHeadline(feedback.bubble(start + 60000)->delta), "收益稳定");
    EXPECT_EQ(bubbleHeadline(-0.3), "收益回落");
    EXPECT_EQ(bubbleHeadline(0.00005), "收益稳定");
}

TEST(ReturnBubble, LunchBreakAndSwitchedOffShowNothingButReferencesMoveOn) {
    const EpochMs lunch = beijing(2026, 3, 2, 11, 59);
    ReturnFeedback feedback;
    feedback.reset(lunch, 1.0);
    feedback.tick(lunch + 30000, 2.0, {});
    EXPECT_FALSE(feedback.bubble(lunch + 30000));

    // After the break the delta is measured from the lunch-time check.
    const EpochMs afternoon = beijing(2026, 3, 2, 13, 0);
    feedback.reset(afternoon - 31000, 1.0);
    feedback.tick(afternoon - 1, 2.0, {});  // 12:59:59.999 is still the break
    EXPECT_FALSE(feedback.bubble(afternoon - 1));
    feedback.tick(afternoon + 30000, 2.5, {});
    ASSERT_TRUE(feedback.bubble(afternoon + 30000));
    EXPECT_NEAR(feedback.bubble(afternoon + 30000)->delta, 0.5, 1e-9);

    FeedbackSettings off;
    off.bubbleEnabled = false;
    feedback.tick(afternoon + 60000, 3.0, off);
    EXPECT_FALSE(feedback.bubble(afternoon + 60000));

    // The US bubble market ignores the mainland session: 10:00 Beijing is
    // overnight in New York, which never counts.
    FeedbackSettings us;
    us.bubbleMarket = "us";
    ReturnFeedback usFeedback;
    usFeedback.reset(beijing(2026, 3, 3, 10, 0), 0);
    usFeedback.tick(beijing(2026, 3, 3, 10, 0) + 30000, 1, us);
    EXPECT_FALSE(usFeedback.bubble(beijing(2026, 3, 3, 10, 0) + 30000));
    usFeedback.reset(beijing(2026, 3, 3, 23, 0), 0);  // 10:00 New York
    usFeedback.tick(beijing(2026, 3, 3, 23, 0) + 30000, 1, us);
    EXPECT_TRUE(usFeedback.bubble(beijing(2026, 3, 3, 23, 0) + 30000));
}

TEST(ReturnAction, PlaysAboutOncePerIntervalWhenTheReturnMoves) {
    const EpochMs start = beijing(2026, 3, 7, 10, 0);  // Saturday: actions ignore sessions
    FeedbackSettings settings;
    settings.animationIntervalSeconds = 60;
    settings.negativeAction = "sad";

    ReturnFeedback feedback;
    feedback.reset(start, 1.0);
    double shown = 1.0;
    std::vector<EpochMs> played;
    for (EpochMs now = start + kFeedbackTickMs; now <= start + 180000; now += kFeedbackTickMs) {
        shown -= 0.5 / 20;  // falls 0.5 a minute
        const bool before = feedback.returnAction(now - 1).has_value();
        feedback.tick(now, shown, settings);
        if (!before && feedback.returnAction(now)) played.push_back(now - start);
    }
    EXPECT_EQ(played, (std::vector<EpochMs>{60000, 120000, 180000}));
    EXPECT_EQ(feedback.returnAction(start + 180000), "sad");
    EXPECT_FALSE(feedback.returnAction(start + 180000 + 4200));

    ReturnFeedback still;
    still.reset(start, 1.0);
    still.tick(start + 60000, 1.00005, settings);
    EXPECT_FALSE(still.returnAction(start + 60000));

    // Intervals below 30 s are held at 30 s; a rise plays the positive action.
    settings.animationIntervalSeconds = 5;
    ReturnFeedback rising;
    rising.reset(start, 0);
    rising.tick(start + 27000, 1, settings);
    EXPECT_FALSE(rising.returnAction(start + 27000));
    rising.tick(start + 30000, 1, settings);
    EXPECT_EQ(rising.returnAction(start + 30000), "jump");

    settings.animationEnabled = false;
    ReturnFeedback disabled;
    disabled.reset(start, 0);
    disabled.tick(start + 30000, 5, settings);
    EXPECT_FALSE(disabled.returnAction(start + 30000));
}

TEST(ReturnAction, RestingShowsNoBubbleAndPlaysNoRiseOrFall) {
    // A regular session of the bubble's market, but every held market shut
    // (a US-only holder on a mainland morning): the pet rests.
    const EpochMs start = beijing(2026, 3, 2, 10, 0);
    ReturnFeedback feedback;
    feedback.reset(start, 1.0);
    feedback.tick(start + 30000, 2.0, {}, true);
    EXPECT_FALSE(feedback.bubble(start + 30000));
    EXPECT_FALSE(feedback.returnAction(start + 30000));
    // The references moved on: the first beat after the rest judges from there.
    feedback.tick(start + 60000, 2.0, {}, false);
    ASSERT_TRUE(feedback.bubble(start + 60000));
    EXPECT_EQ(bubbleHeadline(feedback.bubble(start + 60000)->delta), "收益稳定");
}

TEST(AlertRun, RunsOnceWhenAnAlertCrossesABound) {
    auto alerts = [](std::optional<std::string> boundary) {
        core::PriceAlert alert;
        alert.positionID = "p1";
        alert.isEnabled = true;
        alert.triggeredBoundary = std::move(boundary);
        return std::map<std::string, core::PriceAlert>{{"p1", alert}};
    };
    ReturnFeedback feedback;
    feedback.observeAlerts(alerts("upper"), 1000);  // baseline: stored state, no run
    EXPECT_FALSE(feedback.alertAction(1000));

    feedback.observeAlerts(alerts("upper"), 2000);  // still above: nothing new
    EXPECT_FALSE(feedback.alertAction(2000));

    feedback.observeAlerts(alerts(std::nullopt), 3000);
    feedback.observeAlerts(alerts("upper"), 4000);
    EXPECT_EQ(feedback.alertAction(4000), "run");
    EXPECT_EQ(feedback.alertAction(6999), "run");
    EXPECT_FALSE(feedback.alertAction(7000));

    feedback.observeAlerts(alerts("lower"), 8000);  // straight to the other bound
    EXPECT_EQ(feedback.alertAction(8000), "run");
}

TEST(SpriteAction, DebugThenDragThenAlertThenReturn) {
    const std::optional<std::string> none;
    EXPECT_EQ(spriteAction("review", "runleft", "run", "jump"), "review");
    EXPECT_EQ(spriteAction(none, "runleft", "run", "jump"), "runleft");
    EXPECT_EQ(spriteAction(none, none, "run", "jump"), "run");
    EXPECT_EQ(spriteAction(none, none, none, "jump"), "jump");
    EXPECT_FALSE(spriteAction(none, none, none, none));
}

TEST(FeedbackSettings, PetWithoutEntryUsesTheStandardActions) {
    core::AppState state;
    state.selectedPetID = "capy";
    EXPECT_EQ(feedbackSettingsOf(state).positiveAction, "jump");
    EXPECT_EQ(feedbackSettingsOf(state).negativeAction, "failed");
    state.petSettings["capy"].positiveAction = "waving";
    state.preferences.returnBubbleMarket = "us";
    EXPECT_EQ(feedbackSettingsOf(state).positiveAction, "waving");
    EXPECT_EQ(feedbackSettingsOf(state).bubbleMarket, "us");
}

}  // namespace
}  // namespace drovix::pet
