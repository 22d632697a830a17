// What a process that reads untrusted input may do: a ceiling on memory and
// CPU time, no core file, no network, no new programs, no file written or
// created, no reach into another process (its memory, its descriptors, its
// signals). Applied by the process to itself before it reads anything, and
// kept across everything it does.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "host/commands/result.h"

namespace drovix::local {

// An AddressSanitizer build reserves terabytes of address space for its
// shadow memory, so an address-space ceiling would only starve the
// sanitizer itself: such a build confines everything but memory.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSpaceCeiling = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSpaceCeiling = false;
#else
inline constexpr bool kAddressSpaceCeiling = true;
#endif
#else
inline constexpr bool kAddressSpaceCeiling = true;
#endif

// How files are kept out of reach. Both refuse every open for writing and
// every change to a folder; Landlock also confines reading to the readable
// folders and keeps other processes' memory closed. A kernel without Landlock
// is left with the open-flags rule alone.
enum class FileConfinement {
    LandlockWhereAvailable,
    SystemCallFilterOnly,  // as on a kernel without Landlock
};

struct Confinement {
    std::uint64_t addressSpaceBytes = 0;  // RLIMIT_AS
    std::uint64_t cpuSeconds = 0;         // RLIMIT_CPU: SIGXCPU, then SIGKILL a second later
    std::vector<std::filesystem::path> readableFolders;  // the files it may still open, to read
    FileConfinement files = FileConfinement::LandlockWhereAvailable;
};

struct Confined {
    int landlockAbi = 0;  // the Landlock version in force; 0 for the filter alone
};

// Closes every descriptor past standard error, sets the limits and installs
// a system call filter: sockets, io_uring, running programs, tracing and
// reading or writing another process's memory are refused (EACCES), and so
// is any open for writing, creating or truncating and any change to a
// folder or a file's owner, mode or times; signals reach this process only.
// Landlock on top where the kernel has it. A stricter limit inherited from
// the starting process is kept. Fails with the parts that could not be
// applied, joined by "; ": a process that is not wholly confined must not
// go on to read untrusted input.
Result<Confined> confineThisProcess(const Confinement& confinement);

// From here on no file is opened at all, for reading neither: for when the
// process has loaded what it needs. Also what closes other processes' memory
// files (/proc/<pid>/mem) where Landlock is missing.
Status closeFileAccess();

}  // namespace drovix::local
