/*
 * Pins down how planImport gives each row of a list its fate and how importedHoldings turns the
 * same inputs into the new list of holdings. The first two tests look at the plan alone: which
 * holding a row lands on, and which holdings are left to be removed. The last one runs the whole
 * merge and checks order, trimming and which of two repeated rows is written.
 */
#include "state/holdings_import.h"

#include <gtest/gtest.h>

namespace drovix::core {
namespace {

Position held(std::string id, std::string symbol) { return Position{std::move(id), "名称", std::move(symbol), 100, {}}; }
Position row(std::string symbol, std::string name = "名称") { return Position{{}, std::move(name), std::move(symbol), 5, {}}; }

TEST(PlanImport, EachRowsFateFollowsWhoHoldsItsSymbol) {
    // SH600519 is held twice, the second time in lower case. The row goes to "cn", so "cn-again"
    // ends in removedIds beside "gone"; "us" is not in the replaced set and so is never listed as
    // removed.
    const std::vector<Position> holdings = {held("cn", "SH600519"), held("hk", "HK00700"), held("us", "USAAPL"),
                                            held("cn-again", "sh600519"), held("gone", "SZ000858")};
    const std::set<std::string> replaced = {"cn", "hk", "cn-again", "gone"};
    const struct {
        Position row;
        ImportFate fate;
        std::string holdingId;
    } cases[] = {
        {row(" sh600519 "), ImportFate::Updated, "cn"},  // the first holding of a symbol
        {row("HK00700"), ImportFate::Repeated, ""},       // a later row has the same code
        {row("hk00700"), ImportFate::Updated, "hk"},
        {row("USAAPL"), ImportFate::Kept, "us"},          // held outside the replaced holdings
        {row("SZ300750"), ImportFate::Added, ""},
        {row("SZ300751", "  "), ImportFate::Dropped, ""},
        {row(" "), ImportFate::Dropped, ""},
    };
    std::vector<Position> list;
    for (const auto& c : cases) list.push_back(c.row);
    const ImportPlan plan = planImport(holdings, list, replaced);
    ASSERT_EQ(plan.rows.size(), list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(plan.rows[i].fate, cases[i].fate) << list[i].symbol;
        EXPECT_EQ(plan.rows[i].holdingId, cases[i].holdingId) << list[i].symbol;
    }
    EXPECT_EQ(plan.removedIds, (std::vector<std::string>{"cn-again", "gone"}));
}

// The outside holding is stored first, so a plain first match would give Kept and leave "inside"
// to be removed.
TEST(PlanImport, AReplacedHoldingIsPreferredToAnotherOfTheSameCode) {
    const ImportPlan plan = planImport({held("outside", "SH600519"), held("inside", "SH600519")}, {row("SH600519")},
                                       {"inside"});
    EXPECT_EQ(plan.rows[0].fate, ImportFate::Updated);
    EXPECT_EQ(plan.rows[0].holdingId, "inside");
    EXPECT_TRUE(plan.removedIds.empty());
}

TEST(ImportedHoldings, UpdatedStayInPlaceAddedComeLastAndTheLastOfARepeatedCodeWins) {
    const std::vector<Position> holdings = {held("a", "SH1"), held("b", "SH2"), held("c", "SH3")};
    // Rows 0 and 2 are one symbol once upper-cased, so row 2 supplies value and name. SH3 comes
    // before SH1 here, yet the stored order a, c must survive, and b goes because no row names it.
    std::vector<Position> list = {row("sz9"), row("SH3"), row("SZ9", " 新的 "), row("SH1")};
    list[0].value = 1;
    list[2].value = 2;
    const auto after = importedHoldings(holdings, list, {"a", "b", "c"});
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0].id, "a");
    EXPECT_EQ(after[1].id, "c");
    EXPECT_EQ(after[2].symbol, "SZ9");
    EXPECT_EQ(after[2].name, "新的");
    EXPECT_EQ(after[2].value, 2);
    EXPECT_FALSE(after[2].id.empty());
}

}  // namespace
}  // namespace drovix::core
