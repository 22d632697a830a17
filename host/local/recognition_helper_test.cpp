// The helper exchange with stand-in helpers (shell scripts) that answer,
// fail, crash, hang or babble; and the confinement the real helper applies
// to itself, tried in a child process.
#include "host/local/recognition_helper.h"

#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "host/local/local_commands.h"
#include "host/local/process_confinement.h"

namespace drovix::local {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class StandInHelpers : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("drovix-ocr-helpers-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    RecognitionHelper helper(const std::string& name, const std::string& body,
                             std::chrono::milliseconds limit = 10s) const {
        const auto path = root_ / name;
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        fs::permissions(path, fs::perms::owner_all);
        return {path, limit};
    }

    fs::path root_;
};

const std::vector<std::uint8_t> kSomeBytes = {0x89, 'P', 'N', 'G'};

struct EndCase {
    const char* name;
    const char* script;
    std::string error;
};

TEST_F(StandInHelpers, EveryWayOfEndingIsAnErrorTextAndNeverReachesTheCaller) {
    const EndCase cases[] = {
        {"answers-its-error", "cat >/dev/null; printf '请选择有效的持仓截图\\n'; exit 1", "请选择有效的持仓截图"},
        {"crashes", "kill -SEGV $$", "文字识别失败（识别程序意外结束：信号 11）"},
        {"aborts-reading", "head -c 1 >/dev/null; kill -ABRT $$", "文字识别失败（识别程序意外结束：信号 6）"},
        {"exits-oddly", "exit 3", "文字识别失败（识别程序意外结束：退出码 3）"},
        {"fails-silently", "exit 1", "文字识别失败（识别程序意外结束：退出码 1）"},
        {"babbles", "exec yes 识别", "文字识别失败（识别程序的回答过长）"},
    };
    for (const auto& c : cases) {
        const auto answer = recognizeLinesInHelper(helper(c.name, c.script), kSomeBytes);
        ASSERT_FALSE(answer.ok()) << c.name;
        EXPECT_EQ(answer.error(), c.error) << c.name;
    }
    const auto missing = recognizeLinesInHelper({root_ / "no-such-helper"}, kSomeBytes);
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error(),
              "文字识别程序无法启动（" + (root_ / "no-such-helper").string() + "：No such file or directory）");
}

TEST_F(StandInHelpers, AHelperPastItsTimeLimitIsKilled) {
    // Silent, and silent with its output closed: both are waited for only
    // until the deadline.
    for (const char* script : {"exec sleep 30", "exec >&-; exec sleep 30"}) {
        const auto started = std::chrono::steady_clock::now();
        const auto answer = recognizeLinesInHelper(helper("hangs", script, 300ms), kSomeBytes);
        const auto took = std::chrono::steady_clock::now() - started;
        ASSERT_FALSE(answer.ok()) << script;
        EXPECT_EQ(answer.error(), "文字识别超时（超过 1 秒），请换一张较小的截图") << script;
        EXPECT_LT(took, 5s) << script;
    }
    // Killed and waited for: no child of this process is left.
    errno = 0;
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST_F(StandInHelpers, TheImageReachesTheHelperWholeAndItsLinesComeBackAsRows) {
    const std::vector<std::uint8_t> large(3'000'000, 0x5a);
    const auto counted = recognizeLinesInHelper(helper("counts", "wc -c | tr -d ' '"), large);
    ASSERT_TRUE(counted.ok()) << counted.error();
    EXPECT_EQ(*counted, std::vector<std::string>{"3000000"});

    const auto reads = helper("reads", "cat >/dev/null; printf '持仓\\n\\n贵州茅台 1,680.00 +2.35%%\\n'");
    const auto lines = recognizeLinesInHelper(reads, kSomeBytes);
    ASSERT_TRUE(lines.ok()) << lines.error();
    EXPECT_EQ(*lines, (std::vector<std::string>{"持仓", "", "贵州茅台 1,680.00 +2.35%"}));
    EXPECT_EQ(splitRecognizedLines(recognitionHelperOutput(*lines)), *lines);
}

TEST_F(StandInHelpers, ACrashingHelperFailsTheCommandAndTheNextOneStillRuns) {
    const auto bytes = nlohmann::json{{"imageBytes", kSomeBytes}};
    CommandRegistry crashing;
    registerLocalCommands(crashing, {root_ / "data", root_ / "downloads", helper("crashes", "kill -SEGV $$").program});
    EXPECT_EQ(crashing.invoke("recognize_position_screenshot", bytes).error(),
              "文字识别失败（识别程序意外结束：信号 11）");

    CommandRegistry working;
    registerLocalCommands(working, {root_ / "data", root_ / "downloads",
                                    helper("reads", "cat >/dev/null; printf '贵州茅台 1,680.00 +2.35%%\\n'").program});
    EXPECT_EQ(*working.invoke("recognize_position_screenshot", bytes),
              R"([{"name":"贵州茅台","value":1680.0,"changePercent":2.35}])");
}

// What the confined child could do, one bit each.
enum Escape : int {
    OpenedSocket = 1,
    OpenedLocalSocket = 2,
    RanProgram = 4,
    GotMemory = 8,
    KeptDescriptor = 16,
    NotConfined = 32,
};

TEST(Confinement, LeavesNoNetworkNoProgramsNoInheritedFilesAndBoundedMemory) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int inherited = ::open("/dev/null", O_RDONLY);  // as the program's own files would be
        int escaped = confineThisProcess({256u * 1024 * 1024, 10}).ok() ? 0 : NotConfined;
        if (const int fd = ::socket(AF_INET, SOCK_STREAM, 0); fd >= 0 || errno != EACCES) escaped |= OpenedSocket;
        if (const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0); fd >= 0) escaped |= OpenedLocalSocket;
        char* const argv[] = {const_cast<char*>("/bin/true"), nullptr};
        if (::execv("/bin/true", argv) == 0 || errno != EACCES) escaped |= RanProgram;
        if (void* block = std::malloc(512u * 1024 * 1024); block != nullptr && kAddressSpaceCeiling) escaped |= GotMemory;
        if (::fcntl(inherited, F_GETFD) != -1) escaped |= KeptDescriptor;
        std::_Exit(escaped);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "escapes (bits of Escape): " << WEXITSTATUS(status);
}

// Started by a process that already forbids system call filters, the real
// helper cannot confine itself: it answers so and reads no image.
TEST(Confinement, AHelperThatCannotConfineItselfRecognisesNothing) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ends[0]);
        sock_filter program[] = {
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_seccomp, 0, 1),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EPERM),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        };
        const sock_fprog filter{sizeof program / sizeof program[0], program};
        if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) != 0)
            std::_Exit(2);
        const auto answer = recognizeLinesInHelper({DROVIX_OCR_HELPER}, kSomeBytes);
        const std::string text = answer.ok() ? "recognised" : answer.error();
        std::_Exit(::write(ends[1], text.data(), text.size()) == static_cast<ssize_t>(text.size()) ? 0 : 3);
    }
    ::close(ends[1]);
    std::string text;
    char buffer[1024];
    for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    ::close(ends[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(text, confinementRefusal("seccomp filter: Operation not permitted"));
}

}  // namespace
}  // namespace drovix::local
