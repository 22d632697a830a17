#include "host/local/restore_swap.h"

#include <algorithm>
#include <optional>

#include <nlohmann/json.hpp>

#include "host/commands/atomic_file.h"
#include "host/commands/bounded_json.h"
#include "host/market/http.h"

namespace drovix::local {
namespace {

namespace fs = std::filesystem;

enum class Direction { Restore, PutBack };

struct Journal {
    Direction direction = Direction::Restore;
    RestoreSwap swap;
};

constexpr const char* kRestoreDirection = "restore";
constexpr const char* kPutBackDirection = "putBack";

bool present(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

std::string shown(const fs::path& path) { return net::utf8Lossy(path.string()); }

fs::path journalFile(const fs::path& dataDir) { return dataDir / kRestoreJournalFile; }

Status writeJournal(const Journal& journal) {
    nlohmann::ordered_json entries = nlohmann::ordered_json::array();
    for (const auto& entry : journal.swap.entries) entries.push_back({{"name", entry.name}, {"staged", entry.staged}});
    const nlohmann::ordered_json document = {
        {"version", 1},
        {"direction", journal.direction == Direction::Restore ? kRestoreDirection : kPutBackDirection},
        {"asideFolder", journal.swap.asideFolder},
        {"entries", std::move(entries)}};
    return writeFileAtomically(journalFile(journal.swap.dataDir), document.dump());
}

// The journal as written, or nothing when there is none. Every name in it
// must be a plain entry of the data folder: the file is read before
// anything else at start, and a damaged one must not move anything.
Result<std::optional<Journal>> readJournal(const fs::path& dataDir) {
    const fs::path file = journalFile(dataDir);
    if (!present(file)) return std::optional<Journal>();
    auto bytes = readWholeFile(file);
    if (!bytes) return fail(bytes.error());
    const auto document = parseBoundedJsonOrDiscarded(*bytes);
    const auto damaged = [&] { return fail("恢复记录 " + shown(file) + " 已损坏"); };
    const auto text = [&](const char* key) {
        const auto it = document.find(key);
        return it != document.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    if (!document.is_object() || document.value("version", nlohmann::json()) != 1) return damaged();
    Journal journal;
    journal.swap.dataDir = dataDir;
    const std::string direction = text("direction");
    if (direction != kRestoreDirection && direction != kPutBackDirection) return damaged();
    journal.direction = direction == kRestoreDirection ? Direction::Restore : Direction::PutBack;
    journal.swap.asideFolder = text("asideFolder");
    if (!isPlainEntryName(journal.swap.asideFolder) || !journal.swap.asideFolder.starts_with(kRestoreAsidePrefix))
        return damaged();
    const auto entries = document.find("entries");
    if (entries == document.end() || !entries->is_array()) return damaged();
    for (const auto& entry : *entries) {
        const auto name = entry.is_object() ? entry.find("name") : entry.end();
        const auto staged = entry.is_object() ? entry.find("staged") : entry.end();
        if (name == entry.end() || !name->is_string() || staged == entry.end() || !staged->is_boolean())
            return damaged();
        SwapEntry read{name->get<std::string>(), staged->get<bool>()};
        if (!isPlainEntryName(read.name) || read.name == kRestoreStagingFolder || read.name == kRestoreJournalFile ||
            read.name == journal.swap.asideFolder)
            return damaged();
        journal.swap.entries.push_back(std::move(read));
    }
    return std::optional<Journal>(std::move(journal));
}

std::error_code plainRename(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    return ec;
}

// The steps of one direction, each a rename flushed to disk before the next.
// Run from any point a kill left them at, they carry on from there: every
// entry is wholly in one place at any moment.
class SwapSteps {
public:
    SwapSteps(const RestoreSwap& swap, RenameCall rename)
        : dataDir_(swap.dataDir), staging_(swap.dataDir / kRestoreStagingFolder),
          aside_(swap.dataDir / swap.asideFolder), entries_(swap.entries), rename_(std::move(rename)) {}

    // Current entries into the dated folder, staged ones into their place.
    Status restore() {
        for (const auto& entry : entries_) {
            const fs::path current = dataDir_ / entry.name, staged = staging_ / entry.name, kept = aside_ / entry.name;
            // An entry with its replacement still staged, or none at all,
            // still holds the previous data where it is.
            const bool placed = entry.staged && !present(staged);
            if (!placed && present(current)) {
                if (present(kept)) {
                    notes_.push_back(keptBothText(current, kept));
                    continue;  // the newer stays; the staged copy goes with the staging folder
                }
                if (auto moved = move(current, kept); !moved) return moved;
            }
            if (entry.staged && present(staged))
                if (auto moved = move(staged, current); !moved) return moved;
        }
        return success();
    }

    // Placed entries back into the staging folder, the previous ones back
    // into their place: the data folder as it was before the restore.
    Status putBack() {
        std::error_code ec;
        fs::create_directories(staging_, ec);
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            const fs::path current = dataDir_ / it->name, staged = staging_ / it->name, kept = aside_ / it->name;
            if (it->staged && !present(staged) && present(current))
                if (auto moved = move(current, staged); !moved) return moved;
            if (!present(kept)) continue;
            if (present(current)) {
                notes_.push_back(keptBothText(current, kept));
                continue;
            }
            if (auto moved = move(kept, current); !moved) return moved;
        }
        return success();
    }

    const std::vector<std::string>& notes() const { return notes_; }

private:
    Status move(const fs::path& from, const fs::path& to) {
        if (const auto failed = rename_(from, to))
            return fail("无法将 " + shown(from) + " 移到 " + shown(to) + "：" + failed.message());
        for (const fs::path& folder : {from.parent_path(), to.parent_path()})
            if (auto synced = syncFolder(folder); !synced) return synced;
        return success();
    }

    std::string keptBothText(const fs::path& current, const fs::path& kept) const {
        return shown(current) + " 在中断后已重新写入，保留它；之前的 " + current.filename().string() +
               " 仍在 " + shown(kept.parent_path());
    }

    fs::path dataDir_;
    fs::path staging_;
    fs::path aside_;
    std::vector<SwapEntry> entries_;
    RenameCall rename_;
    std::vector<std::string> notes_;
};

// The journal goes first, so that no start finds a journal without its
// staging folder; then what it protected.
Status retire(const RestoreSwap& swap, Direction direction) {
    std::error_code ec;
    fs::remove(journalFile(swap.dataDir), ec);
    if (ec) return fail("无法删除恢复记录 " + shown(journalFile(swap.dataDir)) + "：" + ec.message());
    if (auto synced = syncFolder(swap.dataDir); !synced) return synced;
    fs::remove_all(swap.dataDir / kRestoreStagingFolder, ec);
    // Put back: the dated folder is empty again (unless it holds a copy
    // the data folder's newer entry kept out), and of no use.
    if (direction == Direction::PutBack) fs::remove(swap.dataDir / swap.asideFolder, ec);
    return success();
}

std::string putBackFailedText(const RestoreSwap& swap, const std::string& cause, const std::string& putBackCause,
                              bool retriedAtStart) {
    return "恢复失败：" + cause + "；原有数据也未能放回原处：" + putBackCause + "。原有数据在“" +
           shown(swap.dataDir / swap.asideFolder) + "”文件夹中，" +
           (retriedAtStart ? "下次启动时会再次尝试放回，也可以" : "请") + "手动将其中的文件移回 " + shown(swap.dataDir);
}

std::string joined(const std::vector<std::string>& notes) {
    std::string text;
    for (const auto& note : notes) text += "；" + note;
    return text;
}

}  // namespace

bool isPlainEntryName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

Status swapInStaged(const RestoreSwap& swap, const RenameCall& rename) {
    const RenameCall& step = rename ? rename : RenameCall(plainRename);
    Journal journal{Direction::Restore, swap};
    if (auto written = writeJournal(journal); !written) {
        std::error_code ec;
        fs::remove_all(swap.dataDir / kRestoreStagingFolder, ec);
        fs::remove(swap.dataDir / swap.asideFolder, ec);
        return fail("恢复失败，本机数据保持原样：" + written.error());
    }
    SwapSteps steps(swap, step);
    auto restored = steps.restore();
    if (restored) {
        // Finished: a journal left now would only be finished again at start.
        (void)retire(swap, Direction::Restore);
        return success();
    }
    // From here a kill must lead the next start to put the data back, not
    // to finish the restore: the journal says so first. Should even that
    // fail, putting back runs all the same.
    journal.direction = Direction::PutBack;
    const bool journalled = writeJournal(journal).ok();
    if (auto back = steps.putBack(); !back)
        return fail(putBackFailedText(swap, restored.error(), back.error(), journalled));
    (void)retire(swap, Direction::PutBack);
    return fail("恢复失败，本机数据保持原样：" + restored.error());
}

Result<std::string> finishInterruptedRestore(const fs::path& dataDir) {
    std::error_code ec;
    // A journal cut short while being written; the whole one, if any, stays.
    removeStaleTemporaries(journalFile(dataDir));
    auto journal = readJournal(dataDir);
    if (!journal) return fail("上次恢复备份被中断，启动时无法完成：" + journal.error());
    if (!*journal) {
        // Killed while the new files were still being written: nothing had
        // moved yet, and the half-written copies are of no use.
        std::string done;
        if (present(dataDir / kRestoreStagingFolder)) {
            fs::remove_all(dataDir / kRestoreStagingFolder, ec);
            done = "已删除上次中断的恢复留下的临时文件";
        }
        for (fs::directory_iterator it(dataDir, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code ignored;
            // remove() leaves a folder that holds anything.
            if (it->path().filename().string().starts_with(kRestoreAsidePrefix) && it->is_directory(ignored) &&
                fs::is_empty(it->path(), ignored))
                fs::remove(it->path(), ignored);
        }
        return done;
    }
    const Journal& found = **journal;
    SwapSteps steps(found.swap, RenameCall(plainRename));
    const fs::path aside = dataDir / found.swap.asideFolder;
    if (found.direction == Direction::Restore) {
        fs::create_directories(aside, ec);
        if (auto restored = steps.restore(); !restored)
            return fail("上次恢复备份被中断，启动时也未能完成：" + restored.error() + "。原有数据在“" + shown(aside) + "”文件夹中");
        if (auto retired = retire(found.swap, Direction::Restore); !retired) return fail(retired.error());
        return "上次恢复备份被中断，已在启动时完成，原有数据在“" + shown(aside) + "”文件夹中" + joined(steps.notes());
    }
    if (auto back = steps.putBack(); !back)
        return fail("上次恢复备份失败，原有数据仍未能放回原处：" + back.error() + "。原有数据在“" + shown(aside) + "”文件夹中");
    if (auto retired = retire(found.swap, Direction::PutBack); !retired) return fail(retired.error());
    return "上次恢复备份失败，原有数据已在启动时放回原处" + joined(steps.notes());
}

}  // namespace drovix::local
