#include "host/local/recognition_helper.h"

#include "host/commands/file_descriptor.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <thread>
#include <utility>

extern char** environ;

namespace drovix::local {
namespace {

using Clock = std::chrono::steady_clock;

// More than any page of holdings yields; a helper that writes past it is
// not answering a recognition.
constexpr std::size_t kMaxHelperOutput = 4u * 1024 * 1024;

// The helper until it has been waited for: whatever way the caller leaves,
// no helper outlives the call and none is left a zombie.
class HelperProcess {
public:
    explicit HelperProcess(pid_t pid) : pid_(pid) {}
    HelperProcess(const HelperProcess&) = delete;
    HelperProcess& operator=(const HelperProcess&) = delete;
    ~HelperProcess() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            reap(true);
        }
    }

    void kill() const { ::kill(pid_, SIGKILL); }

    // The wait status once the helper has ended; nothing while it runs
    // (unless `block`).
    std::optional<int> reap(bool block) {
        int status = 0;
        for (;;) {
            const pid_t done = ::waitpid(pid_, &status, block ? 0 : WNOHANG);
            if (done == pid_) {
                pid_ = -1;
                return status;
            }
            if (done == 0) return std::nullopt;
            if (errno == EINTR) continue;
            // Someone else waited for it (ECHILD): it ended, how is lost.
            pid_ = -1;
            return 255 << 8;
        }
    }

private:
    pid_t pid_;
};

std::string systemError(int code) { return std::strerror(code); }

std::string cannotStart(const RecognitionHelper& helper, int code) {
    return "文字识别程序无法启动（" + helper.program.string() + "：" + systemError(code) + "）";
}

std::string timedOut(const RecognitionHelper& helper) {
    return "文字识别超时（超过 " + std::to_string((helper.timeLimit.count() + 999) / 1000) +
           " 秒），请换一张较小的截图";
}

std::string endedUnexpectedly(int status) {
    std::string how;
    if (WIFSIGNALED(status)) {
        how = "信号 " + std::to_string(WTERMSIG(status));
    } else {
        how = "退出码 " + std::to_string(WEXITSTATUS(status));
    }
    return "文字识别失败（识别程序意外结束：" + how + "）";
}

// The image in an anonymous memory file: the helper reads it at its own pace
// and a helper that dies early leaves no writer blocked on a pipe.
Result<FileDescriptor> imageFile(std::span<const std::uint8_t> bytes) {
    FileDescriptor file(::memfd_create("drovix-screenshot", MFD_CLOEXEC));
    if (!file) return fail("文字识别失败（" + systemError(errno) + "）");
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(file.get(), bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return fail("文字识别失败（" + systemError(errno) + "）");
        written += static_cast<std::size_t>(n);
    }
    if (::lseek(file.get(), 0, SEEK_SET) != 0) return fail("文字识别失败（" + systemError(errno) + "）");
    return file;
}

class SpawnSetup {
public:
    SpawnSetup() {
        posix_spawn_file_actions_init(&actions_);
        posix_spawnattr_init(&attributes_);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions_);
        posix_spawnattr_destroy(&attributes_);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    posix_spawn_file_actions_t* actions() { return &actions_; }
    posix_spawnattr_t* attributes() { return &attributes_; }

private:
    posix_spawn_file_actions_t actions_;
    posix_spawnattr_t attributes_;
};

}  // namespace

Result<std::vector<std::string>> recognizeLinesInHelper(const RecognitionHelper& helper,
                                                        std::span<const std::uint8_t> imageBytes) {
    auto made = imageFile(imageBytes);
    if (!made) return fail(made.error());
    FileDescriptor image = std::move(made).value();
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return fail("文字识别失败（" + systemError(errno) + "）");
    FileDescriptor readEnd(ends[0]);
    FileDescriptor writeEnd(ends[1]);

    SpawnSetup setup;
    posix_spawn_file_actions_adddup2(setup.actions(), image.get(), STDIN_FILENO);
    posix_spawn_file_actions_adddup2(setup.actions(), writeEnd.get(), STDOUT_FILENO);
    // The program may block or ignore signals (SIGPIPE); the helper starts
    // with none blocked and every one at its default.
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(setup.attributes(), &none);
    posix_spawnattr_setsigdefault(setup.attributes(), &all);
    posix_spawnattr_setflags(setup.attributes(), POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    const std::string program = helper.program.string();
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t pid = 0;
    if (const int code = ::posix_spawn(&pid, program.c_str(), setup.actions(), setup.attributes(), argv, environ);
        code != 0)
        return fail(cannotStart(helper, code));
    HelperProcess process(pid);
    writeEnd.reset();
    image.reset();

    const auto deadline = Clock::now() + helper.timeLimit;
    auto remainingMs = [&] {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        return static_cast<int>(std::clamp<long long>(left, 0, 60'000));
    };
    std::string output;
    bool tooMuch = false;
    while (readEnd) {
        pollfd watched{readEnd.get(), POLLIN, 0};
        const int ready = ::poll(&watched, 1, remainingMs());
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0 && Clock::now() >= deadline) {
            process.kill();
            (void)process.reap(true);
            return fail(timedOut(helper));
        }
        if (ready <= 0) continue;
        char buffer[65536];
        const ssize_t n = ::read(readEnd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            readEnd.reset();
            break;
        }
        output.append(buffer, static_cast<std::size_t>(n));
        if (output.size() > kMaxHelperOutput) {
            tooMuch = true;
            process.kill();
            break;
        }
    }
    // It closed its output; it still has until the deadline to end.
    std::optional<int> status;
    while (!(status = process.reap(false))) {
        if (Clock::now() >= deadline) {
            process.kill();
            (void)process.reap(true);
            return fail(timedOut(helper));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (tooMuch) return fail("文字识别失败（识别程序的回答过长）");
    if (WIFEXITED(*status) && WEXITSTATUS(*status) == 0) return splitRecognizedLines(output);
    if (WIFEXITED(*status) && WEXITSTATUS(*status) == kRecognitionHelperFailed && !output.empty()) {
        while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) output.pop_back();
        return fail(output);
    }
    return fail(endedUnexpectedly(*status));
}

Result<std::vector<RecognizedPosition>> recognizePositionScreenshot(const RecognitionHelper& helper,
                                                                    std::span<const std::uint8_t> imageBytes) {
    auto lines = recognizeLinesInHelper(helper, imageBytes);
    if (!lines) return fail(lines.error());
    return extractPositionRows(*lines);
}

}  // namespace drovix::local
