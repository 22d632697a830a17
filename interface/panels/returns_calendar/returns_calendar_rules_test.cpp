// The calendar's grid, summaries and navigation from a record, and its CSV
// export against a fake host.
#include <gtest/gtest.h>

#include <algorithm>

#include "panels/returns_calendar/returns_calendar_model.h"
#include "panels/returns_calendar/returns_calendar_rules.h"
#include "viewkit/fake_host.h"

namespace drovix::panels {
namespace {

using test_support::FakeHost;

// Sets only the colour style, so amounts stay visible unless a test hides them itself.
core::FigureLook styled(std::string style) {
    core::FigureLook look;
    look.colorStyle = std::move(style);
    return look;
}

// The true is inCny, which makes the profit count as yuan; rawDay below turns it off.
core::ReturnsDay day(const char* date, double percent, double profit) {
    return core::ReturnsDay{date, percent, profit, 100000, true, {}};
}

// A rise, a fall beyond the 3 % cap and a small rise. The profits add up to 1500 - 4060 + 190 =
// -2370, which the summary tests expect.
core::ReturnsDays decemberDays() {
    return {{"2026-12-01", day("2026-12-01", 1.5, 1500)},
            {"2026-12-02", day("2026-12-02", -4.0, -4060)},
            {"2026-12-03", day("2026-12-03", 0.2, 190)}};
}

// With today fixed at the 15th, one month shows recorded, missed, closed and coming days side by
// side.
TEST(ReturnsCalendarGrid, MondayFirstWeeksWithRecordsGapsAndClosedDays) {
    // December 2026 begins on a Tuesday and ends on a Thursday: five weeks.
    const auto cells = monthCells(decemberDays(), {2026, 12}, "2026-12-15", styled("redUpGreenDown"));
    // One blank and 31 days are 32 cells, filled up to 35.
    ASSERT_EQ(cells.size(), 35u);
    EXPECT_EQ(cells[0].day, 0);  // the Monday before the 1st
    // With a single leading blank, the index of a cell equals its day of the month throughout this
    // grid.
    const ReturnsCell& first = cells[1];
    EXPECT_EQ(first.date, "2026-12-01");
    EXPECT_TRUE(first.recorded);
    EXPECT_EQ(first.returnText, "+1.50%");
    EXPECT_EQ(first.profitText, "+1,500");
    EXPECT_EQ(first.color, "#FF4650");
    // 1.5 is half of the 3 % that earns the full tone, so half of the range above the 0.18 floor:
    // 0.59.
    EXPECT_NEAR(first.strength, 0.18 + 0.82 * 0.5, 1e-9);
    // A fall takes the green tone in the red-up style; the direction lies in the colour and the
    // size in the strength.
    EXPECT_EQ(cells[2].color, "#27EF91");
    EXPECT_DOUBLE_EQ(cells[2].strength, 1.0);  // beyond 3 %: full tone
    EXPECT_EQ(cells[2].profitText, "-4,060");

    EXPECT_EQ(cells[4].date, "2026-12-04");  // a trading day the computer was off
    EXPECT_EQ(cells[4].returnText, kNoRecordText);
    EXPECT_FALSE(cells[4].dimmed);
    EXPECT_EQ(cells[5].date, "2026-12-05");  // Saturday
    EXPECT_TRUE(cells[5].dimmed);
    EXPECT_EQ(cells[5].returnText, kClosedDayText);
    EXPECT_TRUE(cells[16].future);  // 12-16, after today
    EXPECT_TRUE(cells[16].returnText.empty());

    // The same days in the opposite style must swap the two tones.
    const auto greenUp = monthCells(decemberDays(), {2026, 12}, "2026-12-15", styled("greenUpRedDown"));
    EXPECT_EQ(greenUp[1].color, "#27EF91");
    EXPECT_EQ(greenUp[2].color, "#FF4650");

    // A holiday without a record is dimmed; one with a record (Hong Kong
    // traded) shows it.
    const core::ReturnsDays october{{"2026-10-02", day("2026-10-02", 0.5, 50)}};
    // October 2026 begins on a Thursday, so three blanks come first and day d sits at index d + 2.
    const auto holiday = monthCells(october, {2026, 10}, "2026-12-15", styled("redUpGreenDown"));
    EXPECT_TRUE(holiday[3].dimmed);  // 10-01, Thursday
    EXPECT_TRUE(holiday[4].recorded);
    EXPECT_FALSE(holiday[4].dimmed);
}

// Checks month, year and curve against the same three days, so that the figures have to agree with
// each other.
TEST(ReturnsCalendarSummary, MonthAndYearTexts) {
    const auto month = monthSummary(decemberDays(), {2026, 12}, styled("redUpGreenDown"));
    EXPECT_EQ(month.title, "2026年12月");
    // 1.015 × 0.96 × 1.002 − 1 = −2.37 %, where a sum would say −2.30 %.
    EXPECT_EQ(month.compound, "-2.37%");
    EXPECT_EQ(month.compoundColor, "#27EF91");
    // Unlike the returns, profits are simply added.
    EXPECT_EQ(month.profit, "-¥2,370.00");
    EXPECT_EQ(month.upDown, "上涨 2 天 · 下跌 1 天");
    EXPECT_EQ(month.best, "最佳 12-01 +1.50%");
    EXPECT_EQ(month.worst, "最差 12-02 -4.00%");

    // November has no entries: the texts must fall back to dashes instead of reading a best day
    // that is not there.
    const auto empty = monthSummary(decemberDays(), {2026, 11}, styled("redUpGreenDown"));
    EXPECT_TRUE(empty.empty);
    EXPECT_EQ(empty.compound, "--");
    EXPECT_EQ(empty.best, "最佳 --");

    // December holds the only records of 2026, so the year must compound to the same figure as the
    // month.
    const auto year = yearSummary(decemberDays(), 2026, styled("redUpGreenDown"));
    EXPECT_EQ(year.title, "2026年");
    EXPECT_EQ(year.compound, "-2.37%");
    const auto months = yearMonths(decemberDays(), 2026, "2026-12-15", styled("redUpGreenDown"));
    ASSERT_EQ(months.size(), 12u);
    // Index 10 is November, which shows dashes but still takes its place among the twelve.
    EXPECT_EQ(months[10].compound, "--");
    EXPECT_EQ(months[11].title, "12月");
    EXPECT_EQ(months[11].compound, "-2.37%");

    EXPECT_EQ(spanCurve(decemberDays(), "2026-12-01", "2026-12-31").size(), 4u);  // 0, then each day
    EXPECT_TRUE(spanCurve(decemberDays(), "2026-11-01", "2026-11-30").empty());
    // The span is the whole year, yet the labels name the first and last recorded day, as the
    // points are spaced by record and not by date.
    const auto labels = spanCurveLabels(decemberDays(), "2026-01-01", "2026-12-31", styled("redUpGreenDown"));
    EXPECT_EQ(labels.start, "12-01");
    EXPECT_EQ(labels.end, "12-03");
    // The curve and the summary reach the compound return by separate calls; the axis label must
    // not differ from the headline above it.
    EXPECT_EQ(labels.endValue, monthSummary(decemberDays(), {2026, 12}, styled("redUpGreenDown")).compound);
    EXPECT_TRUE(spanCurveLabels(decemberDays(), "2026-11-01", "2026-11-30", styled("redUpGreenDown")).endValue.empty());
}

// Hiding money must mask profits without touching returns, and the quiet style must swap plus and
// minus for triangles in both.
TEST(ReturnsCalendarSummary, HiddenAmountsAndTheQuietLook) {
    core::FigureLook hidden = styled("redUpGreenDown");
    hidden.hideMoney = true;
    const auto month = monthSummary(decemberDays(), {2026, 12}, hidden);
    // The mask replaces the sign as well, so a loss cannot be told from a gain here.
    EXPECT_EQ(month.profit, "∗∗∗∗");
    EXPECT_EQ(month.compound, "-2.37%");
    const auto cells = monthCells(decemberDays(), {2026, 12}, "2026-12-15", hidden);
    // Finds the first recorded cell by its flag, which skips the leading blank.
    const auto first = std::find_if(cells.begin(), cells.end(), [](const auto& c) { return c.recorded; });
    ASSERT_NE(first, cells.end());
    EXPECT_EQ(first->profitText, "∗∗∗∗");
    EXPECT_EQ(first->returnText, "+1.50%");

    const auto quiet = monthCells(decemberDays(), {2026, 12}, "2026-12-15", styled(std::string(core::kQuietColorStyle)));
    const auto quietFirst = std::find_if(quiet.begin(), quiet.end(), [](const auto& c) { return c.recorded; });
    EXPECT_EQ(quietFirst->returnText, "▲1.50%");
    EXPECT_EQ(quietFirst->profitText, "▲1,500");
    // The triangle stands where the sign stood, before the currency sign.
    EXPECT_EQ(monthSummary(decemberDays(), {2026, 12}, styled(std::string(core::kQuietColorStyle))).profit, "▼¥2,370.00");
}

// Differs from day() only in inCny, so any change in the output comes from that flag.
core::ReturnsDay rawDay(const char* date, double percent, double profit) {
    auto entry = day(date, percent, profit);
    entry.inCny = false;  // yuan and Hong Kong dollars added up as they are
    return entry;
}

// One row of the table below: a record and a look, then the expected yuan profit, the note about
// raw sums and the text in the cell of 12-04.
struct RawSumsCase {
    const char* name;
    core::ReturnsDays days;
    core::FigureLook look;
    std::string profit;
    std::string profitNote;
    std::string rawCellProfit;
};

// A day recorded before any exchange rate was known holds raw sums: its
// profit is shown and summed apart from the yuan, never with a ¥ sign.
TEST(ReturnsCalendarSummary, RawSumDaysStayApartFromTheYuan) {
    core::FigureLook hidden = styled("redUpGreenDown");
    hidden.hideMoney = true;
    // Builds a fresh record on each call: the three yuan days plus a raw one on the 4th.
    const auto mixed = [] {
        auto days = decemberDays();
        days["2026-12-04"] = rawDay("2026-12-04", 1.0, 3600);
        return days;
    };
    // The raw profit of 3600 must not move the yuan total from -2370. In the row with only raw
    // days the note sums them apart: 3600 - 1234.50 = 2365.50. The last row has nothing on 12-04,
    // so its cell is expected to say that there is no record.
    const std::vector<RawSumsCase> cases = {
        {"yuan days beside a raw one", mixed(), styled("redUpGreenDown"), "-¥2,370.00", "另有未折算 1 天 +3,600.00",
         kRawSumsText},
        {"only raw days", {{"2026-12-04", rawDay("2026-12-04", 1.0, 3600)}, {"2026-12-07", rawDay("2026-12-07", -0.5, -1234.5)}},
         styled("redUpGreenDown"), "--", "未折算 2 天 +2,365.50", kRawSumsText},
        {"quiet look", mixed(), styled(std::string(core::kQuietColorStyle)), "▼¥2,370.00", "另有未折算 1 天 ▲3,600.00",
         kRawSumsText},
        {"amounts hidden", mixed(), hidden, "∗∗∗∗", "另有未折算 1 天 ∗∗∗∗", kRawSumsText},
        {"no raw day", decemberDays(), styled("redUpGreenDown"), "-¥2,370.00", "", kNoRecordText},
    };
    for (const auto& c : cases) {
        const auto month = monthSummary(c.days, {2026, 12}, c.look);
        EXPECT_EQ(month.profit, c.profit) << c.name;
        EXPECT_EQ(month.profitNote, c.profitNote) << c.name;
        // All days of each case lie in December 2026, so the note for the year must equal that for
        // the month.
        EXPECT_EQ(yearSummary(c.days, 2026, c.look).profitNote, c.profitNote) << c.name;
        const auto cells = monthCells(c.days, {2026, 12}, "2026-12-15", c.look);
        const auto raw = std::find_if(cells.begin(), cells.end(), [](const auto& cell) { return cell.date == "2026-12-04"; });
        ASSERT_NE(raw, cells.end()) << c.name;
        // Falls back to the return text when there is no profit text, which lets one expected
        // column serve recorded and unrecorded days.
        EXPECT_EQ(raw->profitText.empty() ? raw->returnText : raw->profitText, c.rawCellProfit) << c.name;
    }
}

// Covers a step over either end of a year, where the month has to wrap and the year has to follow.
TEST(ReturnsCalendarMonths, ShiftingAcrossYears) {
    EXPECT_EQ((YearMonth{2026, 12}.shifted(1)), (YearMonth{2027, 1}));
    EXPECT_EQ((YearMonth{2026, 1}.shifted(-1)), (YearMonth{2025, 12}));
    // A whole year back keeps the month and changes only the year.
    EXPECT_EQ((YearMonth{2026, 3}.shifted(-12)), (YearMonth{2025, 3}));
    // 2024 is a leap year, so the last date must come from the calendar and not from a fixed 28.
    EXPECT_EQ((YearMonth{2024, 2}.lastDate()), "2024-02-29");
    EXPECT_EQ(monthOf("2026-07-09"), (YearMonth{2026, 7}));
}

// The book and the host are declared before the model because its initialiser uses them; they are
// also destroyed after it. The model is built before SetUp records the days, so it has to find
// them through the book it points to.
struct ReturnsCalendarModelTest : testing::Test {
    void SetUp() override {
        for (const auto& [date, entry] : decemberDays()) book.record(entry);
    }
    core::ReturnsHistoryBook book;
    FakeHost host;
    ReturnsCalendarModel model{&book, host.hostCalls(), [] { return std::string("2026-12-15"); }};
};

TEST_F(ReturnsCalendarModelTest, NavigationStopsAtTheCurrentMonthAndTheYearViewPicksAMonth) {
    EXPECT_EQ(model.title(), "2026年12月");
    EXPECT_FALSE(model.canGoNext());
    // A step past the current month must do nothing, even when it is called directly and not
    // through a disabled button.
    model.next();
    EXPECT_EQ(model.month(), 12);
    model.previous();
    EXPECT_EQ(model.title(), "2026年11月");
    EXPECT_EQ(model.compound(), "--");
    EXPECT_TRUE(model.canGoNext());
    model.showYear();
    EXPECT_EQ(model.mode(), "year");
    EXPECT_EQ(model.title(), "2026年");
    EXPECT_EQ(model.months()->count(), 12);
    // The year view empties the day grid, so the two views do not hold content at once.
    EXPECT_EQ(model.cells()->count(), 0);
    model.previous();
    EXPECT_EQ(model.title(), "2025年");
    // The picked month belongs to the year on show, 2025, and not to the current one.
    model.showMonth(3);
    EXPECT_EQ(model.title(), "2025年3月");
    model.showToday();
    EXPECT_EQ(model.title(), "2026年12月");
    // The leading 0 and three recorded days.
    EXPECT_EQ(model.curve().size(), 4);

    // A day recorded while the tab is open shows at once.
    book.record(day("2026-12-15", 1, 1000));
    // The book changed without any call on the model; the curve must still gain the new day's
    // point.
    EXPECT_EQ(model.curve().size(), 5);
}

// Follows the export through its three outcomes: saved, nothing to save, and failed.
TEST_F(ReturnsCalendarModelTest, ExportSavesTheShownMonthThenRevealsIt) {
    model.exportCsv();
    ASSERT_EQ(host.calls.size(), 1u);
    // Taking a call also removes it from the queue, which is why the queue can be checked for
    // emptiness further down.
    auto save = host.next();
    EXPECT_EQ(save.command, "save_returns_csv");
    // The request must carry the text for exactly the month on show, from its first to its last
    // date.
    EXPECT_EQ(save.requestOf<std::string>(), core::returnsCsv(book.days(), "2026-12-01", "2026-12-31"));
    save.reply(Result<std::string>("/home/me/下载/啵啵鲸-收益日历-1.csv"));
    EXPECT_EQ(model.feedback(), kCsvSavedText);
    // The reveal is asked for only after the save has answered with a path.
    EXPECT_EQ(host.next().command, "reveal_in_explorer");

    model.previous();  // November: nothing recorded, nothing written
    model.exportCsv();
    // An empty month must not reach the host at all; the feedback comes from the model alone.
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(model.feedback(), kCsvEmptyText);

    model.next();
    model.exportCsv();
    // The host's own error text is not what the user reads; the feedback is the fixed failure
    // text.
    host.next().reply<std::string>(fail("磁盘已满"));
    EXPECT_EQ(model.feedback(), kCsvFailedText);
}

// Builds the row up step by step: no days, days without index figures, then both index figures,
// and last with percentages hidden.
TEST(ReturnsCalendarRules, BenchmarkRow) {
    core::SpanBenchmark span;
    EXPECT_EQ(benchmarkRowText(span, core::FigureLook{}), "");
    span.days = 4;
    span.maxDrawdownPercent = -14.5;
    span.longestLosingRun = 2;
    EXPECT_EQ(benchmarkRowText(span, core::FigureLook{}), "沪深300 暂无记录 · 最大回撤 -14.50% · 最长连亏 2 天");
    span.benchmarkCompound = -0.01;
    span.excessPercent = 6.6;
    EXPECT_EQ(benchmarkRowText(span, core::FigureLook{}),
              "沪深300 -0.01% · 超额 +6.60% · 最大回撤 -14.50% · 最长连亏 2 天");
    // Each percentage is masked, while the length of the losing run is a count of days and stays
    // readable.
    EXPECT_EQ(benchmarkRowText(span, core::FigureLook{true, true}),
              "沪深300 ∗∗∗∗ · 超额 ∗∗∗∗ · 最大回撤 ∗∗∗∗ · 最长连亏 2 天");
}

}  // namespace
}  // namespace drovix::panels
