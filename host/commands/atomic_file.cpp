/*
 * Both writers share one path: the bytes go into a randomly named file in the target's own folder,
 * are flushed and closed, and only then get their final name. Staying in that folder matters
 * because a rename cannot cross file systems. The two differ in the last step, one renaming over
 * the target, the other refusing a taken name and trying the next. A step that fails once the
 * temporary exists unlinks it and answers with the system's reason. Cleaning up after killed
 * writers relies on the name prefix that the writers use too.
 */
#include "host/commands/atomic_file.h"

#include "host/commands/file_descriptor.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <sstream>
#include <vector>

namespace drovix {
namespace {

std::string systemReason(int err) { return std::string(std::strerror(err)) + " (os error " + std::to_string(err) + ")"; }

// "drovix.json" gives ".drovix.json.tmp-". removeStaleTemporaries matches on this same prefix, so
// a change here also changes which leftovers it finds.
std::string temporaryPrefix(const std::filesystem::path& target) { return '.' + target.filename().string() + ".tmp-"; }

std::string temporaryName(const std::filesystem::path& target) {
    // One generator per thread, so concurrent writers need no lock around it.
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    std::ostringstream name;
    name << temporaryPrefix(target) << std::hex << rng();
    return name.str();
}

std::string writeError(const std::filesystem::path& target, int err) {
    return "无法写入文件 " + target.string() + "：" + systemReason(err);
}

// The bytes in a temporary file beside `target`, flushed to disk, for the
// caller to rename into place (or remove).
Result<std::filesystem::path> writeTemporary(const std::filesystem::path& target, std::string_view bytes) {
    // A bare name such as "drovix.json" has an empty parent path, which can be neither created nor
    // opened; "." stands for the same folder.
    const auto folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return fail("无法创建文件夹 " + folder.string() + "：" + ec.message());

    const auto temporary = folder / temporaryName(target);
    // O_EXCL makes a clash of random names an error, where two writers would otherwise fill one
    // file.
    FileDescriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (fd.get() < 0) return fail(writeError(target, errno));

    // Takes the error number by value, so closing and unlinking cannot change errno before the
    // message is built.
    auto abandon = [&](int err) {
        fd.reset();
        ::unlink(temporary.c_str());
        return fail(writeError(target, err));
    };
    std::size_t written = 0;
    // write may accept fewer bytes than offered: if 4 of 10 are taken, the next call offers the 6
    // from offset 4. Empty input skips the loop and gives an empty file.
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd.get(), bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            return abandon(errno);
        }
        written += static_cast<std::size_t>(n);
    }
    // Flushed before the rename; otherwise a power cut could leave the final name on a file whose
    // data never reached the disk.
    if (::fsync(fd.get()) != 0) return abandon(errno);
    // Closed by hand because the result counts: some file systems report a failed write only at
    // close.
    if (::close(fd.release()) != 0) {
        const int err = errno;
        ::unlink(temporary.c_str());
        return fail(writeError(target, err));
    }
    return temporary;
}

// Moves `temporary` to `target` unless a file of that name exists: 0, EEXIST
// or the system's reason. Where the file system cannot rename on that
// condition (NFS), a hard link is the same test.
int moveIntoPlaceUnlessTaken(const std::filesystem::path& temporary, const std::filesystem::path& target) {
    // The kernel tests for the name and renames in one step, so no other writer can take the name
    // in between.
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // EINVAL means the file system lacks the flag, ENOSYS that the kernel lacks the call. Other
    // errors, EEXIST among them, go to the caller.
    if (errno != EINVAL && errno != ENOSYS) return errno;
    if (::link(temporary.c_str(), target.c_str()) != 0) return errno;
    ::unlink(temporary.c_str());
    return 0;
}

// For "card.png", 1 gives the name itself and 2 gives "card-2.png". The number goes before the
// last extension only: "a.tar.gz" becomes "a.tar-2.gz".
std::filesystem::path numberedName(const std::filesystem::path& target, int number) {
    if (number == 1) return target;
    auto name = target;
    return name.replace_filename(target.stem().string() + "-" + std::to_string(number) +
                                 target.extension().string());
}

}  // namespace

Status writeFileAtomically(const std::filesystem::path& target, std::string_view bytes) {
    auto temporary = writeTemporary(target, bytes);
    if (!temporary) return fail(temporary.error());
    if (::rename(temporary->c_str(), target.c_str()) != 0) {
        const int err = errno;
        ::unlink(temporary->c_str());
        return fail(writeError(target, err));
    }
    // Make the rename itself durable. The file is whole either way; a folder
    // that cannot be flushed only leaves the rename to the system's own time.
    (void)syncFolder(temporary->parent_path());
    return success();
}

Result<std::filesystem::path> writeNewFileAtomically(const std::filesystem::path& target, std::string_view bytes) {
    auto temporary = writeTemporary(target, bytes);
    if (!temporary) return fail(temporary.error());
    // The bytes are written once; the same temporary is offered to one name after another until a
    // move succeeds.
    for (int number = 1; number <= kNewFileNamesTried; ++number) {
        const auto candidate = numberedName(target, number);
        const int err = moveIntoPlaceUnlessTaken(*temporary, candidate);
        if (err == EEXIST) continue;
        if (err != 0) {
            ::unlink(temporary->c_str());
            return fail(writeError(candidate, err));
        }
        (void)syncFolder(temporary->parent_path());
        return candidate;
    }
    ::unlink(temporary->c_str());
    // Reports the name first asked for, not the last one tried.
    return fail(writeError(target, EEXIST));
}

Status syncFolder(const std::filesystem::path& folder) {
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0 || ::fsync(dir.get()) != 0)
        return fail("无法写入文件夹 " + folder.string() + "：" + systemReason(errno));
    return success();
}

void removeStaleTemporaries(const std::filesystem::path& target) {
    const auto folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    const std::string prefix = temporaryPrefix(target);
    std::error_code ec;
    // Paths are collected first and removed afterwards, so the folder does not change under the
    // iterator.
    std::vector<std::filesystem::path> stale;
    // A missing folder sets ec, which ends the loop before its first step instead of throwing.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().filename().string().starts_with(prefix)) stale.push_back(it->path());
    }
    for (const auto& path : stale) std::filesystem::remove(path, ec);
}

Result<std::string> readWholeFile(const std::filesystem::path& path) { return readWholeFile(path, ::read); }

Result<std::string> readWholeFile(const std::filesystem::path& path, ReadCall readCall) {
    const auto failed = [&](int err) { return fail("无法读取文件 " + path.string() + "：" + systemReason(err)); };
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) return failed(errno);
    std::string bytes;
    char chunk[64 * 1024];
    // Ends on 0, the end of the file. An interrupted call is repeated, and another error drops
    // what was gathered.
    for (;;) {
        const ssize_t n = readCall(fd.get(), chunk, sizeof chunk);
        if (n == 0) return bytes;
        if (n > 0) {
            bytes.append(chunk, static_cast<std::size_t>(n));
        } else if (errno != EINTR) {
            return failed(errno);
        }
    }
}

}  // namespace drovix
