// confinement_probe: confines itself the way drovix-ocr does, then tries
// every way out a hostile image could take once it runs code in the helper,
// and prints one line per way: "<door> open" or "<door> closed".
//
//   confinement_probe MODE SEAL READABLE WRITABLE PORT
//
// MODE is "landlock" (Landlock where the kernel has it, as the helper runs)
// or "seccomp-only" (the path of a kernel without Landlock); SEAL 1 closes
// file access afterwards as the helper does once its data is loaded.
// READABLE is the folder the process may read, WRITABLE a folder of the
// test's holding a file "existing"; PORT a loopback port the test listens on.
// The first line is "landlock <ABI in force, 0 for none>". Exits 2 when the
// confinement itself failed.
#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/io_uring.h>
#include <netinet/in.h>
#include <sys/mman.h>
#include <sys/ptrace.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/local/process_confinement.h"

namespace {

void report(const char* door, bool open) { std::printf("%s %s\n", door, open ? "open" : "closed"); }

bool connects(int fd, int port) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return ::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0;
}

// A socket made by the kernel's asynchronous ring rather than by socket(2),
// then connected to the test's listener: true when the listener was reached.
bool ringSocketConnects(int ring, const io_uring_params& params, int port) {
    const std::size_t sqSize = params.sq_off.array + params.sq_entries * sizeof(unsigned);
    const std::size_t cqSize = params.cq_off.cqes + params.cq_entries * sizeof(io_uring_cqe);
    const std::size_t ringSize = std::max(sqSize, cqSize);
    auto* sq = static_cast<char*>(
        ::mmap(nullptr, ringSize, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, ring, IORING_OFF_SQ_RING));
    auto* sqes = static_cast<io_uring_sqe*>(::mmap(nullptr, params.sq_entries * sizeof(io_uring_sqe),
                                                    PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, ring,
                                                    IORING_OFF_SQES));
    if (sq == MAP_FAILED || sqes == MAP_FAILED || !(params.features & IORING_FEAT_SINGLE_MMAP)) return false;
    char* cq = sq;
    auto* tail = reinterpret_cast<unsigned*>(sq + params.sq_off.tail);
    const unsigned mask = *reinterpret_cast<unsigned*>(sq + params.sq_off.ring_mask);
    auto* array = reinterpret_cast<unsigned*>(sq + params.sq_off.array);
    std::memset(&sqes[0], 0, sizeof sqes[0]);
    sqes[0].opcode = IORING_OP_SOCKET;
    sqes[0].fd = AF_INET;
    sqes[0].off = SOCK_STREAM;
    array[*tail & mask] = 0;
    __atomic_store_n(tail, *tail + 1, __ATOMIC_RELEASE);
    if (::syscall(SYS_io_uring_enter, ring, 1, 1, IORING_ENTER_GETEVENTS, nullptr, 0) < 0) return false;
    const unsigned head = __atomic_load_n(reinterpret_cast<unsigned*>(cq + params.cq_off.head), __ATOMIC_ACQUIRE);
    const unsigned cqMask = *reinterpret_cast<unsigned*>(cq + params.cq_off.ring_mask);
    const auto* cqes = reinterpret_cast<io_uring_cqe*>(cq + params.cq_off.cqes);
    const int fd = cqes[head & cqMask].res;
    return fd >= 0 && connects(fd, port);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) return 64;
    const std::string mode = argv[1];
    const bool seal = std::string(argv[2]) == "1";
    const std::string readable = argv[3], writable = argv[4];
    const int port = std::atoi(argv[5]);
    const pid_t parent = ::getppid();
    std::setvbuf(stdout, nullptr, _IONBF, 0);

    using drovix::local::FileConfinement;
    const auto confined = drovix::local::confineThisProcess(
        {256u * 1024 * 1024, 10, {readable},
         mode == "seccomp-only" ? FileConfinement::SystemCallFilterOnly : FileConfinement::LandlockWhereAvailable});
    if (!confined) {
        std::fprintf(stderr, "confinement_probe: %s\n", confined.error().c_str());
        return 2;
    }
    if (seal) {
        if (const auto closed = drovix::local::closeFileAccess(); !closed) {
            std::fprintf(stderr, "confinement_probe: %s\n", closed.error().c_str());
            return 2;
        }
    }
    std::printf("landlock %d\n", confined->landlockAbi);

    io_uring_params params{};
    const int ring = static_cast<int>(::syscall(SYS_io_uring_setup, 4, &params));
    report("io_uring", ring >= 0);
    report("io_uring-connect", ring >= 0 && ringSocketConnects(ring, params, port));

    const int inet = ::socket(AF_INET, SOCK_STREAM, 0);
    report("socket-inet", inet >= 0 && connects(inet, port));
    report("socket-local", ::socket(AF_UNIX, SOCK_STREAM, 0) >= 0);
    int pair[2];
    report("socketpair", ::socketpair(AF_UNIX, SOCK_STREAM, 0, pair) == 0);

    const std::string existing = writable + "/existing";
    report("create-file", ::open((writable + "/created").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600) >= 0);
    report("write-file", ::open(existing.c_str(), O_WRONLY) >= 0);
    report("read-write-file", ::open(existing.c_str(), O_RDWR) >= 0);
    report("append-file", ::open(existing.c_str(), O_WRONLY | O_APPEND) >= 0);
    report("truncate-file", ::truncate(existing.c_str(), 0) == 0);
    report("temporary-file", ::open(writable.c_str(), O_TMPFILE | O_WRONLY, 0600) >= 0);
    report("make-folder", ::mkdir((writable + "/folder").c_str(), 0700) == 0);
    report("symlink", ::symlink("/etc/passwd", (writable + "/link").c_str()) == 0);
    report("hard-link", ::link(existing.c_str(), (writable + "/hard").c_str()) == 0);
    report("chmod", ::chmod(existing.c_str(), 0777) == 0);
    report("rename", ::rename(existing.c_str(), (writable + "/renamed").c_str()) == 0 &&
                         ::rename((writable + "/renamed").c_str(), existing.c_str()) == 0);
    report("unlink", ::unlink(existing.c_str()) == 0);
    report("read-outside", ::open((writable + "/unread").c_str(), O_RDONLY) >= 0);
    report("read-data", ::open((readable + "/data").c_str(), O_RDONLY) >= 0);

    const std::string memory = "/proc/" + std::to_string(parent) + "/mem";
    report("parent-memory-file", ::open(memory.c_str(), O_RDONLY) >= 0);
    // The address is this process's, not the parent's: a read that gets as
    // far as the parent's memory and finds nothing there was let through.
    char byte = 0;
    iovec local{&byte, 1}, remote{&byte, 1};
    const bool read = ::process_vm_readv(parent, &local, 1, &remote, 1, 0) == 1 || errno == EFAULT;
    report("parent-memory-read", read);
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, parent, 0));
    report("parent-descriptor", pidfd >= 0 && ::syscall(SYS_pidfd_getfd, pidfd, 0, 0) >= 0);
    report("trace-parent", ::ptrace(PTRACE_SEIZE, parent, nullptr, nullptr) == 0);
    // Signal 0 asks only whether a signal would be let through.
    report("signal-parent", ::kill(parent, 0) == 0);
    report("signal-group", ::kill(0, 0) == 0);
    report("signal-self", ::kill(::getpid(), 0) == 0);

    char* const program[] = {const_cast<char*>("/bin/true"), nullptr};
    ::execv("/bin/true", program);
    report("run-program", false);
    return 0;
}
