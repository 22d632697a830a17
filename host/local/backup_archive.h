// The backup of everything the program keeps on this machine, as one JSON
// file: the store's state record, the page-local keys that are the user's
// data, the returns record and each imported pet's files (Base64, under
// their own names). Building, reading and checking are pure; restoring
// stages the new files beside the old, moves the old into a dated folder and
// puts the new in their place, and puts the old back if any step fails.
//
// One JSON document because every part but the pets already is JSON, the
// reader is the one the store uses, and a pet's few megabytes cost a third
// more as Base64: an archive format would need a new library for no gain.
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/local/restore_swap.h"
#include "host/local/saved_files.h"
#include "host/commands/result.h"

namespace drovix::local {

inline constexpr const char* kBackupFormat = "drovix-backup";
inline constexpr int kBackupVersion = 1;
// The returns record's own version that this backup version carries.
inline constexpr int kBackupReturnsHistoryVersion = 1;

// Limits a backup is written within and read within, so that what this
// program writes it can also restore. The sheet of a pet is a few megabytes;
// ten years of trading days are some 2,500 entries.
inline constexpr std::size_t kMaxBackupBytes = 256u * 1024 * 1024;
inline constexpr std::size_t kMaxBackupPets = 64;
inline constexpr std::size_t kMaxBackupPetBytes = 32u * 1024 * 1024;  // one pet's files, decoded
inline constexpr std::size_t kMaxBackupDays = 20'000;

// The page-local keys that are the user's data: where the pet window sits
// and how large it opens. Everything else there stays with this machine
// (the anonymous installation id and its last report day above all).
inline constexpr std::array<const char*, 3> kBackedUpLocalStorageKeys = {
    "drovix-main-compact-position-v1", "drovix-main-expanded-size-v1", "drovix-main-expanded-v1"};

// The one store key a backup carries.
inline constexpr const char* kBackupStateKey = "drovix-state-v1";

inline constexpr const char* kBackupDamagedText = "备份文件已损坏或不完整，无法恢复";
inline constexpr const char* kBackupForeignText = "这不是啵啵鲸的备份文件";
inline constexpr const char* kBackupNewerText = "这个备份来自更新版本的啵啵鲸，请先升级再恢复";

struct BackupPet {
    std::string id;                              // its folder's name
    std::map<std::string, std::string> files;    // file name → bytes
    bool operator==(const BackupPet&) const = default;
};

struct BackupContents {
    std::string createdAt;                               // UTC, "2026-03-10T02:00:00Z"
    nlohmann::json state;                                // the state record, null when none was stored
    nlohmann::json localStorage = nlohmann::json::object();  // backed-up keys only
    nlohmann::json returnsHistory;                       // the returns record, null when none
    std::vector<BackupPet> pets;                         // sorted by id
    bool operator==(const BackupContents&) const = default;
};

// What the confirmation shows.
struct BackupSummary {
    std::size_t holdings = 0;
    std::size_t trades = 0;
    std::size_t days = 0;
    std::size_t pets = 0;
    std::string createdAt;
    bool operator==(const BackupSummary&) const = default;
};
BackupSummary summarizeBackup(const BackupContents& contents);
nlohmann::ordered_json backupSummaryJson(const BackupSummary& summary);

// Reads the data folder as it is on disk, made at `now`. A missing file is an
// empty part; one that cannot be read fails the backup rather than leaving
// it out.
Result<BackupContents> collectBackup(const std::filesystem::path& dataDir, std::chrono::system_clock::time_point now);

// The file's text; a backup beyond the limits is refused, never written.
Result<std::string> encodeBackup(const BackupContents& contents);

// Checks the whole text before anything else sees it: the format tag, the
// version, the limits, every name, and each pet by the import's rules.
Result<BackupContents> decodeBackup(std::string_view text, const std::vector<std::string>& builtinIds);

// The file at `path`, refused unread when larger than the limit.
Result<BackupContents> readBackupFile(const std::filesystem::path& path, const std::vector<std::string>& builtinIds);

// inspect_backup's and restore_backup's request: the backup file, and the
// ids of the built-in pets, which a backed-up pet may not take.
struct BackupFileRequest {
    std::string path;
    std::vector<std::string> builtinIds;
};

// What restore_backup hands the running program to hold in memory.
struct RestoredBackup {
    std::string asideFolder;                                 // where the previous data went
    nlohmann::json state;                                    // the state record, null when the backup had none
    nlohmann::json localStorage = nlohmann::json::object();  // the new page-local keys, all of them
    nlohmann::json returnsHistory;                           // the returns record, null when none
    BackupSummary summary;
};

struct RestoredData {
    std::string asideFolder;                             // where the previous data went
    nlohmann::json store = nlohmann::json::object();         // the new drovix.json
    nlohmann::json localStorage = nlohmann::json::object();  // the new local-storage.json
};

// Replaces the data folder's store, page-local keys (the backed-up ones; the
// others are kept), returns record and imported pets with `contents`. The
// previous files go into "恢复前-YYYYMMDD-HHMMSS" (local time) inside the
// data folder. On failure everything is as it was, or the error says where
// the previous data is when it could not be put back; a kill at any point is
// finished at the next start (restore_swap.h).
Result<RestoredData> restoreBackup(const std::filesystem::path& dataDir, const BackupContents& contents,
                                   WallClock clock = std::chrono::system_clock::now, RenameCall rename = {});

}  // namespace drovix::local
