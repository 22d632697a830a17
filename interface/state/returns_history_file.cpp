/*
 * Keeps the returns record in memory and moves it to and from one JSON file. load fills the days,
 * put and replaceAll change them and set the dirty flag, and save writes everything and clears the
 * flag. Calling load again discards unsaved changes, since it empties the record first.
 */
#include "state/returns_history_file.h"

#include <chrono>
#include <cstdio>

#include "host/commands/atomic_file.h"
#include "host/commands/bounded_json.h"

namespace drovix::core {
namespace {

// Gives a form such as 20261215-083005, without colons, so it can be part of a file name on
// Windows too.
std::string utcStamp(EpochMs now) {
    using namespace std::chrono;
    const sys_seconds seconds{duration_cast<sys_seconds::duration>(milliseconds{now})};
    const auto day = floor<days>(seconds);
    const year_month_day ymd{day};
    const hh_mm_ss time{seconds - day};
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02u%02u-%02ld%02ld%02ld", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<long>(time.hours().count()), static_cast<long>(time.minutes().count()),
                  static_cast<long>(time.seconds().count()));
    return text;
}

}  // namespace

ReturnsHistoryFile::ReturnsHistoryFile(std::filesystem::path file) : file_(std::move(file)) {}

Status ReturnsHistoryFile::load(EpochMs now) {
    days_.clear();
    dirty_ = false;
    removeStaleTemporaries(file_);
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return success();

    std::string problem;
    auto bytes = readWholeFile(file_);
    if (!bytes) {
        problem = bytes.error();
    } else {
        try {
            if (auto days = returnsHistoryFromJson(parseBoundedJson(bytes.value()))) {
                days_ = std::move(*days);
                // Days removed during reading leave the record dirty, so the file still holds them
                // until the next save.
                dirty_ = dropDaysWithoutTrading(days_) > 0;
                return success();
            }
            // The text parsed as JSON but is no record this code reads; it takes the same way
            // aside as a parse error.
            problem = "不是可读的收益记录";
        } catch (const nlohmann::json::exception& e) {
            problem = e.what();
        }
    }
    auto aside = file_;
    aside += ".damaged-" + utcStamp(now);
    std::filesystem::rename(file_, aside, ec);
    if (ec) {
        // Never write over a file that could not be moved away.
        const std::string message =
            "无法读取收益记录 " + file_.string() + "（" + problem + "），且无法将其移开：" + ec.message();
        // With the path emptied, save refuses from now on, which protects the unreadable original.
        file_.clear();
        return fail(message);
    }
    return fail("收益记录 " + file_.string() + " 无法读取（" + problem + "），已另存为 " + aside.string());
}

bool ReturnsHistoryFile::put(ReturnsDay day) {
    // Creates an empty slot for a new date; an equal entry returns early and leaves the dirty flag
    // as it was.
    auto& slot = days_[day.date];
    if (slot == day) return false;
    slot = std::move(day);
    dirty_ = true;
    return true;
}

void ReturnsHistoryFile::replaceAll(ReturnsDays days) {
    days_ = std::move(days);
    dirty_ = true;
}

Status ReturnsHistoryFile::save() {
    if (file_.empty()) return fail("收益记录文件不可写");
    auto written = writeFileAtomically(file_, returnsHistoryJson(days_).dump());
    // A failed write keeps the flag set, so the changes still show as unsaved and save can be
    // tried again.
    if (written) dirty_ = false;
    return written;
}

}  // namespace drovix::core
