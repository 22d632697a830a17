#include "host/local/process_confinement.h"

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

namespace drovix::local {
namespace {

#if defined(__x86_64__)
constexpr std::uint32_t kAuditArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr std::uint32_t kAuditArch = AUDIT_ARCH_AARCH64;
#else
constexpr std::uint32_t kAuditArch = 0;
#endif

std::string failed(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

bool setLimit(int resource, rlim_t soft, rlim_t hard) {
    const rlimit limit{soft, hard};
    return ::setrlimit(resource, &limit) == 0;
}

std::vector<sock_filter> filterProgram() {
    std::vector<sock_filter> program;
    auto statement = [&](std::uint16_t code, std::uint32_t k) { program.push_back(BPF_STMT(code, k)); };
    auto refuse = [&](long nr, std::uint32_t answer) {
        program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(nr), 0, 1));
        statement(BPF_RET | BPF_K, answer);
    };
    // A call made through another architecture's table would dodge the
    // numbers below: such a process ends.
    statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch));
    program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kAuditArch, 1, 0));
    statement(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS);
    statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr));
#if defined(__x86_64__)
    program.push_back(BPF_JUMP(BPF_JMP | BPF_JGE | BPF_K, 0x40000000u /* the x32 table */, 0, 1));
    statement(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS);
#endif
    const std::uint32_t denied = SECCOMP_RET_ERRNO | (EACCES & SECCOMP_RET_DATA);
    refuse(SYS_socket, denied);
    refuse(SYS_socketpair, denied);
    refuse(SYS_execve, denied);
    refuse(SYS_execveat, denied);
    refuse(SYS_ptrace, denied);
    refuse(SYS_process_vm_writev, denied);
    statement(BPF_RET | BPF_K, SECCOMP_RET_ALLOW);
    return program;
}

}  // namespace

std::vector<std::string> confineThisProcess(const Confinement& confinement) {
    std::vector<std::string> problems;
    // Nothing the starting process left open (its sockets, its store file)
    // stays reachable from here.
    if (::syscall(SYS_close_range, 3u, ~0u, 0u) != 0) {
        for (int fd = 3; fd < 1024; ++fd) ::close(fd);
    }
    if (kAddressSpaceCeiling && confinement.addressSpaceBytes > 0 &&
        !setLimit(RLIMIT_AS, confinement.addressSpaceBytes, confinement.addressSpaceBytes))
        problems.push_back(failed("RLIMIT_AS"));
    if (confinement.cpuSeconds > 0 &&
        !setLimit(RLIMIT_CPU, confinement.cpuSeconds, confinement.cpuSeconds + 1))
        problems.push_back(failed("RLIMIT_CPU"));
    if (!setLimit(RLIMIT_CORE, 0, 0)) problems.push_back(failed("RLIMIT_CORE"));

    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) problems.push_back(failed("PR_SET_NO_NEW_PRIVS"));
    if constexpr (kAuditArch == 0) {
        problems.emplace_back("no system call filter for this architecture: sockets stay allowed");
    } else {
        auto program = filterProgram();
        const sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
        if (::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &filter) != 0 &&
            ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter, 0, 0) != 0)
            problems.push_back(failed("seccomp filter"));
    }
    return problems;
}

}  // namespace drovix::local
