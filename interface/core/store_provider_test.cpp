#include "core/store_provider.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>

#include "core/pet_catalogue.h"
#include "core/state_actions.h"
#include "core/state_normalize.h"
#include "host/app_context.h"
#include "host/command_registry.h"
#include "host/dispatcher.h"
#include "host/key_value_store.h"

namespace drovix::core {
namespace {

using namespace std::chrono_literals;

// One process's services, as the shell sets them up, over a temporary folder.
class ProviderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        openStore();
        bus_ = std::make_unique<EventBus>();
        dispatcher_ = std::make_unique<Dispatcher>(registry_);
        context_ = AppContext{bus_.get(), store_.get(), nullptr, dispatcher_.get(), dir_.path().toStdString()};
        installed_.emplace(context_);
    }
    void TearDown() override { installed_.reset(); }

    void openStore() {
        store_ = std::make_unique<KeyValueStore>(storePath(), 200ms);
        ASSERT_TRUE(store_->load());
    }
    std::filesystem::path storePath() const { return std::filesystem::path(dir_.path().toStdString()) / "drovix.json"; }

    std::unique_ptr<DrovixStoreProvider> startProvider() {
        auto provider = std::make_unique<DrovixStoreProvider>();
        provider->hydrate();
        return provider;
    }
    std::unique_ptr<DrovixStoreProvider> startProvider(Timeline& time) {
        auto provider = std::make_unique<DrovixStoreProvider>(&context_, time);
        provider->hydrate();
        return provider;
    }
    // Two windows' providers on the one store, past the write of their start.
    std::pair<std::unique_ptr<DrovixStoreProvider>, std::unique_ptr<DrovixStoreProvider>> startTwoWindows(
        ManualTimeline& time) {
        auto first = startProvider(time);
        auto second = startProvider(time);
        time.advance(kStoreWriteDelayMs);
        settle();
        return {std::move(first), std::move(second)};
    }

    // Lets queued deliveries (events, dispatcher completions) run.
    static void settle() {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }

    int countEvents(QSignalSpy& spy) const {
        int count = 0;
        for (const auto& call : spy) count += call.at(0).toString() == kStateChangedEvent ? 1 : 0;
        return count;
    }

    QTemporaryDir dir_;
    CommandRegistry registry_;
    std::unique_ptr<KeyValueStore> store_;
    std::unique_ptr<EventBus> bus_;
    std::unique_ptr<Dispatcher> dispatcher_;
    AppContext context_;
    std::optional<AppContext::Installation> installed_;
};

TEST_F(ProviderFixture, FirstRunShowsAndStoresTheSample) {
    auto provider = std::make_unique<DrovixStoreProvider>();
    EXPECT_FALSE(provider->hydrated());
    QSignalSpy written(provider.get(), &DrovixStoreProvider::stateWritten);
    settle();  // hydrates by itself once the loop turns
    EXPECT_TRUE(provider->hydrated());
    EXPECT_EQ(provider->state().positions.size(), 3u);
    EXPECT_EQ(provider->displayedReturnLabel(), "总收益");
    ASSERT_TRUE(written.wait(1000));
    const auto stored = store_->get(kStateKey);
    ASSERT_TRUE(stored);
    EXPECT_EQ((*stored)["positions"].size(), 3u);
    EXPECT_EQ((*stored)["version"], 1);
}

TEST_F(ProviderFixture, OtherVersionIsIgnoredButKeptAside) {
    const nlohmann::json newer = {{"version", 2}, {"positions", nlohmann::json::array()}, {"mine", "precious"}};
    store_->set(kStateKey, newer);
    ASSERT_TRUE(store_->saveNow());

    auto provider = startProvider();
    EXPECT_EQ(provider->state().positions.size(), 3u);  // the sample
    ASSERT_TRUE(provider->saveState());

    openStore();  // read the file back as the next start would
    int kept = 0;
    for (const auto& key : store_->keys()) {
        if (key.starts_with("drovix-state-v1.unread-")) {
            ++kept;
            EXPECT_EQ(*store_->get(key), newer);
        }
    }
    EXPECT_EQ(kept, 1);
    EXPECT_EQ((*store_->get(kStateKey))["version"], 1);
}

TEST_F(ProviderFixture, StoredRecordIsNormalisedOnLoad) {
    store_->set(kStateKey, {{"version", 1},
                            {"positions", {{{"id", "p"}, {"name", "茅台"}, {"symbol", "SH600519"}, {"value", 1}}}},
                            {"preferences", {{"returnDisplayMode", "selectedPosition"},
                                             {"returnDisplayPositionID", "p"},
                                             {"animationSpeedMultiplier", 9}}}});
    auto provider = startProvider();
    EXPECT_EQ(provider->state().preferences.animationSpeedMultiplier, 3);
    EXPECT_EQ(provider->displayedReturnLabel(), "茅台");
}

TEST_F(ProviderFixture, TwoWindowsStayInStepAndOnlyTheChangerWrites) {
    auto pet = startProvider();
    auto settings = startProvider();
    settle();
    QTest::qWait(250);  // let the hydration writes pass

    QSignalSpy petWrites(pet.get(), &DrovixStoreProvider::stateWritten);
    QSignalSpy settingsWrites(settings.get(), &DrovixStoreProvider::stateWritten);
    settings->update([](AppState s) { return core::setPreferences(std::move(s), {{"returnBubbleMarket", "us"}}); });
    EXPECT_EQ(pet->state().preferences.returnBubbleMarket, "cn");
    QCoreApplication::processEvents();  // one delivery
    EXPECT_EQ(pet->state().preferences.returnBubbleMarket, "us");

    QTest::qWait(400);
    EXPECT_EQ(settingsWrites.count(), 1);
    EXPECT_EQ(petWrites.count(), 0);
    EXPECT_EQ((*store_->get(kStateKey))["preferences"]["returnBubbleMarket"], "us");
}

TEST_F(ProviderFixture, BurstIsAnnouncedEachTimeAndWrittenOnce) {
    ManualTimeline time;
    auto provider = startProvider(time);
    time.advance(kStoreWriteDelayMs);  // the hydration write
    settle();
    QSignalSpy events(bus_.get(), &EventBus::eventDelivered);
    QSignalSpy writes(provider.get(), &DrovixStoreProvider::stateWritten);

    provider->update([](AppState s) { return core::hideNews(std::move(s), {"a"}); });
    time.advance(100);
    provider->update([](AppState s) { return core::hideNews(std::move(s), {"b"}); });
    time.advance(kStoreWriteDelayMs - 1);
    EXPECT_EQ(writes.count(), 0);
    time.advance(1);
    EXPECT_EQ(writes.count(), 1);
    time.advance(1000);
    settle();
    EXPECT_EQ(writes.count(), 1);
    EXPECT_EQ(countEvents(events), 2);
    EXPECT_EQ((*store_->get(kStateKey))["hiddenNewsIDs"], nlohmann::json({"a", "b"}));
}

TEST_F(ProviderFixture, AWriteStillWaitingWritesTheAdoptedState) {
    ManualTimeline time;
    auto [pet, settings] = startTwoWindows(time);

    pet->update([](AppState s) { return core::hideNews(std::move(s), {"n1"}); });  // t = 0
    settle();
    time.advance(50);
    settings->update([](AppState s) { return core::setPreferences(std::move(s), {{"returnBubbleMarket", "us"}}); });  // t = 50, on top of the hidden item
    settle();
    EXPECT_EQ(pet->state().preferences.returnBubbleMarket, "us");
    time.advance(kStoreWriteDelayMs - 50);  // the pet's own write fires: never the state before the adoption
    EXPECT_EQ((*store_->get(kStateKey))["preferences"]["returnBubbleMarket"], "us");
    time.advance(1000);
    settle();
    const auto stored = *store_->get(kStateKey);
    EXPECT_EQ(stored["hiddenNewsIDs"], nlohmann::json({"n1"}));
    EXPECT_EQ(stored["preferences"]["returnBubbleMarket"], "us");
}

TEST_F(ProviderFixture, ChangesWhoseAnnouncementsCrossAreStillWritten) {
    ManualTimeline time;
    auto [pet, popover] = startTwoWindows(time);
    store_->remove(kStateKey);

    // Both change before either hears the other: each then adopts the other's state.
    pet->update([](AppState s) { return core::hideNews(std::move(s), {"n1"}); });
    popover->update([](AppState s) { return core::hideNews(std::move(s), {"n2"}); });
    settle();
    time.advance(kStoreWriteDelayMs);
    settle();
    EXPECT_TRUE(store_->get(kStateKey).has_value()) << "neither window wrote";
}

TEST_F(ProviderFixture, ARestoredStateReachesEveryWindowAndNothingAnnouncedBeforeItComesBack) {
    ManualTimeline time;
    auto [pet, popover] = startTwoWindows(time);
    AppState restored;
    restored.positions = {{"r", "贵州茅台", "SH600519", 30000, 2.0}};
    restored.positions[0].groupID = kDefaultGroupId;

    // The pet window's change is still on its way when the restore lands.
    pet->update([](AppState s) { return core::hideNews(std::move(s), {"n1"}); });
    store_->set(kStateKey, toJson(restored));
    WindowSync::adoptEverywhere(bus_.get(), toJson(restored));
    EXPECT_EQ(pet->state().positions, restored.positions) << "adopted at once";
    EXPECT_EQ(popover->state().positions, restored.positions);
    settle();
    time.advance(kStoreWriteDelayMs);
    settle();
    EXPECT_EQ(pet->state(), popover->state());
    EXPECT_EQ(popover->state().positions, restored.positions);
    EXPECT_TRUE(popover->state().hiddenNewsIDs.empty()) << "the change made before the restore came back";
    EXPECT_EQ(normalizeState(*store_->get(kStateKey))->positions, restored.positions);

    // Afterwards the windows keep in step as before.
    popover->update([](AppState s) { return core::hideNews(std::move(s), {"n2"}); });
    settle();
    EXPECT_EQ(pet->state().hiddenNewsIDs, std::vector<std::string>{"n2"});
}

TEST_F(ProviderFixture, ChangesBeforeHydrationNeitherAnnounceNorOverwriteTheRecord) {
    AppState mine = core::selectPet(sampleState(), "capy");
    mine.positions.resize(1);
    store_->set(kStateKey, nlohmann::json(toJson(mine)));
    ManualTimeline time;
    DrovixStoreProvider provider(&context_, time);
    std::vector<nlohmann::json> announced;
    bus_->listen(kStateChangedEvent, [&](const nlohmann::json& payload) { announced.push_back(payload); });
    QSignalSpy writes(&provider, &DrovixStoreProvider::stateWritten);

    // A loop or a view acting on the sample state before the record is read.
    provider.update([](AppState s) { return core::hideNews(std::move(s), {"early"}); });
    provider.update([](AppState s) { return core::setPreferences(std::move(s), {{"returnBubbleMarket", "us"}}); });
    time.advance(1000);
    EXPECT_EQ(writes.count(), 0);
    EXPECT_EQ((*store_->get(kStateKey))["selectedPetID"], "capy");

    settle();  // hydrates; only that is announced
    ASSERT_TRUE(provider.hydrated());
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0]["state"]["selectedPetID"], "capy");
    time.advance(kStoreWriteDelayMs);
    EXPECT_EQ(provider.state().selectedPetID, "capy");
    EXPECT_EQ(provider.state().positions.size(), 1u);
    EXPECT_EQ((*store_->get(kStateKey))["positions"].size(), 1u);
}

TEST_F(ProviderFixture, AdoptedStateIsNotEchoed) {
    auto provider = startProvider();
    settle();
    QTest::qWait(250);
    QSignalSpy events(bus_.get(), &EventBus::eventDelivered);
    QSignalSpy writes(provider.get(), &DrovixStoreProvider::stateWritten);

    AppState other = core::selectPet(sampleState(), "capy");
    bus_->emitToAll(kStateChangedEvent, {{"source", "another-window"}, {"state", nlohmann::json(toJson(other))}});
    settle();
    EXPECT_EQ(provider->state().selectedPetID, "capy");
    QTest::qWait(300);
    EXPECT_EQ(countEvents(events), 1);  // only the other window's
    EXPECT_EQ(writes.count(), 0);

    // A received record of another version changes nothing.
    bus_->emitToAll(kStateChangedEvent, {{"source", "another-window"}, {"state", {{"version", 2}}}});
    settle();
    EXPECT_EQ(provider->state().selectedPetID, "capy");
}

TEST_F(ProviderFixture, OverrideDrivesTheDisplayedReturn) {
    auto provider = startProvider();
    QSignalSpy shown(provider.get(), &DrovixStoreProvider::displayedReturnChanged);
    provider->update([](AppState s) {
        return core::setPreferences(std::move(s), {{"debugReturnOverrideEnabled", true}, {"debugReturnOverrideValue", -3.5}});
    });
    EXPECT_DOUBLE_EQ(provider->displayedReturn(), -3.5);
    EXPECT_EQ(provider->displayedReturnLabel(), "演示收益率");
    EXPECT_EQ(shown.count(), 1);
}

TEST_F(ProviderFixture, MissingImportedPetsCommandChangesNothing) {
    AppState stored = core::addImportedPet(sampleState(), importedPetDefinition({{"id", "cat"}, {"name", "猫"}}));
    store_->set(kStateKey, nlohmann::json(toJson(stored)));
    auto provider = startProvider();
    settle();
    EXPECT_EQ(provider->state().selectedPetID, "cat");
    EXPECT_EQ(provider->state().importedPets.size(), 1u);
}

TEST_F(ProviderFixture, ImportedPetsRefreshDropsAVanishedSelection) {
    registry_.bind("list_imported_pets", [](const CommandArgs&) -> CommandResult {
        return nlohmann::ordered_json::array({{{"id", "dog"}, {"name", "狗"}, {"tagline", "汪"}}});
    });
    AppState stored = core::addImportedPet(sampleState(), importedPetDefinition({{"id", "cat"}, {"name", "猫"}}));
    store_->set(kStateKey, nlohmann::json(toJson(stored)));
    auto provider = startProvider();
    settle();
    EXPECT_EQ(provider->state().selectedPetID, "robot");
    ASSERT_EQ(provider->state().importedPets.size(), 1u);
    EXPECT_EQ(provider->state().importedPets[0].tagline, "汪");
}

}  // namespace
}  // namespace drovix::core
