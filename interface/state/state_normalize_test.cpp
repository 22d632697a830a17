/*
 * Checks the repair rules from the outside: most tests build a small JSON record, load it with
 * normalizeState and look at the resulting state or at what toJson writes from it. Two helpers cut
 * the records down to the part under test, and a parameterized table covers single preferences.
 * Since absent parts are filled from the sample or with defaults, a test may rely on sample
 * holdings it never names. Some tests load the written form again to show that a repaired state
 * passes through unchanged.
 */
#include "state/state_normalize.h"

#include <gtest/gtest.h>

#include "state/app_state_codec.h"
#include "state/pet_catalogue.h"

namespace drovix::core {
namespace {

// Starts from the version that normalizeState accepts and copies the given keys over it, so a
// "version" in extra would replace the 1. An empty extra leaves the smallest record that loads.
Json recordWith(Json extra) {
    Json record = {{"version", 1}};
    for (const auto& [key, value] : extra.items()) record[key] = value;
    return record;
}

// A function that returns a value can't use ASSERT_TRUE, so the failed load is only recorded and
// default preferences are returned instead of reading an empty optional.
Preferences preferencesAfterLoad(Json stored) {
    auto state = normalizeState(recordWith({{"preferences", std::move(stored)}}));
    EXPECT_TRUE(state.has_value());
    return state ? state->preferences : Preferences{};
}

// Pins the figures other tests lean on, such as the ids of the sample holdings. Index 3 also fixes
// the order of the default indices, not just their number.
TEST(SampleState, HasThreeHoldingsWithSnapshotsAndDefaults) {
    const AppState sample = sampleState();
    ASSERT_EQ(sample.positions.size(), 3u);
    EXPECT_EQ(sample.positions[2].id, "position-hk00700");
    EXPECT_EQ(sample.positions[2].manualChangePercent, -1.15);
    const auto& snapshot = sample.markets.at("position-sz300750");
    EXPECT_EQ(snapshot.currentPrice, 268.6);
    EXPECT_EQ(snapshot.changePercent, 0.42);
    EXPECT_EQ(snapshot.updatedAt, "1970-01-01T00:00:00.000Z");
    EXPECT_EQ(sample.indices.size(), 5u);
    EXPECT_EQ(sample.indices[3].id, "sh000688");
    EXPECT_EQ(sample.petSettings.at("robot").hoverAction, "happy");
    EXPECT_EQ(sample.selectedPetID, "robot");
}

// The version must be a number equal to 1: missing, 2 and the text "1" are all refused, and the
// last line shows that nothing besides the version is required.
TEST(NormalizeState, RejectsOtherVersionsAndNonObjects) {
    EXPECT_FALSE(normalizeState(Json{{"version", 2}}).has_value());
    EXPECT_FALSE(normalizeState(Json::object()).has_value());
    EXPECT_FALSE(normalizeState(Json("text")).has_value());
    EXPECT_FALSE(normalizeState(Json{{"version", "1"}}).has_value());
    EXPECT_TRUE(normalizeState(Json{{"version", 1}}).has_value());
}

// The sample snapshots survive the pruning only because the sample holdings, with the same ids,
// are taken over as well.
TEST(NormalizeState, MissingKeysComeFromTheSample) {
    const auto state = normalizeState(recordWith({}));
    ASSERT_TRUE(state);
    EXPECT_EQ(state->positions, sampleState().positions);
    EXPECT_EQ(state->markets, sampleState().markets);
    EXPECT_EQ(state->indices, defaultWatchIndices());
    EXPECT_FALSE(state->newsBaselineEstablished);
    // Every known pet gets settings.
    EXPECT_EQ(state->petSettings.size(), builtInPets().size());
}

// Stored and expected are Json values so that a row can also hold a value of the wrong type, such
// as text where a number belongs.
struct PreferenceRepair {
    const char* key;
    Json stored;
    Json expected;
};

class PreferenceRepairs : public ::testing::TestWithParam<PreferenceRepair> {};

TEST_P(PreferenceRepairs, RepairOnLoad) {
    const auto& c = GetParam();
    // The flag broadcastReturnsEnabled is given so that the record doesn't count as one from
    // before the returns broadcast. Comparing in written form lets one test body serve preferences
    // of different types, looked up by key.
    const Json prefs = toJson(preferencesAfterLoad({{c.key, c.stored}, {"broadcastReturnsEnabled", false}}));
    EXPECT_EQ(prefs[c.key], c.expected) << c.key << " stored " << c.stored.dump();
}

// Rows pair a repaired value with one that must stay, for instance 45 to 30 beside 60 to 60. For
// the speed, 0 and unreadable text give the normal 1.0, while -2 is a real number below the range
// and gives 0.25. The interval 1.5 must become 5 and not be cut to the allowed 1. An unknown news
// provider stays in the list; only an empty list is replaced. "selectedPosition" falls back
// because the row has no holding id.
INSTANTIATE_TEST_SUITE_P(
    Table, PreferenceRepairs,
    ::testing::Values(PreferenceRepair{"returnAnimationIntervalSeconds", 45, 30},
                      PreferenceRepair{"returnAnimationIntervalSeconds", 60, 60},
                      PreferenceRepair{"animationSpeedMultiplier", 0, 1.0},
                      PreferenceRepair{"animationSpeedMultiplier", "fast", 1.0},
                      PreferenceRepair{"animationSpeedMultiplier", 5, 3.0},
                      PreferenceRepair{"animationSpeedMultiplier", 0.1, 0.25},
                      PreferenceRepair{"animationSpeedMultiplier", -2, 0.25},
                      PreferenceRepair{"debugReturnOverrideValue", 25, 10.0},
                      PreferenceRepair{"debugReturnOverrideValue", -25, -10.0},
                      PreferenceRepair{"debugReturnOverrideValue", "x", 0.0},
                      PreferenceRepair{"newsPushIntervalMinutes", 7, 5},
                      PreferenceRepair{"newsPushIntervalMinutes", 1.5, 5},
                      PreferenceRepair{"newsPushIntervalMinutes", 15, 15},
                      PreferenceRepair{"returnBubbleMarket", "hk", "cn"},
                      PreferenceRepair{"returnBubbleMarket", "us", "us"},
                      PreferenceRepair{"newsProviders", Json::array(), Json({"clsTelegraph", "jin10Flash"})},
                      PreferenceRepair{"newsProviders", Json({"eastMoney", "later"}), Json({"eastMoney", "later"})},
                      PreferenceRepair{"returnDisplayMode", "selectedPosition", "totalPortfolio"},
                      PreferenceRepair{"returnDisplayMode", "holdingReturn", "holdingReturn"},
                      PreferenceRepair{"returnDisplayMode", "somethingElse", "totalPortfolio"},
                      PreferenceRepair{"priceColorStyle", "greenUpRedDown", "greenUpRedDown"}));

TEST(NormalizeState, SelectedPositionNeedsAnExistingHolding) {
    // The record has no positions, so the holdings are those of the sample and this id exists.
    const Json prefs = toJson(preferencesAfterLoad({{"returnDisplayMode", "selectedPosition"},
                                                    {"returnDisplayPositionID", "position-sh600519"}}));
    EXPECT_EQ(prefs["returnDisplayMode"], "selectedPosition");
    const Json gone = toJson(preferencesAfterLoad({{"returnDisplayMode", "selectedPosition"},
                                                   {"returnDisplayPositionID", "sold-long-ago"}}));
    EXPECT_EQ(gone["returnDisplayMode"], "totalPortfolio");
    // The id is cleared along with the mode, and a cleared id isn't written at all, not even as
    // null.
    EXPECT_FALSE(gone.contains("returnDisplayPositionID"));
}

// The first record lacks the new flag, so its stored false for speech is overruled. The second has
// the flag, so the same false is respected.
TEST(NormalizeState, MissingBroadcastReturnsFlagTurnsSpeechOn) {
    const Preferences old = preferencesAfterLoad({{"liveBroadcastEnabled", false}});
    EXPECT_TRUE(old.liveBroadcastEnabled);
    EXPECT_FALSE(old.broadcastReturnsEnabled);
    const Preferences current =
        preferencesAfterLoad({{"liveBroadcastEnabled", false}, {"broadcastReturnsEnabled", true}});
    EXPECT_FALSE(current.liveBroadcastEnabled);
    EXPECT_TRUE(current.broadcastReturnsEnabled);
}

TEST(NormalizeState, UnknownPreferenceAndTopLevelKeysSurvive) {
    // One unknown key sits inside the preferences and one at the top level, since each level has
    // to carry its own unknown keys through reading and writing.
    const auto state = normalizeState(recordWith({{"preferences", {{"futureKey", {1, 2}}}}, {"futureTop", "x"}}));
    ASSERT_TRUE(state);
    const Json written = toJson(*state);
    EXPECT_EQ(written["preferences"]["futureKey"], Json({1, 2}));
    EXPECT_EQ(written["futureTop"], "x");
}

TEST(NormalizeState, HoldingQuantityAndCostRoundTrip) {
    const Json older = {{"id", "a"}, {"name", "A"}, {"symbol", "SH600519"}, {"value", 1000}};
    // The second holding is a copy with another id but the same symbol. Both must load, as equal
    // symbols among holdings are allowed.
    Json withCost = older;
    withCost["id"] = "b";
    withCost["quantity"] = 300;
    withCost["costPrice"] = 12.5;
    withCost["broker"] = {{"account", "x"}};  // a key a later version may write
    const auto state = normalizeState(recordWith({{"positions", {older, withCost}}}));
    ASSERT_TRUE(state);
    ASSERT_EQ(state->positions.size(), 2u);
    // A figure that was never stored stays unset instead of turning into 0, so the writer can
    // leave it out.
    EXPECT_FALSE(state->positions[0].quantity);
    EXPECT_FALSE(state->positions[0].costPrice);
    EXPECT_EQ(state->positions[1].quantity, 300);
    EXPECT_EQ(state->positions[1].costPrice, 12.5);

    const Json written = toJson(*state);
    // An older holding is written back as it was read, now in the default group.
    Json olderInGroup = older;
    // The group is the one thing loading adds: a holding without a known group goes to the first
    // group, here the default one.
    olderInGroup["groupID"] = kDefaultGroupId;
    Json withCostInGroup = withCost;
    withCostInGroup["groupID"] = kDefaultGroupId;
    EXPECT_EQ(written["positions"][0], olderInGroup);
    // Unknown keys follow the known ones, so compare regardless of key order.
    EXPECT_EQ(nlohmann::json::parse(written["positions"][1].dump()), nlohmann::json::parse(withCostInGroup.dump()));
    // Loading the written form must give an equal state, which shows that the repairs change
    // nothing the second time.
    EXPECT_EQ(normalizeState(written), state);
}

TEST(NormalizeState, AnUnknownFundFigureReadsAsNone) {
    // The time given is well formed, yet it is expected to go too: it belongs to the figure and
    // has no meaning without it.
    const Json snapshot = {{"currentPrice", 1.0}, {"fundFigure", "guess"}, {"fundFigureTime", "2026-05-20"}};
    const auto state = normalizeState(recordWith(
        {{"positions", {{{"id", "f"}, {"name", "F"}, {"symbol", "OF000001"}, {"value", 1}}}}, {"markets", {{"f", snapshot}}}}));
    ASSERT_TRUE(state);
    EXPECT_EQ(state->markets.at("f").fundFigure, "");
    EXPECT_EQ(state->markets.at("f").fundFigureTime, "");
    EXPECT_FALSE(toJson(*state)["markets"]["f"].contains("fundFigure"));
}

TEST(NormalizeState, BadQuantitiesAndCostsAreDroppedOnLoad) {
    // Covers zero, a negative, text, a huge number, null and an array. Each value is used for both
    // quantity and cost.
    const Json bad[] = {0, -5, "12", 1e300, nullptr, Json::array()};
    for (const auto& value : bad) {
        SCOPED_TRACE(value.dump());
        const auto state = normalizeState(recordWith(
            {{"positions",
              {{{"id", "a"}, {"symbol", "SH1"}, {"value", 800}, {"quantity", value}, {"costPrice", value}}}}}));
        ASSERT_TRUE(state);
        EXPECT_FALSE(state->positions[0].quantity);
        EXPECT_FALSE(state->positions[0].costPrice);
        // The holding itself and its value must outlive the bad figures.
        EXPECT_EQ(state->positions[0].value, 800);
        EXPECT_FALSE(toJson(state->positions[0]).contains("quantity"));
    }
    // A typed state from another window obeys the same rule.
    AppState typed = sampleState();
    typed.positions[0].quantity = -1;
    // This cost is positive and finite, so it shows that the limit also applies upwards.
    typed.positions[0].costPrice = 2e7;
    const AppState repaired = normalizeState(typed);
    EXPECT_FALSE(repaired.positions[0].quantity);
    EXPECT_FALSE(repaired.positions[0].costPrice);
}

// One record exercises several repairs at once: "ghost" has a snapshot and an alert but no
// holding, so both go, and the repeated "x" is reduced to its first place.
TEST(NormalizeState, DropsOrphansAndCapsIdLists) {
    Json notified = Json::array();
    for (int i = 0; i < 700; ++i) notified.push_back("n" + std::to_string(i));
    notified.push_back("n5");  // duplicate of an early id
    const auto state = normalizeState(recordWith({
        {"positions", {{{"id", "a"}, {"name", "A"}, {"symbol", "SH1"}, {"value", 1}}}},
        {"markets", {{"a", {{"changePercent", 1}}}, {"ghost", {{"changePercent", 2}}}}},
        {"priceAlerts", {{"ghost", {{"positionID", "ghost"}}}}},
        {"hiddenNewsIDs", {"x", "y", "x"}},
        {"notifiedNewsIDs", notified},
        {"indices", Json::array()},
        {"news", {{{"id", "1"}, {"title", "t"}}}},
    }));
    ASSERT_TRUE(state);
    EXPECT_EQ(state->markets.size(), 1u);
    EXPECT_TRUE(state->priceAlerts.empty());
    EXPECT_EQ(state->hiddenNewsIDs, (std::vector<std::string>{"x", "y"}));
    // The 701 entries hold 700 different ids. The late n5 is dropped as a repeat and doesn't
    // refresh the early one, then the first 100 are cut, leaving n100 to n699.
    ASSERT_EQ(state->notifiedNewsIDs.size(), 600u);
    EXPECT_EQ(state->notifiedNewsIDs.front(), "n100");
    EXPECT_EQ(state->notifiedNewsIDs.back(), "n699");
    // The stored list was empty, not missing; for indices both lead to the defaults, unlike
    // positions, where an empty list stays empty.
    EXPECT_EQ(state->indices, defaultWatchIndices());
    EXPECT_FALSE(state->news[0].isImportant);
}

TEST(NormalizeState, RepairsTradesAndSortsNewestFirst) {
    // The older trade is stored first, so the order below can only come from the sort.
    const auto state = normalizeState(recordWith({{"trades",
                                                   {{{"id", "old"}, {"date", "2026-01-02"}, {"type", "sell"},
                                                     {"sellPrice", 12.5}, {"quantity", 4}},
                                                    {{"id", "new"}, {"date", "2026-03-01"}, {"type", "buy"},
                                                     {"price", 2}, {"amount", 7}}}}}));
    ASSERT_TRUE(state);
    ASSERT_EQ(state->trades.size(), 2u);
    EXPECT_EQ(state->trades[0].id, "new");
    // A stored amount is kept as it is, although this trade has no quantity to work it out from.
    EXPECT_EQ(state->trades[0].amount, 7);
    // The sell trade has no price of its own, so its sellPrice is used, and its missing amount is
    // worked out as 12.5 * 4 = 50.
    EXPECT_EQ(state->trades[1].price, 12.5);
    EXPECT_EQ(state->trades[1].amount, 50);
    EXPECT_EQ(state->trades[1].category, "spot");
    EXPECT_TRUE(state->trades[1].entryReasons.empty());
}

TEST(NormalizeState, TradeWithoutASideKeepsItsOwnPriceOnly) {
    // Without a type it is undecided whether buyPrice or sellPrice applies, so neither may be
    // taken. Both trades have the same date, so the stable sort keeps them in the order given and
    // the indices below hold.
    const Json stored = {{"id", "t"},       {"date", "2026-01-05"}, {"buyPrice", 9.5},
                         {"sellPrice", 11}, {"quantity", 2},        {"broker", "x"}};
    Json priced = stored;
    priced["id"] = "p";
    priced["price"] = 3;
    const auto state = normalizeState(recordWith({{"trades", {stored, priced}}}));
    ASSERT_TRUE(state);
    ASSERT_EQ(state->trades.size(), 2u);
    EXPECT_EQ(state->trades[0].price, 0);  // not the buy price
    // Price 0 times quantity 2. The second trade has its own price, which gives 3 * 2 = 6.
    EXPECT_EQ(state->trades[0].amount, 0);
    EXPECT_EQ(state->trades[1].price, 3);
    EXPECT_EQ(state->trades[1].amount, 6);

    // The missing side isn't made up on writing, and both side prices and the unknown key are
    // still there, while the category gets its default.
    const Json written = toJson(state->trades[0]);
    EXPECT_FALSE(written.contains("type"));
    EXPECT_EQ(written["buyPrice"], 9.5);
    EXPECT_EQ(written["sellPrice"], 11);
    EXPECT_EQ(written["broker"], "x");
    EXPECT_EQ(written["category"], "spot");
}

TEST(NormalizeState, PetsAndTheirSettings) {
    // Covers four cases: a selected pet that doesn't exist, an imported pet without actions or
    // settings, built-in pets with partly unusable settings, and settings of a pet that is gone.
    const auto state = normalizeState(recordWith({
        {"selectedPetID", "no-such-pet"},
        {"importedPets", {{{"id", "cat"}, {"name", "猫"}, {"source", "imported"}}}},
        {"petSettings",
         {{"caishen", {{"hoverAction", "waving"}, {"scale", "big"}}},
          {"capy", {{"negativeAction", "sad"}, {"scale", 1.4}}},
          {"deleted-pet", {{"scale", 2}}}}},
    }));
    ASSERT_TRUE(state);
    EXPECT_EQ(state->selectedPetID, "robot");
    // Each setting is repaired by itself. The action is replaced and the text scale becomes 1,
    // while capy below loses its action but keeps its scale of 1.4.
    EXPECT_EQ(state->petSettings.at("caishen").hoverAction, "happy");
    EXPECT_EQ(state->petSettings.at("caishen").scale, 1);
    EXPECT_EQ(state->petSettings.at("capy").negativeAction, "failed");
    EXPECT_EQ(state->petSettings.at("capy").scale, 1.4);
    // The same action that was replaced for caishen is what cat gets here, so which actions count
    // depends on the pet.
    EXPECT_EQ(state->petSettings.at("cat").hoverAction, "waving");
    EXPECT_FALSE(state->petSettings.contains("deleted-pet"));
    // The stored pet had no actions and must come out with the full set, or it would have nothing
    // to show.
    EXPECT_EQ(state->importedPets[0].actions, fullActionSet());
}

TEST(StateJson, RoundTripKeepsTheState) {
    AppState state = sampleState();
    state.marketUpdatedAt = "2026-05-20T02:00:00.000Z";
    state.priceAlerts["position-sh600519"] = PriceAlert{"position-sh600519", 1400, 1500, true, "upper"};
    // Added as a holding so that the snapshot filled in below belongs to a known id; without it
    // the repair would drop that snapshot.
    state.positions.push_back({"position-of161725", "招商中证白酒指数(LOF)A", "OF161725", 10000, {}});
    state.markets["position-of161725"].currentPrice = 0.8201;
    state.markets["position-of161725"].fundFigure = kFundFigureEstimate;
    state.markets["position-of161725"].fundFigureTime = "2026-05-20 10:00";
    state.markets["position-of161725"].fundEstimate = {kFundEstimateHoldings, "2026-03-31", 0.42, 20, false};
    // The state is normalized before writing because the sample has settings for one pet only, and
    // normalizing adds the rest. The comparison is therefore with the normalized state and not
    // with the one built above.
    const auto reread = normalizeState(toJson(normalizeState(state)));
    ASSERT_TRUE(reread);
    EXPECT_EQ(*reread, normalizeState(state));
    EXPECT_EQ(reread->markets.at("position-of161725").fundEstimate.errorPercent, 0.42);
}

TEST(NormalizeState, AFundEstimateNoteOfAnUnknownSourceReadsAsNone) {
    // The error figure is a usable number, so the test shows that an unknown source discards the
    // whole note and not just its source field.
    const Json snapshot = {{"currentPrice", 1.0}, {"fundFigure", "estimate"}, {"fundFigureTime", "2026-05-20 10:00"},
                           {"fundEstimate", {{"source", "guess"}, {"errorPercent", 0.4}}}};
    const auto state = normalizeState(recordWith(
        {{"positions", {{{"id", "f"}, {"name", "F"}, {"symbol", "OF000001"}, {"value", 1}}}}, {"markets", {{"f", snapshot}}}}));
    ASSERT_TRUE(state);
    EXPECT_EQ(state->markets.at("f").fundEstimate, FundEstimateNote{});
    // An empty note is left out of the written snapshot, so reading it again finds no note either.
    EXPECT_FALSE(toJson(*state)["markets"]["f"].contains("fundEstimate"));
}

}  // namespace
}  // namespace drovix::core
