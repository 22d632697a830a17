// Kills a process that keeps saving the AppState and the page-local keys at
// random moments, and checks after every kill that both files parse and hold
// one whole record: the last one saved or the one being saved, never a torn,
// empty or mixed file, and that killed saves leave no litter behind.
// DROVIX_STORE_KILLS sets the number of kills (100 by default).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "state/app_state_codec.h"
#include "state/state_normalize.h"
#include "core/store_crash_records.h"
#include "host/commands/atomic_file.h"

namespace drovix::core {
namespace {

namespace fs = std::filesystem;

// The writer as a child process, killed with SIGKILL when this goes away.
class Writer {
public:
    explicit Writer(const fs::path& dir) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(fds[1], STDOUT_FILENO);
            const std::string program = DROVIX_STORE_CRASH_WRITER;
            const std::string folder = dir.string();
            ::execl(program.c_str(), program.c_str(), folder.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        ready_ = fds[0];
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;
    ~Writer() {
        kill();
        if (ready_ >= 0) ::close(ready_);
    }

    bool started() const { return pid_ > 0; }
    // True once the writer has loaded both files and begun saving.
    bool waitReady(int ms) {
        pollfd pfd{ready_, POLLIN, 0};
        char byte = 0;
        return ::poll(&pfd, 1, ms) == 1 && ::read(ready_, &byte, 1) == 1;
    }
    // Kills the writer; false when it had already ended on its own.
    bool kill() {
        if (pid_ <= 0) return false;
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

private:
    pid_t pid_ = -1;
    int ready_ = -1;
};

int temporariesOf(const fs::path& file) {
    int count = 0;
    const std::string prefix = "." + file.filename().string() + ".tmp-";
    for (const auto& entry : fs::directory_iterator(file.parent_path()))
        count += entry.path().filename().string().starts_with(prefix) ? 1 : 0;
    return count;
}

std::string contentOf(const fs::path& file) {
    auto text = readWholeFile(file);
    return text ? std::move(text).value() : std::string();
}

// The generations the two files hold now; a failed expectation names the damage.
struct Held {
    long store = 0;
    long local = 0;
};

std::optional<Held> readBack(const fs::path& dir) {
    Held held;
    const auto storeFile = dir / "drovix.json";
    const auto localFile = dir / "local-storage.json";
    if (!fs::exists(storeFile)) {
        EXPECT_FALSE(fs::exists(localFile)) << "the page-local keys are saved after the state";
        return held;
    }
    const std::string storeText = contentOf(storeFile);
    const Json store = Json::parse(storeText, nullptr, false);
    if (store.is_discarded() || !store.is_object() || !store.contains(kStateKey)) {
        ADD_FAILURE() << "drovix.json is not a whole record (" << storeText.size() << " bytes)";
        return std::nullopt;
    }
    const auto state = normalizeState(store.at(kStateKey));
    const auto generation = state ? crash_test::generationOf(*state) : std::nullopt;
    // The store keeps its keys sorted, so compare as unordered JSON.
    if (!generation || nlohmann::json::parse(store.at(kStateKey).dump()) !=
                           nlohmann::json::parse(toJson(crash_test::stateFor(*generation)).dump())) {
        ADD_FAILURE() << "drovix.json holds a torn or mixed record";
        return std::nullopt;
    }
    held.store = *generation;

    if (!fs::exists(localFile)) return held;
    const nlohmann::json local = nlohmann::json::parse(contentOf(localFile), nullptr, false);
    if (local.is_discarded() || !local.is_object() || !local.contains(crash_test::kGenerationKey) ||
        !local.at(crash_test::kGenerationKey).is_number_integer()) {
        ADD_FAILURE() << "local-storage.json is not a whole record";
        return std::nullopt;
    }
    held.local = local.at(crash_test::kGenerationKey).get<long>();
    if (local.value(crash_test::kPayloadKey, std::string()) != crash_test::payloadFor(held.local)) {
        ADD_FAILURE() << "local-storage.json mixes generations";
        return std::nullopt;
    }
    return held;
}

int killsWanted() {
    const char* text = std::getenv("DROVIX_STORE_KILLS");
    const int kills = text ? std::atoi(text) : 0;
    return kills > 0 ? kills : 100;
}

TEST(StoreCrash, EveryKillLeavesTheOldOrTheNewRecord) {
    const fs::path dir = fs::temp_directory_path() / ("drovix-store-crash-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::mt19937 random(20261214);
    Held before;
    int killedWhileWriting = 0;
    const int kills = killsWanted();
    for (int kill = 0; kill < kills; ++kill) {
        Writer writer(dir);
        ASSERT_TRUE(writer.started());
        // One kill in ten lands while the writer starts and loads.
        const bool duringStart = random() % 10 == 0;
        if (!duringStart) {
            ASSERT_TRUE(writer.waitReady(20000)) << "the writer did not start; kill " << kill;
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 60000));
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
        }
        ASSERT_TRUE(writer.kill()) << "the writer ended on its own; kill " << kill;
        killedWhileWriting += duringStart ? 0 : 1;

        const auto held = readBack(dir);
        ASSERT_TRUE(held) << "after kill " << kill;
        EXPECT_GE(held->store, before.store) << "a saved state went back in time; kill " << kill;
        EXPECT_GE(held->local, before.local) << "saved page-local keys went back in time; kill " << kill;
        EXPECT_LE(held->local, held->store) << "the page-local keys are saved after the state; kill " << kill;
        // A start-up removes what earlier kills left, so at most the one save
        // cut short just now has left its temporary file.
        EXPECT_LE(temporariesOf(dir / "drovix.json"), 1) << "kill " << kill;
        EXPECT_LE(temporariesOf(dir / "local-storage.json"), 1) << "kill " << kill;
        before = *held;
    }
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string().find(".damaged-"), std::string::npos) << entry.path();
    // The kills must have hit a writer that was saving, or this proved nothing.
    EXPECT_GT(before.store, kills / 2);
    std::printf("%d kills (%d while saving), last generation %ld\n", kills, killedWhileWriting, before.store);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace drovix::core
