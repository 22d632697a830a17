// What a process that reads untrusted input may do: a ceiling on memory and
// CPU time, no core file, no network, no new programs. Applied by the process
// to itself before it reads anything, and kept across everything it does.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

struct Confinement {
    std::uint64_t addressSpaceBytes = 0;  // RLIMIT_AS
    std::uint64_t cpuSeconds = 0;         // RLIMIT_CPU: SIGXCPU, then SIGKILL a second later
};

// Closes every descriptor past standard error, sets the limits and installs
// a system call filter that refuses sockets (EACCES), running programs
// (EACCES) and tracing. Returns the parts that could not be applied, as lines
// for standard error; the rest stays in force. On architectures without a
// filter here, sockets stay allowed and that is one of the lines.
std::vector<std::string> confineThisProcess(const Confinement& confinement);

}  // namespace drovix::local
