// The returns record's own file beside the store, `returns-history.json`.
// One JSON document (the store's format and writer), read once and written
// whole, atomically, only when an entry changed: the recorder holds
// corrections back, so quotes never cause a write each. A file that cannot be
// read is renamed aside as the store does, and a new record starts.
#pragma once

#include <filesystem>
#include <string>

#include "state/market_calendar.h"
#include "state/returns_history.h"
#include "host/platform/app_identity.h"
#include "host/commands/result.h"

namespace drovix::core {

inline constexpr const char* kReturnsHistoryFileName = identity::kReturnsHistoryFile;

class ReturnsHistoryFile {
public:
    explicit ReturnsHistoryFile(std::filesystem::path file);

    // A missing file is an empty record. A damaged, foreign or newer one is
    // renamed to "<name>.damaged-<UTC time of `now`>"; the error says where
    // it went, and the record starts empty.
    Status load(EpochMs now = nowEpochMs());

    const ReturnsDays& days() const { return days_; }
    // True when the record changed (a new day or a corrected one).
    bool put(ReturnsDay day);
    // Replaces the whole record (a restore).
    void replaceAll(ReturnsDays days);
    bool dirty() const { return dirty_; }
    Status save();

    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
    ReturnsDays days_;
    bool dirty_ = false;
};

}  // namespace drovix::core
