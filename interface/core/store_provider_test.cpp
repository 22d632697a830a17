#include "core/store_provider.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "state/pet_catalogue.h"
#include "state/state_actions.h"
#include "state/state_changes.h"
#include "state/state_normalize.h"
#include "host/platform/app_context.h"
#include "host/commands/command_registry.h"
#include "host/platform/dispatcher.h"
#include "host/platform/event_bus.h"
#include "host/platform/key_value_store.h"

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

TEST_F(ProviderFixture, TwoWindowsSeeOneChangeAtOnceAndItIsWrittenOnce) {
    ManualTimeline time;
    auto [pet, settings] = startTwoWindows(time);
    QSignalSpy writes(&pet->appStore(), &AppStore::written);
    QSignalSpy petHeard(pet.get(), &DrovixStoreProvider::recordsChanged);

    settings->update([](AppState s) { return core::setPreferences(std::move(s), {{"returnBubbleMarket", "us"}}); });
    EXPECT_EQ(pet->state().preferences.returnBubbleMarket, "us") << "no delivery to wait for";
    ASSERT_EQ(petHeard.count(), 1);
    const auto heard = petHeard.at(0).at(0).value<StateChanges>();
    EXPECT_EQ(heard, StateChanges(StateRecord::Preferences));

    time.advance(kStoreWriteDelayMs);
    settle();
    EXPECT_EQ(writes.count(), 1);
    EXPECT_EQ((*store_->get(kStateKey))["preferences"]["returnBubbleMarket"], "us");
}

TEST_F(ProviderFixture, BurstIsHeardEachTimeAndWrittenOnce) {
    ManualTimeline time;
    auto provider = startProvider(time);
    time.advance(kStoreWriteDelayMs);  // the hydration write
    settle();
    QSignalSpy heard(provider.get(), &DrovixStoreProvider::stateChanged);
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
    EXPECT_EQ(heard.count(), 2);
    EXPECT_EQ((*store_->get(kStateKey))["hiddenNewsIDs"], nlohmann::json({"a", "b"}));
}

TEST_F(ProviderFixture, ChangesOfTwoWindowsCloseTogetherAreWrittenTogether) {
    ManualTimeline time;
    auto [pet, popover] = startTwoWindows(time);
    store_->remove(kStateKey);

    pet->update([](AppState s) { return core::hideNews(std::move(s), {"n1"}); });
    time.advance(50);
    popover->update([](AppState s) { return core::hideNews(std::move(s), {"n2"}); });
    time.advance(kStoreWriteDelayMs);
    const auto stored = store_->get(kStateKey);
    ASSERT_TRUE(stored.has_value()) << "nothing written";
    EXPECT_EQ((*stored)["hiddenNewsIDs"], nlohmann::json({"n1", "n2"}));
    EXPECT_EQ(pet->state(), popover->state());
}

// A cycle's figures as the quote poll merges them: nothing the user typed.
AppState quoted(AppState s, double price, const std::string& at) {
    for (const auto& position : s.positions) {
        s.markets[position.id].currentPrice = price;
        s.markets[position.id].updatedAt = at;
    }
    if (!s.indices.empty()) s.indices[0].price = price;
    s.marketUpdatedAt = at;
    return s;
}

TEST_F(ProviderFixture, MarketFiguresAloneAreWrittenOnceAMinuteAndOnQuit) {
    ManualTimeline time;
    auto provider = startProvider(time);
    time.advance(kStoreWriteDelayMs);
    QSignalSpy writes(provider.get(), &DrovixStoreProvider::stateWritten);
    QSignalSpy heard(provider.get(), &DrovixStoreProvider::recordsChanged);

    // Quote cycles every 3 s for two minutes: two writes, each a minute
    // after the first cycle it carries.
    for (int cycle = 0; cycle < 40; ++cycle) {
        provider->update([cycle](AppState s) { return quoted(std::move(s), 100 + cycle, std::to_string(cycle)); });
        time.advance(3000);
    }
    EXPECT_TRUE(heard.at(0).at(0).value<StateChanges>().onlyMarketData());
    EXPECT_EQ(writes.count(), 2);
    EXPECT_EQ((*store_->get(kStateKey))["marketUpdatedAt"], "39") << "the state in force at the minute";

    // An edit is written 180 ms after it, and takes the figures along.
    provider->update([](AppState s) { return quoted(std::move(s), 7, "edit-time"); });
    provider->update([](AppState s) { return core::hideNews(std::move(s), {"n"}); });
    time.advance(kStoreWriteDelayMs);
    EXPECT_EQ(writes.count(), 3);
    EXPECT_EQ((*store_->get(kStateKey))["marketUpdatedAt"], "edit-time");

    // Quitting writes figures still waiting at once.
    provider->update([](AppState s) { return quoted(std::move(s), 8, "last"); });
    ASSERT_TRUE(provider->saveState());
    EXPECT_EQ((*store_->get(kStateKey))["marketUpdatedAt"], "last");
    time.advance(2 * kMarketDataWriteDelayMs);
    EXPECT_EQ(writes.count(), 4) << "nothing left to write";
}

TEST(StateChanges, EachStepNamesTheRecordsItTouches) {
    const AppState base = sampleState();
    struct Case {
        const char* name;
        std::function<AppState(AppState)> step;
        StateChanges expected;
        bool marketOnly;
    };
    const Case cases[] = {
        {"quote cycle", [](AppState s) { return quoted(std::move(s), 5, "t"); },
         StateRecord::Snapshots | StateRecord::IndexFigures | StateRecord::MarketTime, true},
        {"index added", [](AppState s) { return core::toggleWatchIndex(std::move(s), "HKHSI", "恒生指数"); },
         StateRecord::IndexList, false},
        {"holding removed", [](AppState s) { return core::removePosition(std::move(s), "position-sh600519"); },
         StateRecord::Holdings | StateRecord::Snapshots, false},
        {"news hidden", [](AppState s) { return core::hideNews(std::move(s), {"x"}); }, StateRecord::NewsMarks,
         false},
        {"pet chosen", [](AppState s) { return core::selectPet(std::move(s), "capy"); }, StateRecord::Pets, false},
        {"unknown key", [](AppState s) {
             s.extra["groups"] = 1;
             return s;
         }, StateRecord::Other, false},
        {"unknown key beside quotes", [](AppState s) {
             s.extra["groups"] = 1;
             return quoted(std::move(s), 5, "t");
         }, StateRecord::Snapshots | StateRecord::IndexFigures | StateRecord::MarketTime | StateRecord::Other, false},
    };
    for (const auto& c : cases) {
        const StateChanges changes = changesBetween(base, c.step(base));
        EXPECT_EQ(changes, c.expected) << c.name;
        EXPECT_EQ(changes.onlyMarketData(), c.marketOnly) << c.name;
    }
    EXPECT_TRUE(changesBetween(base, base).empty());
}

TEST_F(ProviderFixture, ARestoredStateReachesEveryWindowInOneStepAndNothingBeforeItComesBack) {
    ManualTimeline time;
    auto [pet, popover] = startTwoWindows(time);
    AppState restored;
    restored.positions = {{"r", "贵州茅台", "SH600519", 30000, 2.0}};
    restored.positions[0].groupID = kDefaultGroupId;
    QSignalSpy heard(popover.get(), &DrovixStoreProvider::stateChanged);
    QSignalSpy writes(pet.get(), &DrovixStoreProvider::stateWritten);

    // The pet window's change is still waiting for its write when the restore lands.
    pet->update([](AppState s) { return core::hideNews(std::move(s), {"n1"}); });
    store_->set(kStateKey, toJson(restored));
    popover->replaceState(toJson(restored));
    EXPECT_EQ(heard.count(), 2);
    EXPECT_EQ(pet->state().positions, restored.positions);
    EXPECT_EQ(popover->state().positions, restored.positions);
    EXPECT_TRUE(popover->state().hiddenNewsIDs.empty()) << "the change made before the restore came back";
    time.advance(kStoreWriteDelayMs);
    EXPECT_EQ(writes.count(), 0) << "the state before the restore was written over it";
    EXPECT_EQ(normalizeState(*store_->get(kStateKey))->positions, restored.positions);

    // Afterwards the windows go on sharing their changes as before.
    popover->update([](AppState s) { return core::hideNews(std::move(s), {"n2"}); });
    EXPECT_EQ(pet->state().hiddenNewsIDs, std::vector<std::string>{"n2"});
}

TEST_F(ProviderFixture, ChangesBeforeHydrationDoNotOverwriteTheRecord) {
    AppState mine = core::selectPet(sampleState(), "capy");
    mine.positions.resize(1);
    store_->set(kStateKey, nlohmann::json(toJson(mine)));
    ManualTimeline time;
    DrovixStoreProvider provider(&context_, time);
    QSignalSpy writes(&provider, &DrovixStoreProvider::stateWritten);

    // A loop or a view acting on the sample state before the record is read.
    provider.update([](AppState s) { return core::hideNews(std::move(s), {"early"}); });
    provider.update([](AppState s) { return core::setPreferences(std::move(s), {{"returnBubbleMarket", "us"}}); });
    time.advance(1000);
    EXPECT_EQ(writes.count(), 0);
    EXPECT_EQ((*store_->get(kStateKey))["selectedPetID"], "capy");

    settle();  // hydrates
    ASSERT_TRUE(provider.hydrated());
    time.advance(kStoreWriteDelayMs);
    EXPECT_EQ(writes.count(), 1);
    EXPECT_EQ(provider.state().selectedPetID, "capy");
    EXPECT_EQ(provider.state().positions.size(), 1u);
    EXPECT_EQ((*store_->get(kStateKey))["positions"].size(), 1u);
}

TEST_F(ProviderFixture, AWindowOpenedLaterSharesTheHydratedState) {
    ManualTimeline time;
    auto pet = startProvider(time);
    pet->update([](AppState s) { return core::selectPet(std::move(s), "capy"); });
    DrovixStoreProvider later(&context_, time);
    EXPECT_TRUE(later.hydrated());
    EXPECT_EQ(later.state().selectedPetID, "capy");
    EXPECT_EQ(&later.appStore(), &pet->appStore());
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
    registry_.calls().listImportedPets = [] {
        return Result<std::vector<local::ImportedPetRecord>>({{"dog", "狗", "汪"}});
    };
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
