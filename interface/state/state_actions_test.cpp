/*
 * Checks the update steps by running them on a sample state and comparing the states they return.
 * Most cases build their holdings with holding and stateWith, which give each one a snapshot and a
 * price alert, so a test can see whether those records survive an edit. Steps are chained by
 * assigning the result back to `state`; where several edits start from the same point, the
 * starting state is const and stays unchanged.
 */
#include "state/state_actions.h"

#include <gtest/gtest.h>

#include "state/pet_catalogue.h"
#include "state/state_normalize.h"

namespace drovix::core {
namespace {

// The arguments run id, symbol, value, name, while Position itself takes the name before the
// symbol. The default name "name" is what the display tests see as a label.
Position holding(std::string id, std::string symbol, double value = 100, std::string name = "name") {
    return Position{std::move(id), std::move(name), std::move(symbol), value, std::nullopt};
}

// Swaps the sample's holdings for the given ones and gives each a snapshot at +1 percent and an
// alert under its id. The rest of the sample, preferences included, stays, so results also depend
// on its defaults.
AppState stateWith(std::vector<Position> positions) {
    AppState state = sampleState();
    state.positions = std::move(positions);
    state.markets.clear();
    for (const auto& p : state.positions) {
        MarketSnapshot s;
        s.changePercent = 1;
        state.markets[p.id] = s;
        state.priceAlerts[p.id] = PriceAlert{p.id, 1, 2, true, std::nullopt};
    }
    return state;
}

TEST(AddPosition, SameSymbolInAnyCaseChangesNothing) {
    const AppState before = sampleState();
    // Compares whole states, so a refused duplicate must leave every compared field alone, not
    // just the number of holdings.
    EXPECT_EQ(addPosition(before, holding("", "sh600519")), before);
    const AppState after = addPosition(before, holding("", "SZ000001"));
    // Three holdings come from the sample and one is new. It was passed in with an empty id, so
    // the id checked next must have been assigned by addPosition.
    ASSERT_EQ(after.positions.size(), 4u);
    EXPECT_FALSE(after.positions.back().id.empty());
}

TEST(UpdatePosition, SymbolChangeDropsSnapshotAndAlertValueChangeKeepsThem) {
    const AppState state = stateWith({holding("a", "SH600519")});
    // The "id" in the fields must be ignored, or the snapshot and alert stored under "a" would
    // lose their holding.
    const AppState valueOnly = updatePosition(state, "a", {{"value", 5}, {"id", "other"}});
    EXPECT_EQ(valueOnly.positions[0].value, 5);
    EXPECT_EQ(valueOnly.positions[0].id, "a");
    EXPECT_TRUE(valueOnly.markets.contains("a"));
    EXPECT_TRUE(valueOnly.priceAlerts.contains("a"));
    const AppState sameSymbolOtherCase = updatePosition(state, "a", {{"symbol", "sh600519"}});
    EXPECT_TRUE(sameSymbolOtherCase.markets.contains("a"));
    // A different symbol means a different security, so the old figures and alert limits must not
    // carry over.
    const AppState moved = updatePosition(state, "a", {{"symbol", "SZ300750"}});
    EXPECT_FALSE(moved.markets.contains("a"));
    EXPECT_FALSE(moved.priceAlerts.contains("a"));
}

TEST(RemovePosition, ReturnsDisplayToThePortfolio) {
    AppState state = stateWith({holding("a", "SH1"), holding("b", "SH2")});
    // Both keys are set together, and "a" exists at this point, so the repair in setPreferences
    // leaves the choice in place.
    state = setPreferences(state, {{"returnDisplayMode", "selectedPosition"}, {"returnDisplayPositionID", "a"}});
    EXPECT_EQ(displayedReturn(state).label, "name");
    // Removing the displayed holding has to clear its snapshot, its alert and the display choice
    // in one step.
    state = removePosition(state, "a");
    EXPECT_EQ(state.preferences.returnDisplayMode, "totalPortfolio");
    EXPECT_FALSE(state.preferences.returnDisplayPositionID);
    EXPECT_FALSE(state.markets.contains("a"));
    EXPECT_FALSE(state.priceAlerts.contains("a"));
    EXPECT_EQ(displayedReturn(state).label, "总收益");
}

TEST(ImportPositions, ReplacesTheGivenHoldingsAndLeavesTheOthers) {
    const AppState state = stateWith({holding("sh", "SH600519"), holding("aapl", "USAAPL", 100),
                                      holding("qqq", "QQQ")});
    // Three kinds of row: a new symbol with blanks to trim, a symbol already held by a holding
    // that is not being replaced, and a row whose name is only blanks.
    std::vector<Position> list = {holding("", " sz300750 ", 10, " 宁德时代 "), holding("", "usaapl", 999),
                                  holding("", "SH1", 1, "  ")};
    const AppState after = importPositions(state, list, {"sh"});
    // Only "sh" was up for replacement. "aapl" and "qqq" stay in front, "aapl" with its value of
    // 100 and not the list's 999, and the row with the blank name does not come in.
    ASSERT_EQ(after.positions.size(), 3u);
    EXPECT_EQ(after.positions[0].id, "aapl");
    EXPECT_EQ(after.positions[0].value, 100);
    EXPECT_EQ(after.positions[1].id, "qqq");
    EXPECT_EQ(after.positions[2].symbol, "SZ300750");
    EXPECT_EQ(after.positions[2].name, "宁德时代");
    EXPECT_FALSE(after.positions[2].id.empty());
    EXPECT_FALSE(after.markets.contains("sh"));
    EXPECT_FALSE(after.priceAlerts.contains("sh"));
    EXPECT_TRUE(after.markets.contains("aapl"));
}

// "sh" is both up for replacement and named by the list, so it is updated in place, while "hk" is
// up for replacement but not listed and goes.
TEST(ImportPositions, ANamedHoldingTakesOnlyTheListsFigures) {
    AppState state = stateWith({holding("sh", "SH600519", 1, "茅台"), holding("hk", "HK00700")});
    state.positions[0].quantity = 20;
    state.positions[0].costPrice = 1500;
    state.positions[0].extra = {{"note", "kept as stored"}};
    Position row = holding("", "sh600519", 77, "贵州茅台");
    row.manualChangePercent = 1.5;
    const AppState after = importPositions(state, {row}, {"sh", "hk"});
    ASSERT_EQ(after.positions.size(), 1u);
    // Built from the stored holding with just two figures changed, so the comparison also proves
    // that the id, the name 茅台, the quantity, the cost and the extra data survive the import.
    Position expected = state.positions[0];
    expected.value = 77;
    expected.manualChangePercent = 1.5;
    EXPECT_EQ(after.positions[0], expected);
    EXPECT_EQ(after.priceAlerts.at("sh"), state.priceAlerts.at("sh"));
    EXPECT_EQ(after.markets.at("sh"), state.markets.at("sh"));
    EXPECT_FALSE(after.priceAlerts.contains("hk"));
}

TEST(UsHoldingTest, Symbols) {
    // Marks the edges of a bare ticker: six letters pass and seven do not, a one-letter suffix
    // passes and a three-letter one does not, and digits alone are no US symbol. Lower case is
    // accepted.
    for (const char* yes : {"USAAPL", "usqqq", "QQQ", "BRK.B", "BF-B", "ABCDEF"}) EXPECT_TRUE(isUsHolding(yes)) << yes;
    for (const char* no : {"SH600519", "HK00700", "ABCDEFG", "BRK.BBB", "00700"}) EXPECT_FALSE(isUsHolding(no)) << no;
}

TEST(HideNews, KeepsTheLast500Unique) {
    AppState state = sampleState();
    for (int i = 0; i < 500; ++i) state.hiddenNewsIDs.push_back("id" + std::to_string(i));
    // "id3" is already hidden, so it takes no extra place and "id0" stays at the front.
    state = hideNews(state, {"id3"});
    EXPECT_EQ(state.hiddenNewsIDs.size(), 500u);
    EXPECT_EQ(state.hiddenNewsIDs.front(), "id0");
    // A new id would make 501, so the oldest, "id0", falls out and "id1" moves to the front.
    state = hideNews(state, {"new"});
    EXPECT_EQ(state.hiddenNewsIDs.size(), 500u);
    EXPECT_EQ(state.hiddenNewsIDs.front(), "id1");
    EXPECT_EQ(state.hiddenNewsIDs.back(), "new");
    // "new" is already hidden and keeps its place; "a" is added after it and so ends up last.
    state.news = {NewsItem{"a"}, NewsItem{"new"}};
    state = hideAllNews(state);
    EXPECT_EQ(state.hiddenNewsIDs.back(), "a");
}

TEST(WatchIndices, ToggleAndReset) {
    AppState state = sampleState();
    // The blanks and lower case must not matter: this finds the sample's SH000001 and removes it,
    // leaving four of five entries.
    state = toggleWatchIndex(state, " sh000001 ", "上证指数");
    EXPECT_EQ(state.indices.size(), 4u);
    state = toggleWatchIndex(state, "hkhsi", "恒生指数");
    EXPECT_EQ(state.indices.back().id, "hkhsi");
    EXPECT_EQ(state.indices.back().symbol, "HKHSI");
    state.indices[0].price = 42;  // SZ399001 keeps its last figures on reset
    // SH000001 returns to the first place from the defaults, which moves SZ399001 from index 0 to
    // index 1 with its price of 42.
    state = resetWatchIndices(state);
    ASSERT_EQ(state.indices.size(), 5u);
    EXPECT_EQ(state.indices[0].symbol, "SH000001");
    EXPECT_EQ(state.indices[1].price, 42);
}

TEST(Trades, NewTradeComesFirstAmongItsDate) {
    AppState state = sampleState();
    state = addTrade(state, Trade{.date = "2026-05-01", .name = "first"});
    // Added later but dated earlier, so the sort has to move it behind "first" although new trades
    // are inserted at the front.
    state = addTrade(state, Trade{.date = "2026-04-01", .name = "older"});
    // Shares its date with "first"; the trade added last must lead, which holds only if sorting
    // keeps the order of equal dates.
    state = addTrade(state, Trade{.date = "2026-05-01", .name = "second"});
    ASSERT_EQ(state.trades.size(), 3u);
    EXPECT_EQ(state.trades[0].name, "second");
    EXPECT_EQ(state.trades[1].name, "first");
    EXPECT_EQ(state.trades[2].name, "older");
    const std::string olderId = state.trades[2].id;
    // The new date is the latest of the three, so the edited trade must move from last to first.
    // Its id was read from the state because addTrade generates it.
    state = updateTrade(state, olderId, {{"date", "2026-06-01"}});
    EXPECT_EQ(state.trades[0].id, olderId);
    state = removeTrade(state, olderId);
    EXPECT_EQ(state.trades.size(), 2u);
}

TEST(Pets, SelectUpdateAndImport) {
    AppState state = sampleState();
    state = selectPet(state, "caishen");
    EXPECT_EQ(state.petSettings.at("caishen"), defaultProfile("caishen"));
    // Edits a pet that is not the selected one; the other settings must keep their values.
    state = updatePetSettings(state, "capy", {{"scale", 1.5}});
    EXPECT_EQ(state.petSettings.at("capy").scale, 1.5);
    EXPECT_EQ(state.petSettings.at("capy").hoverAction, "waving");

    state = addImportedPet(state, importedPetDefinition({{"id", "zz"}, {"name", "赵"}}));
    state = addImportedPet(state, importedPetDefinition({{"id", "aa"}, {"name", "阿"}}));
    state = updatePetSettings(state, "aa", {{"scale", 0.8}});
    // Imports "aa" a second time under a new name. The list must still hold two pets, and the
    // scale of 0.8 set just before must outlast the new definition.
    state = addImportedPet(state, importedPetDefinition({{"id", "aa"}, {"name", "阿二"}}));
    ASSERT_EQ(state.importedPets.size(), 2u);
    EXPECT_EQ(state.importedPets[0].id, "aa");  // 阿 (a) before 赵 (zhao) in pinyin order
    EXPECT_EQ(state.importedPets[0].name, "阿二");
    EXPECT_EQ(state.selectedPetID, "aa");
    EXPECT_EQ(state.petSettings.at("aa").scale, 0.8);
}

TEST(Pets, RefreshedImportListDropsAVanishedSelection) {
    // addImportedPet also selects the pet, so "cat" is the selection that vanishes in the next
    // step.
    AppState state = addImportedPet(sampleState(), importedPetDefinition({{"id", "cat"}, {"name", "猫"}}));
    const AppState gone = replaceImportedPets(state, {importedPetDefinition({{"id", "dog"}, {"name", "狗"}})});
    EXPECT_EQ(gone.selectedPetID, "robot");
    EXPECT_TRUE(gone.petSettings.contains("dog"));
    EXPECT_FALSE(gone.petSettings.contains("cat"));
    // "capy" was never in the imported list, so even an empty new list leaves it selected.
    const AppState kept = replaceImportedPets(selectPet(state, "capy"), {});
    EXPECT_EQ(kept.selectedPetID, "capy");
}

TEST(DisplayedReturn, OverrideSelectedAndPortfolio) {
    AppState state = stateWith({holding("a", "SH1", 100), holding("b", "USAAPL", 100)});
    state.markets["b"].changePercent = 3;
    // Two holdings of equal value at 1 and 3 percent give (100 × 1 + 100 × 3) / 200 = 2. Leaving
    // out the US one gives 1.
    EXPECT_DOUBLE_EQ(displayedReturn(state).value, 2);
    state = setPreferences(state, {{"includeUSInReturn", false}});
    EXPECT_DOUBLE_EQ(displayedReturn(state).value, 1);
    state = setPreferences(state, {{"returnDisplayMode", "selectedPosition"}, {"returnDisplayPositionID", "b"}});
    EXPECT_DOUBLE_EQ(displayedReturn(state).value, 3);
    // Holding "b" is still selected here, so this also shows that the override comes before the
    // selection.
    state = setPreferences(state, {{"debugReturnOverrideEnabled", true}, {"debugReturnOverrideValue", -3.5}});
    EXPECT_DOUBLE_EQ(displayedReturn(state).value, -3.5);
    EXPECT_EQ(displayedReturn(state).label, "演示收益率");
    // The 40 is cut to 10 when the preferences are written; displayedReturn passes on the stored
    // value as it is.
    state = setPreferences(state, {{"debugReturnOverrideValue", 40}});
    EXPECT_DOUBLE_EQ(displayedReturn(state).value, 10);
}

TEST(DisplayedReturn, HoldingReturnOverTheHoldingsWithACost) {
    AppState state = stateWith({holding("a", "SH1", 100), holding("b", "USAAPL", 100), holding("c", "SH2", 100)});
    state = setPreferences(state, {{"returnDisplayMode", "holdingReturn"}});
    EXPECT_EQ(state.preferences.returnDisplayMode, "holdingReturn");
    EXPECT_EQ(displayedReturn(state).label, "持有收益率");
    EXPECT_EQ(displayedReturn(state).value, 0);  // no cost anywhere yet

    // The cost is 100 × 10 = 1,000 for "a" and 10 × 100 = 1,000 for "b". "c" gets no cost and must
    // stay out of both sums.
    state = updatePosition(state, "a", {{"quantity", 100}, {"costPrice", 10}});
    state = updatePosition(state, "b", {{"quantity", 10}, {"costPrice", 100}});
    state.markets["a"].currentPrice = 12;   // +200 on 1,000
    state.markets["b"].currentPrice = 90;   // −$100 on $1,000
    // Without rates the amounts are added as they are: 200 − 100 = 100 on 2,000, or 5 percent.
    EXPECT_DOUBLE_EQ(displayedReturn(state).value, 100.0 / 2000 * 100);
    // At 7 per dollar, "b" counts as −700 on 7,000, so the total is −500 on 8,000, or −6.25
    // percent: the rate can turn a gain into a loss.
    EXPECT_DOUBLE_EQ(displayedReturn(state, FxRates{7, 0.9, ""}).value, (200.0 - 700) / 8000 * 100);
}

}  // namespace
}  // namespace drovix::core
