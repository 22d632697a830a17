// The step of a restore that swaps the data folder's entries for the staged
// ones, made so that a kill or a power cut at any moment leaves nothing
// lost: before the first rename a journal names every entry and the folder
// the current ones go to, each rename is flushed to disk before the next,
// and the program's start finishes whatever a journal is left for.
//
// Start-up completes an interrupted restore rather than undoing it: the
// journal is only written once every new file is whole on disk and the user
// has confirmed, so what they asked for is there to finish, and the previous
// data lies in its dated folder exactly as a finished restore leaves it. A
// restore that failed and was putting the previous data back when it was
// interrupted is put back at start the same way.
//
// Every step is a rename within the data folder, and none replaces an
// existing entry: where an entry turns up both in the data folder and in the
// dated folder (the program wrote it after an interruption it could not
// finish), the data folder's newer one stays and the older copy stays where
// it is.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "host/commands/result.h"

namespace drovix::local {

// Beside the data folder's own entries: the new files while they are being
// written, and the journal while the entries are swapped.
inline constexpr const char* kRestoreStagingFolder = ".restore-staging";
inline constexpr const char* kRestoreJournalFile = ".restore-journal.json";
inline constexpr const char* kRestoreAsidePrefix = "恢复前-";

// A single entry of a folder: nothing that climbs out of it or reaches past it.
bool isPlainEntryName(std::string_view name);

// The one rename of a restore, replaceable so tests can make any step fail
// (or end the process there).
using RenameCall = std::function<std::error_code(const std::filesystem::path& from, const std::filesystem::path& to)>;

struct SwapEntry {
    std::string name;     // an entry of the data folder ("drovix.json", "ImportedPets")
    bool staged = false;  // the staging folder holds its replacement; otherwise it only goes aside
};

struct RestoreSwap {
    std::filesystem::path dataDir;
    std::string asideFolder;  // "恢复前-…", an empty folder in dataDir made for this restore
    std::vector<SwapEntry> entries;
};

// Moves the current entries into the dated folder and the staged ones in.
// On a failed step it puts everything back and fails with "恢复失败，本机数据
// 保持原样：…"; when even that fails it says so, with where the previous data
// is, and leaves the journal for the next start to finish putting it back.
// The staging folder is removed whenever no journal is left.
Status swapInStaged(const RestoreSwap& swap, const RenameCall& rename);

// Finishes, before anything reads the data folder, a swap a journal is left
// for, and removes what an interrupted restore left before its journal (the
// staging folder, an empty dated folder). Answers what it did, for the log
// ("" when there was nothing to do); fails, keeping the journal for the next
// start, when a step fails.
Result<std::string> finishInterruptedRestore(const std::filesystem::path& dataDir);

}  // namespace drovix::local
