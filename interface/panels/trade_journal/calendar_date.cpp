#include "panels/trade_journal/calendar_date.h"

#include <QDate>

#include <charconv>
#include <chrono>
#include <cstdio>

namespace drovix::panels {
namespace {

std::optional<int> readPart(std::string_view part) {
    int value = 0;
    const auto* end = part.data() + part.size();
    const auto [ptr, error] = std::from_chars(part.data(), end, value);
    if (error != std::errc() || ptr != end || value <= 0) return std::nullopt;
    return value;
}

}  // namespace

int daysInMonth(int year, int month) {
    using namespace std::chrono;
    return static_cast<int>(static_cast<unsigned>(
        year_month_day_last(std::chrono::year(year), month_day_last(std::chrono::month(month))).day()));
}

std::string dateText(const CalendarDate& date) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", date.year, date.month, date.day);
    return buffer;
}

CalendarDate readDate(std::string_view text, const CalendarDate& today) {
    std::optional<int> parts[3];
    for (auto& part : parts) {
        const auto dash = text.find('-');
        part = readPart(text.substr(0, dash));
        text = dash == std::string_view::npos ? std::string_view() : text.substr(dash + 1);
    }
    if (!parts[0] || !parts[1] || !parts[2] || *parts[0] > 9999 || *parts[1] > 12) return today;
    return moveKeepingDay({*parts[0], *parts[1], std::min(*parts[2], 31)}, *parts[0], *parts[1]);
}

CalendarDate todayLocal() {
    const QDate today = QDate::currentDate();
    return {today.year(), today.month(), today.day()};
}

CalendarDate moveKeepingDay(const CalendarDate& date, int year, int month) {
    const int monthIndex = year * 12 + (month - 1);
    const int targetYear = monthIndex / 12;
    const int targetMonth = monthIndex % 12 + 1;
    return {targetYear, targetMonth, std::min(date.day, daysInMonth(targetYear, targetMonth))};
}

DatePicker::DatePicker(const CalendarDate& value, const CalendarDate& today) : today_(today) { setValue(value); }

std::string DatePicker::header() const {
    return std::to_string(value_.year) + "年" + std::to_string(value_.month) + "月";
}

void DatePicker::setYearText(std::string_view text) {
    std::string digits;
    for (char c : text) {
        if (c >= '0' && c <= '9' && digits.size() < 4) digits.push_back(c);
    }
    yearText_ = digits;
    if (digits.size() != 4) return;
    const int year = std::stoi(digits);
    if (year < 1900 || year > 2100) return;
    value_ = moveKeepingDay(value_, year, value_.month);
}

void DatePicker::chooseMonth(int month) {
    if (month < 1 || month > 12) return;
    setValue(moveKeepingDay(value_, value_.year, month));
}

void DatePicker::previousMonth() { setValue(moveKeepingDay(value_, value_.year, value_.month - 1)); }
void DatePicker::nextMonth() { setValue(moveKeepingDay(value_, value_.year, value_.month + 1)); }
void DatePicker::goToday() { setValue(today_); }
void DatePicker::pick(const CalendarDate& date) { setValue(date); }

void DatePicker::setValue(const CalendarDate& date) {
    value_ = date;
    yearText_ = std::to_string(date.year);
}

std::vector<CalendarCell> DatePicker::grid() const {
    using namespace std::chrono;
    const sys_days first = year_month_day(std::chrono::year(value_.year), std::chrono::month(value_.month), day(1));
    const sys_days start = first - days(weekday(first).c_encoding());
    std::vector<CalendarCell> cells;
    cells.reserve(kGridDays);
    for (int i = 0; i < kGridDays; ++i) {
        const year_month_day ymd(start + days(i));
        CalendarCell cell;
        cell.date = {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
                     static_cast<int>(static_cast<unsigned>(ymd.day()))};
        cell.inViewMonth = cell.date.year == value_.year && cell.date.month == value_.month;
        cell.selected = cell.date == value_;
        cells.push_back(cell);
    }
    return cells;
}

}  // namespace drovix::panels
