#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "atomic_file.h"

namespace drovix {
namespace {

namespace fs = std::filesystem;

class AtomicFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("drovix-atomic-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(AtomicFile, WritesReplacesAndLeavesNoTemporaryFiles) {
    const auto target = dir / "nested" / "drovix.json";
    ASSERT_TRUE(writeFileAtomically(target, "first").ok());
    ASSERT_TRUE(writeFileAtomically(target, "second, longer").ok());
    EXPECT_EQ(readWholeFile(target).value(), "second, longer");
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(target.parent_path())) ++entries;
    EXPECT_EQ(entries, 1);
}

TEST_F(AtomicFile, FailureNamesTheFileAndKeepsTheOldContent) {
    // A folder that can never be created, even by root: its parent is a file.
    std::ofstream(dir / "blocker") << "x";
    const auto unreachable = dir / "blocker" / "drovix.json";
    const auto written = writeFileAtomically(unreachable, "data");
    ASSERT_FALSE(written.ok());
    EXPECT_NE(written.error().find((dir / "blocker").string()), std::string::npos) << written.error();

    // Renaming over a folder fails: the folder and its content survive.
    fs::create_directories(dir / "target.json");
    std::ofstream(dir / "target.json" / "keep") << "keep";
    EXPECT_FALSE(writeFileAtomically(dir / "target.json", "data").ok());
    EXPECT_TRUE(fs::exists(dir / "target.json" / "keep"));
}

TEST_F(AtomicFile, StaleTemporariesOfOneFileAreRemovedAndNothingElse) {
    // What a save killed between creating and renaming its temporary leaves.
    std::ofstream(dir / ".drovix.json.tmp-1f2e") << "{\"half";
    std::ofstream(dir / ".drovix.json.tmp-9a") << "";
    std::ofstream(dir / ".local-storage.json.tmp-77") << "other file's";
    std::ofstream(dir / "drovix.json") << "{}";
    std::ofstream(dir / "drovix.json.damaged-20261214-101010") << "kept for the user";

    removeStaleTemporaries(dir / "drovix.json");

    std::set<std::string> left;
    for (const auto& e : fs::directory_iterator(dir)) left.insert(e.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{".local-storage.json.tmp-77", "drovix.json",
                                            "drovix.json.damaged-20261214-101010"}));
    removeStaleTemporaries(dir / "missing-folder" / "drovix.json");  // no folder: nothing to do
}

}  // namespace
}  // namespace drovix
