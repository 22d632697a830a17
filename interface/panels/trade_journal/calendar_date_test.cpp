#include "panels/trade_journal/calendar_date.h"

#include <gtest/gtest.h>

namespace drovix::panels {
namespace {

const CalendarDate kCalendarToday{2026, 12, 14};

TEST(CalendarDate, ReadsTheStoredFormAndFallsBackToToday) {
    EXPECT_EQ(readDate("2024-02-29", kCalendarToday), (CalendarDate{2024, 2, 29}));
    for (const char* text : {"0000-00-00", "", "2024-00-10", "2024-05", "2024-05-00", "abc", "2024-13-01"}) {
        EXPECT_EQ(readDate(text, kCalendarToday), kCalendarToday) << text;
    }
    EXPECT_EQ(readDate("2023-02-31", kCalendarToday), (CalendarDate{2023, 2, 28}));
    EXPECT_EQ(dateText({987, 3, 4}), "0987-03-04");
}

TEST(DatePicker, MonthMovesKeepTheDay) {
    DatePicker picker({2024, 3, 31}, kCalendarToday);
    picker.previousMonth();
    EXPECT_EQ(picker.value(), (CalendarDate{2024, 2, 29}));
    picker.setYearText("2023");
    EXPECT_EQ(picker.value(), (CalendarDate{2023, 2, 28}));
    EXPECT_EQ(picker.header(), "2023年2月");

    DatePicker january({2024, 1, 31}, kCalendarToday);
    january.nextMonth();
    EXPECT_EQ(january.value(), (CalendarDate{2024, 2, 29}));
    DatePicker december({2024, 12, 15}, kCalendarToday);
    december.nextMonth();
    EXPECT_EQ(december.value(), (CalendarDate{2025, 1, 15}));
    EXPECT_EQ(december.yearText(), "2025");
    december.previousMonth();
    december.previousMonth();
    EXPECT_EQ(december.value(), (CalendarDate{2024, 11, 15}));
    december.chooseMonth(2);
    EXPECT_EQ(december.value(), (CalendarDate{2024, 2, 15}));
    december.goToday();
    EXPECT_EQ(december.value(), kCalendarToday);
    december.pick({2026, 11, 29});
    EXPECT_EQ(december.viewMonth(), 11);
}

TEST(DatePicker, YearFieldKeepsDigitsAndOnlyMovesInRange) {
    DatePicker picker({2024, 5, 10}, kCalendarToday);
    struct Case {
        const char* typed;
        const char* field;
        int year;
    };
    for (const auto& c : {Case{"20a2", "202", 2024}, Case{"1899", "1899", 2024}, Case{"2101", "2101", 2024},
                          Case{"19990", "1999", 1999}, Case{"2100", "2100", 2100}, Case{"", "", 2100}}) {
        picker.setYearText(c.typed);
        EXPECT_EQ(picker.yearText(), c.field) << c.typed;
        EXPECT_EQ(picker.value().year, c.year) << c.typed;
    }
}

TEST(DatePicker, GridIsSixWeeksFromTheSundayBefore) {
    DatePicker picker({2024, 2, 29}, kCalendarToday);  // 2024-02-01 is a Thursday
    const auto cells = picker.grid();
    ASSERT_EQ(cells.size(), 42u);
    EXPECT_EQ(cells[0].date, (CalendarDate{2024, 1, 28}));
    EXPECT_FALSE(cells[0].inViewMonth);
    EXPECT_EQ(cells[4].date, (CalendarDate{2024, 2, 1}));
    EXPECT_TRUE(cells[4].inViewMonth);
    EXPECT_TRUE(cells[32].selected);
    EXPECT_EQ(cells[41].date, (CalendarDate{2024, 3, 9}));

    DatePicker sundayFirst({2026, 2, 1}, kCalendarToday);  // starts on its own first day
    EXPECT_EQ(sundayFirst.grid()[0].date, (CalendarDate{2026, 2, 1}));
}

}  // namespace
}  // namespace drovix::panels
