/*
 * Exercises the writers, the cleanup and the reader on real files, in a folder that the fixture
 * makes for each test and removes afterwards. Counting the folder's entries shows whether a
 * temporary file stayed behind. Reads that fail part-way cannot be had from an ordinary file, so
 * that test fills the global readScript and passes scriptedRead, which uses up one entry per call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "host/commands/atomic_file.h"

namespace drovix {
namespace {

namespace fs = std::filesystem;

class AtomicFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep test processes running side by side out of each
        // other's folders.
        dir = fs::temp_directory_path() / ("drovix-atomic-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a crashed run may have left a folder of this name.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(AtomicFile, WritesReplacesAndLeavesNoTemporaryFiles) {
    // "nested" does not exist yet, so the first write must create it too.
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
    // The message names "blocker", not drovix.json, because creating the parent folder fails
    // before a temporary file is opened.
    EXPECT_NE(written.error().find((dir / "blocker").string()), std::string::npos) << written.error();

    // Renaming over a folder fails: the folder and its content survive.
    fs::create_directories(dir / "target.json");
    std::ofstream(dir / "target.json" / "keep") << "keep";
    // This one fails later than the case above: the temporary is written in full, and the rename
    // of a file over a folder is what the system refuses.
    EXPECT_FALSE(writeFileAtomically(dir / "target.json", "data").ok());
    EXPECT_TRUE(fs::exists(dir / "target.json" / "keep"));
}

TEST_F(AtomicFile, NewFilesRacingForOneNameEachGetTheirOwn) {
    const auto target = dir / "啵啵鲸-备份-1767225600.json";
    std::ofstream(target) << "there before";
    constexpr int kWriters = 8;
    // Slots start as errors, so a writer that never ran would fail the check below. Each thread
    // assigns its own slot only, so the vector needs no lock.
    std::vector<Result<fs::path>> written(kWriters, fail("not run"));
    {
        // The inner block ends the jthreads' lives, which joins them before the results are read.
        std::vector<std::jthread> writers;
        for (int i = 0; i < kWriters; ++i)
            writers.emplace_back([&, i] { written[i] = writeNewFileAtomically(target, "writer " + std::to_string(i)); });
    }
    std::set<fs::path> names;
    for (int i = 0; i < kWriters; ++i) {
        ASSERT_TRUE(written[i].ok()) << written[i].error();
        EXPECT_EQ(readWholeFile(*written[i]).value(), "writer " + std::to_string(i));
        names.insert(*written[i]);
    }
    std::set<fs::path> expected;
    // The plain name is taken beforehand, so eight writers get -2 to -9. There can be no gap: a
    // writer moves to the next number only after finding the current one taken.
    for (int n = 2; n <= kWriters + 1; ++n) expected.insert(dir / ("啵啵鲸-备份-1767225600-" + std::to_string(n) + ".json"));
    EXPECT_EQ(names, expected);
    EXPECT_EQ(readWholeFile(target).value(), "there before");
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++entries;
    EXPECT_EQ(entries, kWriters + 1);  // no temporary file stays behind
}

TEST_F(AtomicFile, ANewFileFailsOnceEveryNameIsTakenAndLeavesNothing) {
    // A name that is a folder counts as taken, like a file.
    fs::create_directories(dir / "card.png");
    // Each stream creates an empty file and closes it at once. With the folder card.png, these 999
    // files use up all 1000 names.
    for (int n = 2; n <= kNewFileNamesTried; ++n) std::ofstream(dir / ("card-" + std::to_string(n) + ".png"));
    const auto written = writeNewFileAtomically(dir / "card.png", "bytes");
    ASSERT_FALSE(written.ok());
    EXPECT_NE(written.error().find("File exists"), std::string::npos) << written.error();
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++entries;
    // The count is unchanged, so the temporary file was removed as well.
    EXPECT_EQ(entries, kNewFileNamesTried);
}

TEST_F(AtomicFile, StaleTemporariesOfOneFileAreRemovedAndNothingElse) {
    // What a save killed between creating and renaming its temporary leaves.
    std::ofstream(dir / ".drovix.json.tmp-1f2e") << "{\"half";
    std::ofstream(dir / ".drovix.json.tmp-9a") << "";
    // Has the same shape but another file's prefix, so it must stay.
    std::ofstream(dir / ".local-storage.json.tmp-77") << "other file's";
    std::ofstream(dir / "drovix.json") << "{}";
    // Begins with the target's name but lacks the leading dot of a temporary, so it must stay too.
    std::ofstream(dir / "drovix.json.damaged-20261214-101010") << "kept for the user";

    removeStaleTemporaries(dir / "drovix.json");

    std::set<std::string> left;
    for (const auto& e : fs::directory_iterator(dir)) left.insert(e.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{".local-storage.json.tmp-77", "drovix.json",
                                            "drovix.json.damaged-20261214-101010"}));
    removeStaleTemporaries(dir / "missing-folder" / "drovix.json");  // no folder: nothing to do
}

// What the scripted read call answers, one entry per call: bytes, or an errno.
struct ReadStep {
    std::string bytes;
    // When this is not 0 the call fails and the bytes are ignored.
    int err = 0;
};
std::deque<ReadStep> readScript;

// Follows the contract of read(2): a count, 0 at the end, or -1 with errno set. An empty script
// answers 0, so a test need not script the end of the file.
ssize_t scriptedRead(int, void* buffer, std::size_t size) {
    if (readScript.empty()) return 0;
    ReadStep step = std::move(readScript.front());
    readScript.pop_front();
    if (step.err != 0) {
        errno = step.err;
        return -1;
    }
    // An entry is removed whole, so bytes beyond the buffer's size would be lost; script entries
    // must fit into the reader's 64 KiB chunk.
    const std::size_t n = std::min(size, step.bytes.size());
    std::memcpy(buffer, step.bytes.data(), n);
    return static_cast<ssize_t>(n);
}

TEST_F(AtomicFile, AReadThatFailsPartWayIsAnErrorWithTheSystemsReason) {
    const auto file = dir / "drovix.json";
    // The file has to exist because readWholeFile really opens it, though the scripted calls never
    // read its content.
    std::ofstream(file) << R"({"drovix-state-v1":{}})";

    // Eleven bytes, an interruption, then the rest: the reader must retry without losing or
    // repeating the first part. A fourth call finds the script empty and ends the file.
    readScript = {{"{\"drovix-st", 0}, {"", EINTR}, {"ate-v1\":{}}", 0}};
    const auto interrupted = readWholeFile(file, scriptedRead);
    ASSERT_TRUE(interrupted.ok()) << interrupted.error();
    EXPECT_EQ(interrupted.value(), R"({"drovix-state-v1":{}})");

    readScript = {{"{\"drovix-st", 0}, {"", EIO}};
    const auto broken = readWholeFile(file, scriptedRead);
    ASSERT_FALSE(broken.ok()) << "returned the first bytes as the whole file: " << broken.value();
    EXPECT_NE(broken.error().find(file.string()), std::string::npos) << broken.error();
    EXPECT_NE(broken.error().find(std::strerror(EIO)), std::string::npos) << broken.error();

    // A real source whose reads fail: a folder opens but cannot be read.
    const auto folder = readWholeFile(dir);
    ASSERT_FALSE(folder.ok()) << "a folder read as a file of " << folder.value().size() << " bytes";
    EXPECT_NE(folder.error().find(std::strerror(EISDIR)), std::string::npos) << folder.error();

    // Here it is the open that fails, not a read.
    const auto missing = readWholeFile(dir / "missing.json");
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find(std::strerror(ENOENT)), std::string::npos) << missing.error();
}

}  // namespace
}  // namespace drovix
