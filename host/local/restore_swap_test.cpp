#include "host/local/restore_swap.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "host/commands/atomic_file.h"
#include "host/local/backup_archive.h"
#include "host/local/local_test_support.h"

namespace drovix::local {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::folderSnapshot;
using testing::restoreMorning;
using testing::writeFile;


// What a rename does at one step of a test: go on, fail, or end the
// process there (before the rename or just after it) as a kill would.
enum class Step { Rename, Fail, KillBefore, KillAfter };
using Script = std::function<Step(int call)>;

RenameCall scripted(Script script) {
    auto calls = std::make_shared<int>(0);
    return [script = std::move(script), calls](const fs::path& from, const fs::path& to) {
        const Step step = script(++*calls);
        if (step == Step::Fail) return std::make_error_code(std::errc::io_error);
        if (step == Step::KillBefore) std::raise(SIGKILL);
        std::error_code ec;
        fs::rename(from, to, ec);
        if (step == Step::KillAfter) std::raise(SIGKILL);
        return ec;
    };
}

fs::path asideFolderOf(const fs::path& data) {
    for (const auto& entry : fs::directory_iterator(data))
        if (entry.path().filename().string().starts_with(kRestoreAsidePrefix)) return entry.path();
    return {};
}

class RestoreSwapTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(root);
        // The data as this machine has it: every entry a restore replaces.
        writeFile(old / "drovix.json", R"({"drovix-state-v1":{"version":1,"positions":[{"id":"old"}]}})");
        writeFile(old / "local-storage.json", R"({"drovix.analytics.installationID.v1":"this-machine"})");
        writeFile(old / "returns-history.json", R"({"version":1,"days":{"2026-03-09":{}}})");
        writeFile(old / "ImportedPets" / "mine" / "imported-pet.json", R"({"id":"mine"})");
        // The backup: a state, one window key, no returns record, one pet.
        backup.state = json{{"version", 1}, {"positions", json::array({{{"id", "new"}}})}};
        backup.localStorage = json{{"drovix-main-expanded-v1", true}};
        backup.pets = {BackupPet{"capy", {{"pet.json", R"({"id":"capy"})"}, {"imported-pet.json", R"({"id":"capy"})"}}}};
        restoredWhole = restoreInto(root / "whole");
    }
    void TearDown() override { fs::remove_all(root); }

    // A copy of the old data, restored with `rename`.
    fs::path freshData(const std::string& name) {
        const fs::path data = root / name;
        fs::copy(old, data, fs::copy_options::recursive);
        return data;
    }
    std::map<std::string, std::string> restoreInto(const fs::path& data, RenameCall rename = {}) {
        fs::copy(old, data, fs::copy_options::recursive);
        EXPECT_TRUE(restoreBackup(data, backup, restoreMorning, std::move(rename)).ok());
        return folderSnapshot(data);
    }

    // Runs the restore in a child process that the script kills; true when
    // it was killed rather than finishing.
    bool killedRestore(const fs::path& data, Script script) {
        const pid_t child = ::fork();
        if (child == 0) {
            (void)restoreBackup(data, backup, restoreMorning, scripted(std::move(script)));
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

    const fs::path root = fs::temp_directory_path() / ("drovix-restore-swap-" + std::to_string(::getpid()));
    const fs::path old = root / "old";
    BackupContents backup;
    std::map<std::string, std::string> restoredWhole;  // the data folder after a restore that ran through
};

TEST_F(RestoreSwapTest, AKillAtAnyRenameIsFinishedAtTheNextStart) {
    // Seven renames: four entries out, three in (the backup has no returns record).
    int renames = 0;
    (void)restoreInto(root / "counted", scripted([&](int call) {
        renames = call;
        return Step::Rename;
    }));
    ASSERT_EQ(renames, 7);

    for (int kill = 1; kill <= renames; ++kill) {
        for (const Step when : {Step::KillBefore, Step::KillAfter}) {
            const std::string label = std::to_string(kill) + (when == Step::KillBefore ? " before" : " after");
            const fs::path data = freshData("killed-" + std::to_string(kill) + (when == Step::KillBefore ? "b" : "a"));
            ASSERT_TRUE(killedRestore(data, [&](int call) { return call == kill ? when : Step::Rename; })) << label;
            if (kill == 1 && when == Step::KillAfter)
                EXPECT_FALSE(fs::exists(data / "drovix.json")) << "the state the next start used to find";

            auto finished = finishInterruptedRestore(data);
            ASSERT_TRUE(finished.ok()) << label << ": " << finished.error();
            EXPECT_NE(finished->find("已在启动时完成"), std::string::npos) << *finished;
            EXPECT_EQ(folderSnapshot(data), restoredWhole) << label;
        }
    }
}

TEST_F(RestoreSwapTest, AKillBeforeTheFirstRenameLeavesTheDataAndTheStartTidiesUp) {
    // Killed while writing the new files: a staging folder and an empty
    // dated folder, no journal.
    const fs::path data = freshData("early");
    const auto before = folderSnapshot(data);
    writeFile(data / kRestoreStagingFolder / "drovix.json", R"({"drovix-state-v1":{"vers)");
    fs::create_directories(data / "恢复前-20260310-180000");
    writeFile(data / "..restore-journal.json.tmp-5e0c", R"({"version":1,"dir)");
    auto finished = finishInterruptedRestore(data);
    ASSERT_TRUE(finished.ok()) << finished.error();
    EXPECT_EQ(folderSnapshot(data), before);

    // Nothing at all to do.
    finished = finishInterruptedRestore(data);
    ASSERT_TRUE(finished.ok());
    EXPECT_EQ(*finished, "");
}

TEST_F(RestoreSwapTest, AFailedStepThatCannotBePutBackSaysWhereThePreviousDataIs) {
    const fs::path data = freshData("stuck");
    const auto before = folderSnapshot(data);
    // The third rename fails, and so does the first rename back.
    auto restored = restoreBackup(data, backup, restoreMorning, scripted([](int call) {
        return call == 3 || call == 4 ? Step::Fail : Step::Rename;
    }));
    ASSERT_FALSE(restored.ok());
    EXPECT_EQ(restored.error().find("保持原样"), std::string::npos) << restored.error();
    EXPECT_NE(restored.error().find("原有数据也未能放回原处"), std::string::npos) << restored.error();
    const fs::path aside = asideFolderOf(data);
    ASSERT_FALSE(aside.empty());
    EXPECT_NE(restored.error().find("“" + aside.string() + "”"), std::string::npos) << restored.error();

    // The next start puts it back.
    auto finished = finishInterruptedRestore(data);
    ASSERT_TRUE(finished.ok()) << finished.error();
    EXPECT_NE(finished->find("已在启动时放回原处"), std::string::npos) << *finished;
    EXPECT_EQ(folderSnapshot(data), before);
}

TEST_F(RestoreSwapTest, AKillWhilePuttingBackIsPutBackAtTheNextStart) {
    // The fourth rename fails; three entries have gone aside and come back
    // in the next renames, each of which the kill may interrupt.
    for (int kill = 5; kill <= 7; ++kill) {
        const fs::path data = freshData("back-" + std::to_string(kill));
        const auto before = folderSnapshot(data);
        ASSERT_TRUE(killedRestore(data, [&](int call) {
            return call == 4 ? Step::Fail : call == kill ? Step::KillAfter : Step::Rename;
        })) << kill;
        auto finished = finishInterruptedRestore(data);
        ASSERT_TRUE(finished.ok()) << finished.error();
        EXPECT_EQ(folderSnapshot(data), before) << kill;
    }
}

TEST_F(RestoreSwapTest, AnEntryWrittenAgainAfterAnInterruptionIsKeptAndSoIsTheOlderCopy) {
    // Killed after the store went aside; a start that could not finish then
    // let the program write a store of its own.
    const fs::path data = freshData("rewritten");
    ASSERT_TRUE(killedRestore(data, [](int call) { return call == 1 ? Step::KillAfter : Step::Rename; }));
    const std::string written = R"({"drovix-state-v1":{"version":1,"positions":[]}})";
    writeFile(data / "drovix.json", written);
    auto finished = finishInterruptedRestore(data);
    ASSERT_TRUE(finished.ok()) << finished.error();
    EXPECT_NE(finished->find("保留它"), std::string::npos) << *finished;
    EXPECT_EQ(*readWholeFile(data / "drovix.json"), written);
    EXPECT_EQ(*readWholeFile(asideFolderOf(data) / "drovix.json"), *readWholeFile(old / "drovix.json"));
}

TEST_F(RestoreSwapTest, ADamagedJournalMovesNothing) {
    const fs::path data = freshData("damaged");
    const auto before = folderSnapshot(data);
    for (const std::string journal :
         {std::string("{\"version\":1,"), std::string(R"({"version":1,"direction":"restore","asideFolder":"恢复前-1","entries":[{"name":"../x","staged":true}]})"),
          std::string(R"({"version":1,"direction":"restore","asideFolder":"..","entries":[]})"),
          std::string(R"({"version":"1","direction":"sideways","asideFolder":"恢复前-1","entries":[]})")}) {
        writeFile(data / kRestoreJournalFile, journal);
        auto finished = finishInterruptedRestore(data);
        EXPECT_FALSE(finished.ok()) << journal;
        if (!finished.ok()) EXPECT_NE(finished.error().find("已损坏"), std::string::npos) << finished.error();
        fs::remove(data / kRestoreJournalFile);
        EXPECT_EQ(folderSnapshot(data), before) << journal;
    }
}

}  // namespace
}  // namespace drovix::local
