#include "host/local/process_confinement.h"

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <string>

#include "host/local/landlock_ruleset.h"

namespace drovix::local {
namespace {

#if defined(__x86_64__)
constexpr std::uint32_t kAuditArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr std::uint32_t kAuditArch = AUDIT_ARCH_AARCH64;
#else
constexpr std::uint32_t kAuditArch = 0;
#endif
// The filter reads an argument's low half, which comes first in memory on
// the architectures above.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__);

// Calls newer than the system headers, the same number on every architecture.
#ifndef SYS_fchmodat2
#define SYS_fchmodat2 452
#endif

std::string failed(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// Keeps a limit the starting process set lower than asked.
bool setLimit(int resource, rlim_t soft, rlim_t hard) {
    rlimit limit{};
    if (::getrlimit(resource, &limit) != 0) return false;
    if (limit.rlim_max != RLIM_INFINITY) hard = std::min(hard, limit.rlim_max);
    limit = {std::min(soft, hard), hard};
    return ::setrlimit(resource, &limit) == 0;
}

constexpr std::uint32_t refusedWith(int error) {
    return SECCOMP_RET_ERRNO | (static_cast<std::uint32_t>(error) & SECCOMP_RET_DATA);
}
const std::uint32_t kRefused = refusedWith(EACCES);

// A seccomp program: the architecture check, then one rule per system call.
// The accumulator holds the call's number between rules; a rule that looks
// at an argument answers in both of its branches, so the next rule starts
// from the number again.
class FilterProgram {
public:
    FilterProgram() {
        // A call made through another architecture's table would dodge the
        // numbers below: such a process ends.
        load(offsetof(seccomp_data, arch));
        jump(BPF_JEQ, kAuditArch, 1, 0);
        answer(SECCOMP_RET_KILL_PROCESS);
        load(offsetof(seccomp_data, nr));
#if defined(__x86_64__)
        jump(BPF_JGE, 0x40000000u /* the x32 table */, 0, 1);
        answer(SECCOMP_RET_KILL_PROCESS);
#endif
    }

    void refuse(long nr, std::uint32_t with = kRefused) {
        jump(BPF_JEQ, static_cast<std::uint32_t>(nr), 0, 1);
        answer(with);
    }

    // Refused when the argument has any of `bits` set.
    void refuseWithBits(long nr, int argument, std::uint32_t bits) {
        decideOnArgument(nr, argument, BPF_JSET, bits, kRefused, SECCOMP_RET_ALLOW);
    }

    // Refused when the argument is one of `values` (at most a few).
    void refuseWithValues(long nr, int argument, std::initializer_list<std::uint32_t> values) {
        const auto count = static_cast<std::uint8_t>(values.size());
        jump(BPF_JEQ, static_cast<std::uint32_t>(nr), 0, static_cast<std::uint8_t>(count + 3));
        load(argumentOffset(argument));
        std::uint8_t left = count;
        for (const auto value : values) jump(BPF_JEQ, value, static_cast<std::uint8_t>(--left + 1), 0);
        answer(SECCOMP_RET_ALLOW);
        answer(kRefused);
    }

    // Allowed only when the argument is `value`; refused with EPERM otherwise.
    void allowOnlyWithValue(long nr, int argument, std::uint32_t value) {
        decideOnArgument(nr, argument, BPF_JEQ, value, SECCOMP_RET_ALLOW, refusedWith(EPERM));
    }

    // Installs the program with everything not refused allowed, for every
    // thread of the process.
    bool install() {
        answer(SECCOMP_RET_ALLOW);
        const sock_fprog filter{static_cast<unsigned short>(program_.size()), program_.data()};
        return ::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_TSYNC, &filter) == 0;
    }

private:
    // For the call `nr`, `test` against `k` on the argument chooses the answer.
    void decideOnArgument(long nr, int argument, std::uint16_t test, std::uint32_t k, std::uint32_t whenTrue,
                          std::uint32_t whenFalse) {
        jump(BPF_JEQ, static_cast<std::uint32_t>(nr), 0, 4);
        load(argumentOffset(argument));
        jump(test, k, 0, 1);
        answer(whenTrue);
        answer(whenFalse);
    }
    static std::uint32_t argumentOffset(int argument) {
        return static_cast<std::uint32_t>(offsetof(seccomp_data, args) + sizeof(std::uint64_t) * argument);
    }
    void load(std::uint32_t offset) { program_.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offset)); }
    void jump(std::uint16_t test, std::uint32_t k, std::uint8_t ifTrue, std::uint8_t ifFalse) {
        program_.push_back(BPF_JUMP(BPF_JMP | test | BPF_K, k, ifTrue, ifFalse));
    }
    void answer(std::uint32_t action) { program_.push_back(BPF_STMT(BPF_RET | BPF_K, action)); }

    std::vector<sock_filter> program_;
};

// Opened only to read: write access, creating and truncating are refused.
constexpr std::uint32_t kChangingOpenFlags = O_WRONLY | O_RDWR | O_CREAT | O_TRUNC;

bool installFilter() {
    FilterProgram program;
    // No network, and no kernel ring that would make sockets and open files
    // past every rule here.
    for (const long nr : {SYS_socket, SYS_socketpair, SYS_io_uring_setup, SYS_io_uring_enter, SYS_io_uring_register})
        program.refuse(nr);
    // No other program, and no way into another process.
    for (const long nr : {SYS_execve, SYS_execveat, SYS_ptrace, SYS_process_vm_readv, SYS_process_vm_writev,
                          SYS_pidfd_open, SYS_pidfd_getfd, SYS_pidfd_send_signal, SYS_tkill})
        program.refuse(nr);
    const auto self = static_cast<std::uint32_t>(::getpid());
    for (const long nr : {SYS_kill, SYS_tgkill, SYS_rt_sigqueueinfo, SYS_rt_tgsigqueueinfo})
        program.allowOnlyWithValue(nr, 0, self);
    // Typing into the terminal the program was started from would run
    // commands in the user's shell.
    program.refuseWithValues(SYS_ioctl, 1, {TIOCSTI, TIOCLINUX});
    // Files are opened only to read; nothing in a folder changes, nor any
    // file's size, owner, mode, times or attributes.
    program.refuseWithBits(SYS_openat, 2, kChangingOpenFlags);
#ifdef SYS_open
    program.refuseWithBits(SYS_open, 1, kChangingOpenFlags);
#endif
    // Its flags sit in a structure the filter cannot read: callers fall back
    // to openat.
    program.refuse(SYS_openat2, refusedWith(ENOSYS));
    for (const long nr :
         {SYS_open_by_handle_at, SYS_mkdirat, SYS_mknodat, SYS_unlinkat, SYS_renameat2, SYS_linkat,
          SYS_symlinkat, SYS_truncate, SYS_ftruncate, SYS_fallocate, SYS_fchmod, SYS_fchmodat, SYS_fchmodat2,
          SYS_fchown, SYS_fchownat, SYS_utimensat, SYS_setxattr, SYS_lsetxattr, SYS_fsetxattr, SYS_removexattr,
          SYS_lremovexattr, SYS_fremovexattr})
        program.refuse(nr);
#ifdef SYS_renameat
    program.refuse(SYS_renameat);
#endif
#ifdef SYS_creat
    for (const long nr : {SYS_creat, SYS_mkdir, SYS_mknod, SYS_rmdir, SYS_unlink, SYS_rename, SYS_link, SYS_symlink,
                          SYS_chmod, SYS_chown, SYS_lchown, SYS_utime, SYS_utimes, SYS_futimesat})
        program.refuse(nr);
#endif
    return program.install();
}

}  // namespace

Result<Confined> confineThisProcess(const Confinement& confinement) {
    std::vector<std::string> problems;
    // Nothing the starting process left open (its sockets, its store file)
    // stays reachable from here.
    if (::syscall(SYS_close_range, 3u, ~0u, 0u) != 0) {
        for (int fd = 3; fd < 1024; ++fd) ::close(fd);
    }
    if (kAddressSpaceCeiling && confinement.addressSpaceBytes > 0 &&
        !setLimit(RLIMIT_AS, confinement.addressSpaceBytes, confinement.addressSpaceBytes))
        problems.push_back(failed("RLIMIT_AS"));
    if (confinement.cpuSeconds > 0 && !setLimit(RLIMIT_CPU, confinement.cpuSeconds, confinement.cpuSeconds + 1))
        problems.push_back(failed("RLIMIT_CPU"));
    if (!setLimit(RLIMIT_CORE, 0, 0)) problems.push_back(failed("RLIMIT_CORE"));

    Confined confined;
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) problems.push_back(failed("PR_SET_NO_NEW_PRIVS"));
    if (confinement.files == FileConfinement::LandlockWhereAvailable) {
        const auto abi = landlockAbi();
        if (!abi) {
            problems.push_back(abi.error());
        } else if (*abi > 0) {
            if (const auto restricted = restrictToReadingFolders(*abi, confinement.readableFolders); restricted) {
                confined.landlockAbi = *abi;
            } else {
                problems.push_back(restricted.error());
            }
        }
    }
    if constexpr (kAuditArch == 0) {
        problems.emplace_back("no system call filter for this architecture");
    } else if (!installFilter()) {
        problems.push_back(failed("seccomp filter"));
    }
    if (!problems.empty()) {
        std::string joined;
        for (const auto& problem : problems) joined += (joined.empty() ? "" : "; ") + problem;
        return fail(joined);
    }
    return confined;
}

Status closeFileAccess() {
    if constexpr (kAuditArch == 0) {
        return fail("no system call filter for this architecture");
    } else {
        FilterProgram program;
        for (const long nr : {SYS_openat, SYS_openat2, SYS_open_by_handle_at}) program.refuse(nr);
#ifdef SYS_open
        program.refuse(SYS_open);
        program.refuse(SYS_creat);
#endif
        if (!program.install()) return fail(failed("seccomp filter"));
        return success();
    }
}

}  // namespace drovix::local
