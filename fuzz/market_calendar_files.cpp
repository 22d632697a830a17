// The market calendar's files: the learned days from the data folder (stored
// data a crash or an editor may have damaged) and a year file of the data,
// each read and then asked as the calendar asks them.
#include "state/calendar_days.h"
#include "state/learned_days_file.h"
#include "state/market_calendar.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = drovix::fuzz::asText(data, size);
    if (auto learned = drovix::core::parseLearnedDays(text)) {
        (void)drovix::core::learnedDaysText(*learned);
        std::vector<std::string> dates;
        for (const auto& day : *learned) dates.push_back(day.market + " " + day.date);
        drovix::core::setLearnedDays(std::move(*learned));
        for (const auto& entry : dates) {
            (void)drovix::core::calendarDay(entry.substr(0, 2), entry.substr(3));
            (void)drovix::core::marketHours(entry.substr(0, 2), entry.substr(3));
        }
        drovix::core::setLearnedDays({});
    }
    if (auto year = drovix::core::parseCalendarYearFile(text)) (void)year->days.size();
    return 0;
}
