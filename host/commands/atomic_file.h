// Whole-file writes that never leave a half-written file behind.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <string_view>

#include "host/commands/result.h"

namespace drovix {

// Writes `bytes` to a temporary file beside `target`, flushes it to disk and
// renames it over `target`. Creates missing parent folders. The error text
// names the file and the system's reason.
Status writeFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// Like writeFileAtomically, but never replaces a file: when `target` exists
// the bytes land under "{stem}-2{extension}", "{stem}-3{extension}", …, the
// first name free at the moment of the rename, so writers racing for one
// name each get their own. Answers the path written; fails (writing nothing)
// once kNewFileNamesTried names are taken.
inline constexpr int kNewFileNamesTried = 1000;
Result<std::filesystem::path> writeNewFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// Flushes a folder's own entries (names made, renamed or removed in it) to
// disk, so that a rename survives a power cut. The error names the folder.
Status syncFolder(const std::filesystem::path& folder);

// Removes the temporary files that writers of `target` killed mid-write left
// beside it. Only the file's single owner may call this, before it writes:
// a concurrent writer's temporary file would go too.
void removeStaleTemporaries(const std::filesystem::path& target);

// Reads a whole file. A missing file is an error like any other; callers that
// treat "missing" as "empty" check existence first. A read that fails part-way
// is an error too (with the system's reason), never the bytes read so far.
Result<std::string> readWholeFile(const std::filesystem::path& path);

// The system's read(2), replaceable so tests can make a read fail part-way.
using ReadCall = ssize_t (*)(int fd, void* buffer, std::size_t size);
Result<std::string> readWholeFile(const std::filesystem::path& path, ReadCall readCall);

}  // namespace drovix
