// drovix-calendar YEAR [MARKET]: every weekday of a year that is not an
// ordinary full trading day, as the program's calendar sees it (shipped
// data, rules, and the days the program learned from the quotes and keeps
// in the user's data folder).
#include <cstdio>
#include <string>
#include <string_view>

#include "state/learned_days_file.h"
#include "state/market_calendar.h"
#include "host/platform/data_paths.h"

namespace {

constexpr char kUsage[] =
    "usage: drovix-calendar YEAR [MARKET]\n"
    "  YEAR    a year from 1990 to 2200\n"
    "  MARKET  cn, hk or us (all three when left out)\n"
    "prints one line per weekday that is not an ordinary full trading day:\n"
    "  MARKET DATE KIND NAME SOURCE\n";

// Returns the exit status for bad arguments, so main can print the problem and leave in one
// statement.
int usage(const char* why) {
    std::fprintf(stderr, "drovix-calendar: %s\n%s", why, kUsage);
    return 2;
}

// The output columns are separated by spaces, so a blank inside a day's name would shift the
// source into the wrong column.
std::string withoutSpaces(std::string text) {
    std::erase_if(text, [](char c) { return c == ' ' || c == '\t'; });
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) return usage("expects a year and at most one market");
    const std::string yearText = argv[1];
    // Checking for exactly four digits first means std::stoi below can neither throw nor overflow,
    // and signs are refused.
    if (yearText.size() != 4 || yearText.find_first_not_of("0123456789") != std::string::npos)
        return usage("the year must be four digits");
    const int year = std::stoi(yearText);
    if (year < 1990 || year > 2200) return usage("the year must be from 1990 to 2200");
    // An empty view stands for all markets, whether the argument is left out or given as an empty
    // string.
    const std::string_view market = argc == 3 ? std::string_view(argv[2]) : std::string_view();
    if (!market.empty() && market != "cn" && market != "hk" && market != "us")
        return usage("the market must be cn, hk or us");

    const auto file = drovix::paths::dataDir() / drovix::core::kLearnedDaysFileName;
    // The learned days have to be in place before the calendar is queried below. A failed load
    // only warns on stderr; the listing goes on without them and the exit status stays 0.
    if (auto learned = drovix::core::loadLearnedDays(file)) {
        drovix::core::setLearnedDays(std::move(*learned));
    } else {
        std::fprintf(stderr, "drovix-calendar: learned days not read (%s): %s\n", file.c_str(),
                     learned.error().c_str());
    }

    for (const auto& day : drovix::core::calendarDaysOfYear(year, market)) {
        const auto days = drovix::core::daysOfDateKey(day.date);
        // Day numbers 5 and 6 are the weekend. A date key that does not convert to a day is passed
        // over without a message.
        if (!days || drovix::core::weekdayOfDay(*days) >= 5) continue;
        std::printf("%s %s %s %s %s\n", day.market.c_str(), day.date.c_str(),
                    std::string(drovix::core::dayKindName(day.kind)).c_str(), withoutSpaces(day.name).c_str(),
                    std::string(drovix::core::daySourceName(day.source)).c_str());
    }
    return 0;
}
