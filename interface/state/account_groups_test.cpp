/*
 * Checks account groups and the watchlist from stored record to displayed total. The first tests
 * load JSON through normalizeState and compare what was repaired, kept or dropped. The next ones
 * compare group totals with the all-accounts total, with and without exchange rates. The last ones
 * chain update steps on a small two-account state and look at what else moved along: order, live
 * data, price alerts and the pet's choice.
 */
#include "state/account_groups.h"

#include <gtest/gtest.h>

#include "state/app_state_codec.h"
#include "state/state_actions.h"
#include "state/state_normalize.h"
#include "state/watchlist.h"

namespace drovix::core {
namespace {

// Builds a stored record with a version and whatever top-level keys a test cares about. Keys in
// `extra` are written last, so a test could also replace the version.
Json groupsRecord(Json extra) {
    Json record = {{"version", 1}};
    for (const auto& [key, value] : extra.items()) record[key] = value;
    return record;
}

// The leading members are filled by position, so this depends on their declared order in Position;
// the group is set by name afterwards. The change is in percent.
Position heldIn(std::string id, std::string symbol, double value, std::string group, double change = 0) {
    Position position{std::move(id), "名称", std::move(symbol), value, change};
    position.groupID = std::move(group);
    return position;
}

// The holdings alternate between the groups (a, b, a, b), so a step that disturbs the order within
// a group or across the list shows up. With the markets cleared, the totals rest on the holdings'
// own figures: 40000 in group a, and 20000 Hong Kong plus 1000 US dollars in group b.
AppState twoAccounts() {
    AppState state = sampleState();
    state.groups = {AccountGroup{"a", "华泰"}, AccountGroup{"b", "富途"}};
    state.positions = {heldIn("cn1", "SH600519", 10000, "a", 2), heldIn("hk1", "HK00700", 20000, "b", -1),
                       heldIn("cn2", "SZ300750", 30000, "a", 1), heldIn("us1", "USAAPL", 1000, "b", 3)};
    state.markets.clear();
    return state;
}

// The record has no groups, watchlist or preferences at all, so everything expected here besides
// the one holding comes from the defaults applied on load.
TEST(AccountGroupsState, AnOldStoreLoadsIntoOneDefaultGroup) {
    const auto state = normalizeState(groupsRecord({{"positions", {{{"id", "x"}, {"symbol", "SH600519"}}}}}));
    ASSERT_TRUE(state);
    ASSERT_EQ(state->groups.size(), 1u);
    EXPECT_EQ(state->groups[0].id, kDefaultGroupId);
    EXPECT_EQ(state->groups[0].name, "默认账户");
    EXPECT_EQ(state->positions[0].groupID, kDefaultGroupId);
    EXPECT_TRUE(state->watchlist.empty());
    EXPECT_EQ(state->preferences.petGroupID, "");
}

TEST(AccountGroupsState, GroupsAndTheWatchlistRoundTripWithUnknownKeys) {
    AppState state = twoAccounts();
    state.groups[1].extra["broker"] = "futu";
    Position watched = heldIn("w1", "HK09988", 0, "");
    watched.extra["note"] = "看看";
    state.watchlist = {watched};
    MarketSnapshot snapshot;
    snapshot.currentPrice = 80;
    state.markets["w1"] = snapshot;
    state.priceAlerts["w1"] = PriceAlert{"w1", 70.0, 90.0, true, std::nullopt};
    state.preferences.petGroupID = "b";
    // Normalizing before writing makes this the settled form; otherwise the comparison after
    // reading could fail on a repair rather than on something lost in the round trip.
    state = normalizeState(state);

    const Json written = toJson(state);
    EXPECT_EQ(written["groups"][1]["broker"], "futu");
    EXPECT_EQ(written["watchlist"][0]["note"], "看看");
    EXPECT_EQ(written["positions"][1]["groupID"], "b");
    const auto read = normalizeState(written);
    ASSERT_TRUE(read);
    // Compares the entire state, so the unknown keys "broker" and "note" must survive reading as
    // well as writing.
    EXPECT_EQ(*read, state);
    EXPECT_TRUE(read->markets.contains("w1")) << "a watched symbol keeps its live data";
    EXPECT_TRUE(read->priceAlerts.contains("w1")) << "and its price monitor";
}

// One damaged record and the state expected after loading it. groupIds and groupNames run in
// parallel, as do holdingGroups and holdingIds, so each pair must have equal length and the same
// order.
struct RepairCase {
    const char* what;
    Json record;
    std::vector<std::string> groupIds;
    std::vector<std::string> groupNames;
    std::vector<std::string> holdingGroups;  // of each holding, in order
    std::vector<std::string> holdingIds;
    std::vector<std::string> watchedIds;
    std::string petGroup;
};

class GroupRepairs : public testing::TestWithParam<RepairCase> {};

TEST_P(GroupRepairs, RepairOnLoad) {
    const RepairCase& c = GetParam();
    const auto state = normalizeState(groupsRecord(c.record));
    ASSERT_TRUE(state) << c.what;
    // The loaded state is flattened into lists of ids and names, so one comparison covers count,
    // order and content, and a failure prints both lists in full.
    std::vector<std::string> ids, names, groups, holdingIds, watchedIds;
    for (const auto& group : state->groups) {
        ids.push_back(group.id);
        names.push_back(group.name);
    }
    for (const auto& position : state->positions) {
        groups.push_back(position.groupID);
        holdingIds.push_back(position.id);
    }
    for (const auto& watched : state->watchlist) watchedIds.push_back(watched.id);
    EXPECT_EQ(ids, c.groupIds) << c.what;
    EXPECT_EQ(names, c.groupNames) << c.what;
    EXPECT_EQ(groups, c.holdingGroups) << c.what;
    EXPECT_EQ(holdingIds, c.holdingIds) << c.what;
    EXPECT_EQ(watchedIds, c.watchedIds) << c.what;
    EXPECT_EQ(state->preferences.petGroupID, c.petGroup) << c.what;
}

const Json kTwoGroups = {{{"id", "a"}, {"name", "华泰"}}, {{"id", "b"}, {"name", "富途"}}};

INSTANTIATE_TEST_SUITE_P(
    AccountGroups, GroupRepairs,
    testing::Values(
        RepairCase{"unknown group falls to the first",
                   {{"groups", kTwoGroups},
                    {"positions", {{{"id", "x"}, {"symbol", "SH600519"}, {"groupID", "gone"}},
                                   {{"id", "y"}, {"symbol", "HK00700"}, {"groupID", "b"}}}}},
                   {"a", "b"}, {"华泰", "富途"}, {"a", "b"}, {"x", "y"}, {}, ""},
        RepairCase{"duplicate and empty group ids go, empty names get a placeholder",
                   {{"groups", {{{"id", "a"}, {"name", "  "}}, {{"id", "a"}, {"name", "又一个"}},
                                {{"id", ""}, {"name", "无号"}}, {{"id", "c"}, {"name", "\u3000"}}}},
                    {"positions", {{{"id", "x"}, {"symbol", "SH600519"}, {"groupID", "c"}}}}},
                   {"a", "c"}, {"未命名账户", "未命名账户"}, {"c"}, {"x"}, {}, ""},
        RepairCase{"an empty group list gets the default group",
                   {{"groups", Json::array()}, {"positions", {{{"id", "x"}, {"symbol", "SH600519"}, {"groupID", "a"}}}}},
                   {"default"}, {"默认账户"}, {"default"}, {"x"}, {}, ""},
        RepairCase{"a repeated holding id is made unique, both holdings kept",
                   {{"groups", kTwoGroups},
                    {"positions", {{{"id", "x"}, {"symbol", "SH600519"}, {"groupID", "a"}},
                                   {{"id", "x"}, {"symbol", "HK00700"}, {"groupID", "b"}},
                                   {{"id", "x-2"}, {"symbol", "USAAPL"}, {"groupID", "b"}}}}},
                   {"a", "b"}, {"华泰", "富途"}, {"a", "b", "b"}, {"x", "x-2", "x-2-2"}, {}, ""},
        RepairCase{"watched entries repeating an id or a symbol, or without a symbol, go",
                   {{"groups", kTwoGroups},
                    {"positions", {{{"id", "x"}, {"symbol", "SH600519"}, {"groupID", "a"}}}},
                    {"watchlist", {{{"id", "x"}, {"symbol", "HK09988"}},
                                   {{"id", "w1"}, {"symbol", " sh600519 "}},
                                   {{"id", "w2"}, {"symbol", "HK09988"}},
                                   {{"id", "w3"}, {"symbol", "hk09988"}},
                                   {{"id", "w4"}, {"symbol", ""}},
                                   {{"id", "w2"}, {"symbol", "USNVDA"}}}},
                    {"preferences", {{"petGroupID", "b"}}}},
                   {"a", "b"}, {"华泰", "富途"}, {"a"}, {"x"}, {"w2"}, "b"},
        RepairCase{"the pet's group falls back to all when it is gone",
                   {{"groups", kTwoGroups}, {"positions", Json::array()}, {"preferences", {{"petGroupID", "zz"}}}},
                   {"a", "b"}, {"华泰", "富途"}, {}, {}, {}, ""}));

TEST(AccountGroupsState, TheWatchlistIsCappedAndItsFiguresObeyTheHoldingCaps) {
    Json watched = Json::array();
    // The symbols run from SH601000 to SH601204, all different, so no entry is dropped as a
    // duplicate and only the cap shortens the list. Ids start at w0, so w199 as the last one means
    // 200 entries were kept.
    for (int i = 0; i < 205; ++i)
        watched.push_back({{"id", "w" + std::to_string(i)}, {"symbol", "SH60" + std::to_string(1000 + i)},
                           {"quantity", 1e12}, {"costPrice", -3}});
    const auto state = normalizeState(groupsRecord({{"watchlist", watched}}));
    ASSERT_TRUE(state);
    ASSERT_EQ(state->watchlist.size(), kMaxWatchedSymbols);
    EXPECT_EQ(state->watchlist.back().id, "w199") << "the first entries are kept";
    // A figure out of range is cleared while its entry stays: 1e12 is above the quantity cap, and
    // a cost of -3 is not positive.
    EXPECT_FALSE(state->watchlist[0].quantity);
    EXPECT_FALSE(state->watchlist[0].costPrice);

    AppState full = *state;
    // SH688001 is neither held nor in the list, so only the full list can be the reason for
    // refusing it.
    EXPECT_EQ(addWatched(full, Position{{}, "新", "SH688001", 0, {}}).watchlist.size(), kMaxWatchedSymbols);
}

TEST(GroupTotals, EveryGroupAddsUpToTheAllAccountsTotal) {
    AppState state = twoAccounts();
    MarketSnapshot snapshot;
    snapshot.currentPrice = 50;
    snapshot.changeAmount = 1;
    snapshot.changePercent = 2;
    state.markets["hk1"] = snapshot;
    state.positions[1].quantity = 400;  // 400 × HK$50 = HK$20,000
    state.positions[1].costPrice = 40;
    // The first rate is yuan per US dollar, the second yuan per Hong Kong dollar. Group b is then
    // worth 18000 + 7100 = 25100 yuan, and with group a's 40000 the whole is 65100.
    const FxRates rates{7.1, 0.9, "2027-01-02 15:00"};

    const auto all = groupTotals(state, "", rates);
    const auto a = groupTotals(state, "a", rates);
    const auto b = groupTotals(state, "b", rates);
    ASSERT_TRUE(all.inCny && a.inCny && b.inCny);
    EXPECT_DOUBLE_EQ(a.value, 40000);
    EXPECT_DOUBLE_EQ(b.value, 20000 * 0.9 + 1000 * 7.1);
    EXPECT_DOUBLE_EQ(all.value, a.value + b.value);
    EXPECT_NEAR(all.dayProfit, a.dayProfit + b.dayProfit, 1e-9);
    ASSERT_TRUE(b.holdingProfit && all.holdingProfit);
    // Bought at 40 and now at 50, 400 shares gain HK$4000, or 3600 yuan. No other holding has a
    // cost, so the whole shows the same profit as group b.
    EXPECT_DOUBLE_EQ(*b.holdingProfit, 400 * 10 * 0.9);
    EXPECT_FALSE(a.holdingProfit) << "no holding of the group has a cost";
    EXPECT_DOUBLE_EQ(*all.holdingProfit, *b.holdingProfit);
    // The day's return is weighted by value, so it sits between the groups'.
    EXPECT_NEAR(all.dailyReturnPercent,
                (a.dailyReturnPercent * a.value + b.dailyReturnPercent * b.value) / all.value, 1e-9);
}

TEST(GroupTotals, AGroupWithoutRatesIsRawAndSoIsTheWhole) {
    const AppState state = twoAccounts();
    // With the dollar rate missing, one US holding is enough to leave group b and the whole
    // unconverted, even though the Hong Kong rate is known.
    const FxRates onlyHkd{std::nullopt, 0.9, ""};
    const auto a = groupTotals(state, "a", onlyHkd);
    const auto b = groupTotals(state, "b", onlyHkd);
    const auto all = groupTotals(state, "", onlyHkd);
    EXPECT_TRUE(a.inCny) << "a group of yuan holdings needs no rate";
    EXPECT_EQ(a.currency(), Currency::Cny);
    EXPECT_FALSE(b.inCny) << "the US holding has no rate";
    EXPECT_EQ(b.currency(), Currency::Unconverted);
    EXPECT_FALSE(all.inCny);
    // Raw sums add the holdings' own figures, never half converted.
    EXPECT_DOUBLE_EQ(b.value, 20000 + 1000);
    EXPECT_DOUBLE_EQ(all.value, 10000 + 20000 + 30000 + 1000);
}

TEST(GroupTotals, ThePetShowsTheChosenGroupAndNoWatchedSymbol) {
    AppState state = twoAccounts();
    state.preferences.includeUSInReturn = false;
    // At 1e9 and +20 % this entry would swamp the result if watched symbols were counted.
    state.watchlist = {heldIn("w", "SH688001", 1e9, "", 20)};
    // The US holding is left out of both sums: (20000 - 20000 + 30000) / 60000 = 0.5 percent. No
    // rates are passed, so the raw figures are the weights. For group a alone it is 50000 / 40000
    // = 1.25 percent.
    EXPECT_NEAR(displayedReturn(state).value, (2.0 * 10000 + -1.0 * 20000 + 1.0 * 30000) / 60000, 1e-12);
    state.preferences.petGroupID = "a";
    EXPECT_NEAR(displayedReturn(state).value, (2.0 * 10000 + 1.0 * 30000) / 40000, 1e-12);
}

TEST(GroupActions, CreateRenameReorder) {
    AppState state = twoAccounts();
    state = addGroup(state, "  招商  ");
    ASSERT_EQ(state.groups.size(), 3u);
    EXPECT_EQ(state.groups[2].name, "招商");
    // New groups get a generated id, so it has to be read back from the state before the later
    // steps can refer to it.
    const std::string added = state.groups[2].id;
    state = renameGroup(state, added, "");
    EXPECT_EQ(state.groups[2].name, "未命名账户");
    // The order goes from a, b, new to a, new, b.
    state = moveGroup(state, added, -1);
    EXPECT_EQ(state.groups[1].id, added);
    EXPECT_EQ(moveGroup(state, "a", -1).groups, state.groups) << "the first stays first";
}

TEST(GroupActions, ADeleteMovesItsHoldingsToTheTarget) {
    AppState state = twoAccounts();
    state.preferences.petGroupID = "a";
    const AppState after = removeGroup(state, "a", "b");
    ASSERT_EQ(after.groups.size(), 1u);
    std::vector<std::string> order;
    for (const auto& position : after.positions) {
        EXPECT_EQ(position.groupID, "b");
        order.push_back(position.id);
    }
    // Group b's own hk1 and us1 come first, then cn1 and cn2 from the deleted group, each pair in
    // its former order.
    EXPECT_EQ(order, (std::vector<std::string>{"hk1", "us1", "cn1", "cn2"}));
    EXPECT_EQ(after.preferences.petGroupID, "b");
    // Moving holdings changes no value, so the one remaining group must be worth what all accounts
    // were worth before.
    EXPECT_DOUBLE_EQ(groupTotals(after, "b", {7.1, 0.9, ""}).value, groupTotals(state, "", {7.1, 0.9, ""}).value);

    EXPECT_EQ(removeGroup(state, "a", "a"), state) << "into itself";
    EXPECT_EQ(removeGroup(state, "a", "zz"), state) << "into nothing";
    // Group a no longer exists in `after`, so this request breaks two rules at once: a last group
    // and an unknown target.
    EXPECT_EQ(removeGroup(after, "b", "a"), after) << "the last group stays";
}

// An import replaces only the holdings whose ids it is given. Passing group a's ids, cn1 and cn2,
// must therefore update one, drop the other, add the new one and leave group b alone.
TEST(GroupActions, ImportIntoOneGroupLeavesTheOthers) {
    AppState state = twoAccounts();
    state.positions[0].quantity = 10;
    state.positions[0].costPrice = 1500;
    state.priceAlerts["cn1"] = PriceAlert{"cn1", 1000.0, 2000.0, true, std::nullopt};
    state.priceAlerts["cn2"] = PriceAlert{"cn2", 100.0, 300.0, true, std::nullopt};
    std::set<std::string> replaced;
    for (const auto& position : positionsInGroup(state, "a")) replaced.insert(position.id);
    // It has no id, another name than cn1 and a lower-case symbol, so the match with cn1 has to
    // come from the symbol, compared without regard to case.
    Position matched{{}, "贵州茅台", "sh600519", 18000, 1.5};
    Position fresh{{}, "招商银行", "SH600036", 5000, 0.5};
    matched.groupID = fresh.groupID = "a";
    const AppState after = importPositions(state, {matched, fresh}, replaced);

    const auto b = positionsInGroup(after, "b");
    EXPECT_EQ(b, positionsInGroup(state, "b")) << "the other account is untouched";
    const auto a = positionsInGroup(after, "a");
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0].id, "cn1");
    EXPECT_EQ(a[0].value, 18000);
    EXPECT_EQ(a[0].quantity, 10) << "what only the user knows stays";
    EXPECT_EQ(a[0].costPrice, 1500);
    EXPECT_TRUE(after.priceAlerts.contains("cn1"));
    EXPECT_EQ(a[1].symbol, "SH600036");
    EXPECT_FALSE(after.findPosition("cn2")) << "the holding the screenshot no longer shows goes";
    // The alert is stored under the holding's id and has to go with it, or it would outlive the
    // holding it watches.
    EXPECT_FALSE(after.priceAlerts.contains("cn2"));
}

TEST(Watchlist, AddReorderRemoveAndMoveBetweenTheLists) {
    AppState state = twoAccounts();
    // The symbol is stored trimmed and in upper case, which is what lets the later duplicate
    // checks find it. The next entry has an empty name and takes its symbol as name.
    state = addWatched(state, Position{{}, "阿里巴巴", " hk09988 ", 0, {}});
    state = addWatched(state, Position{{}, "", "USNVDA", 0, {}});
    ASSERT_EQ(state.watchlist.size(), 2u);
    EXPECT_EQ(state.watchlist[0].symbol, "HK09988");
    EXPECT_EQ(state.watchlist[1].name, "USNVDA");
    EXPECT_EQ(addWatched(state, Position{{}, "x", "sh600519", 0, {}}).watchlist.size(), 2u) << "held already";
    EXPECT_EQ(addWatched(state, Position{{}, "x", "HK09988", 0, {}}).watchlist.size(), 2u) << "watched already";
    const std::string nvda = state.watchlist[1].id;
    state = moveWatched(state, nvda, -1);
    EXPECT_EQ(state.watchlist[0].id, nvda);

    // A holding moved to the watchlist leaves every total and keeps its live
    // data and price monitor; moved back it is the same holding again.
    MarketSnapshot snapshot;
    snapshot.currentPrice = 300;
    state.markets["cn2"] = snapshot;
    state.priceAlerts["cn2"] = PriceAlert{"cn2", 200.0, 400.0, true, std::nullopt};
    // The pet is set to show cn2 itself, so moving cn2 off the holdings must also bring the
    // display back to the whole portfolio.
    state.preferences.returnDisplayMode = "selectedPosition";
    state.preferences.returnDisplayPositionID = "cn2";
    // A copy, not a pointer, because the state is reassigned further down. It includes the group
    // id, so the comparison after the return trip also proves the account was remembered.
    const Position before = *state.findPosition("cn2");
    AppState watching = watchHolding(state, "cn2");
    EXPECT_FALSE(watching.findPosition("cn2"));
    EXPECT_TRUE(watching.findWatched("cn2"));
    EXPECT_TRUE(watching.markets.contains("cn2"));
    EXPECT_TRUE(watching.priceAlerts.contains("cn2"));
    EXPECT_EQ(watching.preferences.returnDisplayMode, "totalPortfolio");
    // Only cn1's 10000 remains in group a; empty rates are enough because it is a yuan holding.
    EXPECT_DOUBLE_EQ(groupTotals(watching, "a", {}).value, 10000);
    AppState back = holdWatched(watching, "cn2");
    EXPECT_EQ(*back.findPosition("cn2"), before) << "back into its own account";
    // A group given explicitly takes precedence over the one the entry remembers.
    EXPECT_EQ(holdWatched(watching, "cn2", "b").findPosition("cn2")->groupID, "b");

    // Removing the entry, unlike moving it between the lists, ends the tracking, so the live data
    // and the alert stored under its id go too.
    state = removeWatched(watching, "cn2");
    EXPECT_FALSE(state.markets.contains("cn2"));
    EXPECT_FALSE(state.priceAlerts.contains("cn2"));
    // Three holdings and two watched symbols remain, so five are tracked.
    EXPECT_EQ(trackedPositions(state).size(), state.positions.size() + state.watchlist.size());
}

}  // namespace
}  // namespace drovix::core
