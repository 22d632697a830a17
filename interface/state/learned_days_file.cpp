/*
 * Moves learned market days between the calendar in memory and a JSON file. Reading is strict
 * about the document as a whole but lenient about its entries: a wrong format fails, a bad entry
 * is skipped. Binding loads a file into the calendar and remembers its path; storing later updates
 * the calendar first and then writes to that path.
 */
#include "state/learned_days_file.h"

#include <algorithm>
#include <mutex>

#include <nlohmann/json.hpp>

#include "host/commands/atomic_file.h"

namespace drovix::core {
namespace {

constexpr char kFormat[] = "drovix-learned-market-days";
constexpr int kVersion = 1;

// A member of another type reads as missing: value() would throw on it.
std::string textMember(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A missing member, a string or a fractional number such as 1.5 gives 0.
EpochMs instantMember(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_number_integer() ? it->get<EpochMs>() : 0;
}

}  // namespace

Result<std::vector<LearnedDay>> parseLearnedDays(std::string_view text) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        return fail(std::string("learned market days are not JSON: ") + e.what());
    }
    if (!doc.is_object() || textMember(doc, "format") != kFormat)
        return fail("learned market days are of another format");
    const auto days = doc.find("days");
    if (days == doc.end() || !days->is_array()) return fail("learned market days have no list");
    std::vector<LearnedDay> out;
    for (const auto& entry : *days) {
        if (!entry.is_object()) continue;
        LearnedDay day;
        day.market = textMember(entry, "market");
        day.date = textMember(entry, "date");
        const std::string verdict = textMember(entry, "verdict");
        // All three members must hold before an entry counts: market "jp", an impossible date or
        // verdict "maybe" drops that entry and the loop goes on with the next.
        if ((day.market != "cn" && day.market != "hk" && day.market != "us") || !daysOfDateKey(day.date) ||
            (verdict != "open" && verdict != "closed"))
            continue;
        day.open = verdict == "open";
        const auto signs = entry.find("signs");
        // Absent, zero or negative signs become 1, which the calendar treats as unconfirmed
        // against a published day.
        day.signs = signs != entry.end() && signs->is_number_integer() ? std::max(1, signs->get<int>()) : 1;
        day.firstSeenAt = instantMember(entry, "firstSeenAt");
        day.lastSeenAt = instantMember(entry, "lastSeenAt");
        out.push_back(std::move(day));
    }
    return out;
}

std::string learnedDaysText(const std::vector<LearnedDay>& days) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& day : days) {
        // A braced list of pairs that each start with a string becomes a JSON object, and
        // ordered_json keeps the members in the order written here.
        list.push_back({{"market", day.market},
                        {"date", day.date},
                        {"verdict", day.open ? "open" : "closed"},
                        {"signs", day.signs},
                        {"firstSeenAt", day.firstSeenAt},
                        {"lastSeenAt", day.lastSeenAt}});
    }
    return nlohmann::ordered_json{{"format", kFormat}, {"version", kVersion}, {"days", list}}.dump(1);
}

Result<std::vector<LearnedDay>> loadLearnedDays(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return std::vector<LearnedDay>{};
    auto text = readWholeFile(file);
    if (!text) return fail(text.error());
    return parseLearnedDays(*text);
}

Status saveLearnedDays(const std::filesystem::path& file, const std::vector<LearnedDay>& days) {
    return writeFileAtomically(file, learnedDaysText(days));
}

namespace {
// Guards the path alone; the days have their own lock in the calendar. An empty path means no file
// is bound.
std::mutex g_bindMutex;
std::filesystem::path g_boundFile;
}  // namespace

Status bindLearnedDaysFile(const std::filesystem::path& file) {
    auto days = loadLearnedDays(file);
    // Returning before the calendar and the path are touched is what keeps a later store from
    // overwriting a file that failed to load.
    if (!days) return fail(days.error());
    setLearnedDays(std::move(*days));
    std::lock_guard lock(g_bindMutex);
    g_boundFile = file;
    return success();
}

Status storeLearnedDays(std::vector<LearnedDay> days) {
    std::filesystem::path file;
    {
        std::lock_guard lock(g_bindMutex);
        file = g_boundFile;
    }
    // The text must be made before the days are moved into the calendar. The path was copied under
    // the lock, so the disk write runs without holding it; if that write fails, the calendar
    // already has the new days.
    const std::string text = learnedDaysText(days);
    setLearnedDays(std::move(days));
    if (file.empty()) return success();
    return writeFileAtomically(file, text);
}

}  // namespace drovix::core
