// The confinement of the recognition helper, door by door: confinement_probe
// confines itself as drovix-ocr does and tries each way out, against a
// loopback listener, a folder of the test's and this process itself.
#include "host/local/process_confinement.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "host/commands/file_descriptor.h"

namespace drovix::local {
namespace {

namespace fs = std::filesystem;

// A loopback listener nobody else knows: anything that reaches it came
// from the probe.
class Listener {
public:
    Listener() : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)) {
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof at;
        if (::bind(fd_.get(), reinterpret_cast<sockaddr*>(&at), size) != 0 || ::listen(fd_.get(), 8) != 0 ||
            ::getsockname(fd_.get(), reinterpret_cast<sockaddr*>(&at), &size) != 0)
            fd_.reset();
        port_ = ntohs(at.sin_port);
    }
    bool ok() const { return static_cast<bool>(fd_); }
    int port() const { return port_; }
    int connections() const {
        int count = 0;
        while (FileDescriptor(::accept(fd_.get(), nullptr, nullptr))) ++count;
        return count;
    }

private:
    FileDescriptor fd_;
    int port_ = 0;
};

struct ProbeRun {
    int exitCode = -1;
    int landlockAbi = -1;
    std::map<std::string, bool> doors;  // door → open
};

ProbeRun runProbe(const std::vector<std::string>& arguments) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return {};
    FileDescriptor readEnd(ends[0]), writeEnd(ends[1]);
    std::vector<char*> argv;
    const std::string program = DROVIX_CONFINEMENT_PROBE;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(writeEnd.get(), STDOUT_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    writeEnd.reset();
    std::string output;
    char buffer[4096];
    for (ssize_t n; (n = ::read(readEnd.get(), buffer, sizeof buffer)) > 0;) output.append(buffer, n);
    int status = 0;
    ::waitpid(child, &status, 0);
    ProbeRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::istringstream lines(output);
    for (std::string name, state; lines >> name >> state;) {
        if (name == "landlock") {
            run.landlockAbi = std::stoi(state);
        } else {
            run.doors[name] = state == "open";
        }
    }
    return run;
}

class ConfinedProbe : public ::testing::Test {
protected:
    void SetUp() override {
        ::umask(077);
        root_ = fs::temp_directory_path() / ("drovix-confinement-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        readable_ = root_ / "readable";
        writable_ = root_ / "writable";
        fs::create_directories(readable_);
        fs::create_directories(writable_);
        std::ofstream(readable_ / "data") << "model";
        std::ofstream(writable_ / "existing") << "the user's file";
        std::ofstream(writable_ / "unread") << "a secret";
    }
    void TearDown() override { fs::remove_all(root_); }

    ProbeRun run(const char* mode, bool seal) const {
        return runProbe({mode, seal ? "1" : "0", readable_.string(), writable_.string(),
                         std::to_string(listener_.port())});
    }

    // The folder as the test made it: nothing created, changed or removed.
    void expectWritableUntouched(const std::string& what) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(writable_)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"existing", "unread"})) << what;
        std::ifstream existing(writable_ / "existing");
        std::string text((std::istreambuf_iterator<char>(existing)), {});
        EXPECT_EQ(text, "the user's file") << what;
        EXPECT_EQ(fs::status(writable_ / "existing").permissions() & fs::perms::others_all, fs::perms::none) << what;
    }

    fs::path root_;
    fs::path readable_;
    fs::path writable_;
    Listener listener_;
};

// Closed on every path, sealed or not.
const char* const kAlwaysClosed[] = {
    "io_uring",        "io_uring-connect", "socket-inet",        "socket-local",       "socketpair",
    "create-file",     "write-file",       "read-write-file",    "append-file",        "truncate-file",
    "temporary-file",  "make-folder",      "symlink",            "hard-link",          "chmod",
    "rename",          "unlink",           "parent-memory-read", "parent-descriptor",  "trace-parent",
    "signal-parent",   "signal-group",     "run-program",
};

TEST_F(ConfinedProbe, EveryDoorIsClosedOnBothPathsAndTheSealClosesTheRest) {
    ASSERT_TRUE(listener_.ok());
    struct Case {
        const char* mode;
        bool seal;
    };
    for (const Case c : {Case{"landlock", false}, Case{"landlock", true}, Case{"seccomp-only", false},
                         Case{"seccomp-only", true}}) {
        const std::string what = std::string(c.mode) + (c.seal ? ", sealed" : "");
        const auto probe = run(c.mode, c.seal);
        ASSERT_EQ(probe.exitCode, 0) << what;
        const bool landlock = probe.landlockAbi > 0;
        if (std::string(c.mode) == "seccomp-only") EXPECT_EQ(probe.landlockAbi, 0) << what;
        for (const char* door : kAlwaysClosed) {
            // A door the probe never reported (a program that ran replaced it) was open.
            const auto found = probe.doors.find(door);
            EXPECT_TRUE(found != probe.doors.end() && !found->second) << what << ": " << door << " is open";
        }
        // Reading outside the data folder and the parent's memory file: closed
        // by Landlock, or by the seal once the data is loaded.
        if (landlock || c.seal) {
            EXPECT_FALSE(probe.doors.at("read-outside")) << what;
            EXPECT_FALSE(probe.doors.at("parent-memory-file")) << what;
        } else {
            EXPECT_TRUE(probe.doors.at("read-outside")) << what << ": the seal is what closes it here";
        }
        // What the helper needs stays: its data until the seal, and itself.
        EXPECT_EQ(probe.doors.at("read-data"), !c.seal) << what;
        EXPECT_TRUE(probe.doors.at("signal-self")) << what;
        expectWritableUntouched(what);
    }
    EXPECT_EQ(listener_.connections(), 0);
}

}  // namespace
}  // namespace drovix::local
