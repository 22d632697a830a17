// The trade editor's date picker: local calendar dates in "YYYY-MM-DD" form,
// month moves that keep the day (lowered to the end of a shorter month), the
// year field and the six-week grid.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drovix::panels {

struct CalendarDate {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;
    auto operator<=>(const CalendarDate&) const = default;
};

int daysInMonth(int year, int month);
std::string dateText(const CalendarDate& date);
// A text whose year, month or day is missing, unreadable or 0 reads as
// `today`; a day past the month's end is lowered to it.
CalendarDate readDate(std::string_view text, const CalendarDate& today);
CalendarDate todayLocal();

// The same day in another month (`month` may run past 1..12: it carries into
// the year), lowered to the last day of a shorter month.
CalendarDate moveKeepingDay(const CalendarDate& date, int year, int month);

struct CalendarCell {
    CalendarDate date;
    bool inViewMonth = false;
    bool selected = false;
};

class DatePicker {
public:
    inline static constexpr int kGridDays = 42;

    DatePicker(const CalendarDate& value, const CalendarDate& today);

    const CalendarDate& value() const { return value_; }
    int viewYear() const { return value_.year; }
    int viewMonth() const { return value_.month; }
    const std::string& yearText() const { return yearText_; }
    std::string header() const;  // "{year}年{month}月"

    // Strips non-digits and keeps four; only a year 1900-2100 moves the date.
    void setYearText(std::string_view text);
    void chooseMonth(int month);
    void previousMonth();
    void nextMonth();
    void goToday();
    void pick(const CalendarDate& date);

    // Six weeks from the Sunday on or before the first of the view month.
    std::vector<CalendarCell> grid() const;

private:
    void setValue(const CalendarDate& date);

    CalendarDate value_;
    CalendarDate today_;
    std::string yearText_;
};

inline constexpr const char* kWeekdayHeads[] = {"日", "一", "二", "三", "四", "五", "六"};

}  // namespace drovix::panels
