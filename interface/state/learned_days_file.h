// The days learned from the quotes, kept in the data folder so that they
// survive a restart and the calendar tool sees what the program saw.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "state/market_calendar.h"
#include "host/commands/result.h"

namespace drovix::core {

inline constexpr char kLearnedDaysFileName[] = "market-days-learned.json";

// {"format": "drovix-learned-market-days", "version": 1, "days": [{market,
// date, verdict: "open"|"closed", signs, firstSeenAt, lastSeenAt}]}. Entries
// that are not a known market with a real date are dropped; a file of
// another format is an error.
Result<std::vector<LearnedDay>> parseLearnedDays(std::string_view text);
std::string learnedDaysText(const std::vector<LearnedDay>& days);

// A missing file is no learned day. A file that cannot be read is an error
// and stays where it is.
Result<std::vector<LearnedDay>> loadLearnedDays(const std::filesystem::path& file);
Status saveLearnedDays(const std::filesystem::path& file, const std::vector<LearnedDay>& days);

// The process keeps its learned days in one file: binding reads it into the
// calendar (every caller sees them from then on) and makes it the place
// later lessons are written. An unreadable file is left alone, and nothing
// is written over it.
Status bindLearnedDaysFile(const std::filesystem::path& file);
// Hands the calendar a new set of learned days and writes it to the bound
// file, if any (tests and tools keep them in memory).
Status storeLearnedDays(std::vector<LearnedDay> days);

}  // namespace drovix::core
