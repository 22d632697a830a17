// The debug workshop without a window: what it broadcasts to the pet window
// and in which order, the lock, the speed and the holdings-move notice.
#include <QTest>

#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "state/state_actions.h"
#include "core/store_provider.h"
#include "host/platform/app_context.h"
#include "host/platform/event_bus.h"
#include "panels/debug/debug_rules.h"
#include "panels/debug/debug_workshop_model.h"

namespace drovix::panels {
namespace {

class RecordingNotifier : public pet::Notifier {
public:
    void notify(const pet::DesktopNotice& notice, std::function<void(bool)> done) override {
        notices.push_back(notice);
        if (done) done(true);
    }
    std::vector<pet::DesktopNotice> notices;
};

struct WorkshopFixture : testing::Test {
    EventBus bus;
    std::vector<nlohmann::json> heard;
    core::ManualTimeline timeline{1'800'000'000'000};
    // A window's provider without a store file: the workshop's three parts
    // share it as they share the real one.
    core::DrovixStoreProvider store{nullptr, timeline};
    std::shared_ptr<RecordingNotifier> notifier = std::make_shared<RecordingNotifier>();
    std::vector<std::string> spoken;
    std::unique_ptr<DebugWorkshopModel> workshop;

    void SetUp() override {
        bus.listen(events::kDebugAction, [this](const nlohmann::json& payload) { heard.push_back(payload); });
        store.hydrate();
        store.update([](core::AppState state) {
            state.preferences.debugReturnOverrideEnabled = true;  // a displayed return of 1.5
            state.preferences.debugReturnOverrideValue = 1.5;
            return core::selectPet(std::move(state), "capy");
        });
        workshop = std::make_unique<DebugWorkshopModel>(
            &bus, [this] { return timeline.now(); }, notifier,
            [this](const std::string& text, bool) { spoken.push_back(text); }, HostCalls{});
        workshop->setStore(&store);
    }
    // Delivery is queued on the bus's thread.
    std::vector<nlohmann::json> drain() {
        QCoreApplication::processEvents();
        return std::exchange(heard, {});
    }
    static nlohmann::json event(const nlohmann::json& action, double token) {
        return {{"action", action}, {"token", token}};
    }
};

TEST(DebugRules, TypedValuesRoundToHundredthsInsideTheirRangeAndNonNumbersAreRefused) {
    struct Case { double typed; std::optional<double> preview; std::optional<double> speed; };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const Case& c : {Case{1.234, 1.23, 1.23}, Case{-12, -10, 0.25}, Case{12, 10, 3}, Case{0.1, 0.1, 0.25},
                          Case{nan, std::nullopt, std::nullopt}, Case{inf, std::nullopt, std::nullopt}}) {
        EXPECT_EQ(previewReturnOf(c.typed), c.preview) << c.typed;
        EXPECT_EQ(speedOf(c.typed), c.speed) << c.typed;
    }
    EXPECT_EQ(previewReturnInRange(-40), -10);
}

TEST_F(WorkshopFixture, EveryPreviewIsEndedBeforeTheNextAndWhenTheViewGoes) {
    EXPECT_EQ(drain(), (std::vector<nlohmann::json>{event(nullptr, 0)}));  // the view was created

    workshop->settings()->choosePreview("jump");
    workshop->settings()->choosePreview("jump");
    EXPECT_EQ(drain(), (std::vector<nlohmann::json>{event(nullptr, 0), event("jump", 1), event(nullptr, 1),
                                                    event("jump", 2)}));

    // Closing stops the pet at once, stamped with the time; the workshop
    // keeps its choice for the next showing.
    workshop->endPreviewOnPet();
    EXPECT_EQ(drain(), (std::vector<nlohmann::json>{event(nullptr, 1'800'000'000'000.0)}));
    EXPECT_EQ(workshop->settings()->previewActionName(), "jump");

    // A pet without the action clears the preview, which the pet hears.
    store.update([](core::AppState state) { return core::selectPet(std::move(state), "robot"); });
    EXPECT_EQ(drain(), (std::vector<nlohmann::json>{event(nullptr, 2), event(nullptr, 2)}));

    // "播放调试动作" with nothing chosen replays the default action.
    workshop->playDebugAction();
    EXPECT_EQ(drain(), (std::vector<nlohmann::json>{event(nullptr, 2), event("idle", 3)}));

    workshop.reset();
    EXPECT_EQ(drain(), (std::vector<nlohmann::json>{event(nullptr, 3)}));
}

TEST_F(WorkshopFixture, LockUnlockAndTheirTexts) {
    EXPECT_EQ(workshop->previewReturn(), 1.5);  // what the windows showed when it opened
    workshop->unlockReturn();
    EXPECT_EQ(workshop->lockText(), "锁定当前收益率（覆盖真实数据）");
    EXPECT_EQ(workshop->unlockText(), "恢复真实收益率");
    EXPECT_EQ(workshop->previewReturn(), 1.5);  // the slider moves only by hand

    workshop->setPreviewReturn(-3.5);
    workshop->lockReturn();
    EXPECT_TRUE(store.state().preferences.debugReturnOverrideEnabled);
    EXPECT_EQ(store.displayedReturn(), -3.5);
    EXPECT_EQ(store.displayedReturnLabel(), "演示收益率");
    EXPECT_EQ(workshop->lockText(), "已锁定 -3.50% · 点击更新为当前值");
    EXPECT_EQ(workshop->unlockText(), "解除锁定，恢复真实收益率");

    workshop->unlockReturn();
    EXPECT_FALSE(store.state().preferences.debugReturnOverrideEnabled);
    EXPECT_EQ(store.state().preferences.debugReturnOverrideValue, -3.5);  // kept for the next lock
    EXPECT_EQ(workshop->lockText(), "锁定当前收益率（覆盖真实数据）");

    workshop->setPreviewReturn(25);
    EXPECT_EQ(workshop->previewReturnText(), "+10.00%");
    QStringList presets;
    for (const auto& preset : workshop->returnPresets()) presets << preset.toMap().value("label").toString();
    EXPECT_EQ(presets, (QStringList{"-10.00%", "-5.00%", "+0.00%", "+5.00%", "+10.00%"}));
}

TEST_F(WorkshopFixture, SpeedIsOnePreferenceForEveryPet) {
    workshop->setSpeed(2);
    EXPECT_EQ(workshop->speedText(), "×2.00");
    EXPECT_EQ(store.state().preferences.animationSpeedMultiplier, 2);
    workshop->setSpeed(0.1);
    EXPECT_EQ(store.state().preferences.animationSpeedMultiplier, 0.25);
}

TEST_F(WorkshopFixture, PlayRaisesTheHoldingsMoveNotice) {
    workshop->setPreviewReturn(-2);
    workshop->playDebugAction();
    ASSERT_EQ(notifier->notices.size(), 1u);
    EXPECT_EQ(notifier->notices[0].title, "持仓异动提醒");
    EXPECT_EQ(notifier->notices[0].body, "你的总仓位当前下跌 2.00%，熊宠物上线了。");
    EXPECT_EQ(spoken.size(), 1u);

    store.update([](core::AppState state) {
        return core::setPreferences(std::move(state), core::Json{{"notificationsEnabled", false}});
    });
    workshop->playDebugAction();
    EXPECT_EQ(notifier->notices.size(), 1u);
}

// Made by QML, the workshop notifies through the context's notifier, whether
// or not the context has a host to call.
TEST_F(WorkshopFixture, MadeByQmlItNotifiesThroughTheContextsNotifier) {
    AppContext context;
    context.bus = &bus;
    context.notifier = notifier;
    const AppContext::Installation installed(context);
    DebugWorkshopModel made;
    made.setStore(&store);
    made.setPreviewReturn(-2);
    made.playDebugAction();
    ASSERT_EQ(notifier->notices.size(), 1u);
    EXPECT_EQ(notifier->notices[0].body, "你的总仓位当前下跌 2.00%，熊宠物上线了。");
}

}  // namespace
}  // namespace drovix::panels
