/*
 * Checks that group figures survive the whole way from the state to the export. One test takes a
 * day from a state with two accounts, sends it through JSON text and damages one group; the other
 * narrows a hand-written record to one group and passes the result to the period summary and the
 * CSV.
 */
#include "state/returns_history_groups.h"

#include <gtest/gtest.h>

namespace drovix::core {
namespace {

// One holding per group, in different currencies, so a group's value shows whether the exchange
// rate was applied.
AppState twoAccounts() {
    AppState state;
    state.groups = {{"a", "华泰证券"}, {"b", "富途证券"}};
    Position cn{"cn", "贵州茅台", "SH600519", 10000, 2.0};
    cn.groupID = "a";
    Position hk{"hk", "腾讯控股", "HK00700", 5000, -1.0};
    hk.groupID = "b";
    state.positions = {cn, hk};
    return state;
}

TEST(ReturnsHistoryGroups, EachDayKeepsEveryGroupAndReadsBack) {
    FxRates rates;
    rates.hkdCny = 0.9;
    const ReturnsDay day = returnsDayOf("2026-12-15", twoAccounts(), rates);
    ASSERT_EQ(day.groups.size(), 2u);
    // 10000 after a rise of 2 % was 10000 / 1.02 = 9803.92 before, which makes the profit 196.08.
    EXPECT_EQ(day.groups.at("a"), (GroupDay{"华泰证券", 2, 196.08, 10000, true}));
    // HK$5000 × 0.9.
    EXPECT_EQ(day.groups.at("b").value, 4500);
    EXPECT_DOUBLE_EQ(day.groups.at("a").value + day.groups.at("b").value, day.value);

    const ReturnsDays days{{day.date, day}};
    auto document = returnsHistoryJson(days);
    EXPECT_EQ(returnsHistoryFromJson(nlohmann::json::parse(document.dump())), days);
    // A damaged group entry costs only that group.
    document["days"]["2026-12-15"]["groups"]["b"]["value"] = "x";
    const auto lenient = returnsHistoryFromJson(document);
    ASSERT_TRUE(lenient);
    EXPECT_EQ(lenient->at("2026-12-15").groups.size(), 1u);

    AppState single = twoAccounts();
    single.groups.resize(1);
    EXPECT_TRUE(returnsDayOf("2026-12-15", single, rates).groups.empty()) << "one group is the day itself";
}

TEST(ReturnsHistoryGroups, OneGroupsDaysAndItsExportNameTheAccount) {
    ReturnsDay older{"2026-12-14", 1, 100, 20000, true, {}};  // recorded before there were groups
    ReturnsDay grouped{"2026-12-15", 0.5, 75, 15000, true, {}};
    grouped.groups = {{"a", {"华泰证券", 2, 196.08, 10000, true}}, {"b", {"富途证券", -1, -45.45, 4500, false}}};
    const ReturnsDays days{{older.date, older}, {grouped.date, grouped}};

    EXPECT_EQ(daysOfGroup(days, ""), days);
    const ReturnsDays b = daysOfGroup(days, "b");
    // The older day has no figures for "b" and drops out instead of showing the whole portfolio's.
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b.at("2026-12-15").returnPercent, -1);
    // The flag is the group's own; the day around it was in yuan.
    EXPECT_FALSE(b.at("2026-12-15").inCny);
    // The account's day was in raw sums: summed apart from the yuan.
    const PeriodSummary summary = summarizePeriod(b, "2026-12-01", "2026-12-31");
    EXPECT_EQ(summary.profit, 0);
    EXPECT_EQ(summary.rawDays, 1);
    EXPECT_EQ(summary.rawProfit, -45.45);

    // Passing an account name adds the last column to the header and to the row.
    EXPECT_EQ(returnsCsv(b, "2026-12-01", "2026-12-31", "富途证券"),
              "\xEF\xBB\xBF日期,收益率(%),收益(元),总市值(元),备注,账户\r\n"
              "2026-12-15,-1.00,-45.45,4500.00,未折算汇率,富途证券\r\n");
}

}  // namespace
}  // namespace drovix::core
