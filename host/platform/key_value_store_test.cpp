/*
 * Runs the store against real files in a folder of its own for each test: delayed and immediate
 * saves, text that is not UTF-8, damaged or too deeply nested files, and a path that cannot be
 * written. Results are read back from disk, apart from the store's memory, and the delayed save
 * fires just while a Qt wait spins the event loop.
 */
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/commands/atomic_file.h"
#include "host/platform/key_value_store.h"

namespace drovix {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class KeyValueStoreTest : public ::testing::Test {
protected:
    // The process id and test name keep parallel runs apart, and remove_all clears what a crashed
    // run with the same name left. The data file itself is not created, so load starts from a
    // missing one.
    void SetUp() override {
        dir = fs::temp_directory_path() / ("drovix-kv-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "drovix.json";
    }
    // The stores are locals of the test body, so their saving destructors have finished before the
    // folder goes.
    void TearDown() override { fs::remove_all(dir); }
    nlohmann::json onDisk() const { return nlohmann::json::parse(readWholeFile(file).value()); }
    fs::path dir;
    fs::path file;
};

TEST_F(KeyValueStoreTest, SavesAfterTheQuietDelayAndAtOnceOnRequest) {
    KeyValueStore store(file, 200ms);
    ASSERT_TRUE(store.load().ok());  // a missing file is an empty store
    store.set("drovix-state-v1", {{"holdings", 1}});
    EXPECT_FALSE(fs::exists(file));  // nothing written synchronously
    // Existence is enough to parse it next, because writes are atomic and a half-written file does
    // not appear under this name.
    EXPECT_TRUE(QTest::qWaitFor([&] { return fs::exists(file); }, 5000));
    EXPECT_EQ(onDisk()["drovix-state-v1"]["holdings"], 1);

    store.set("k", "v");
    ASSERT_TRUE(store.saveNow().ok());
    EXPECT_EQ(onDisk()["k"], "v");

    KeyValueStore reopened(file, 200ms);
    ASSERT_TRUE(reopened.load().ok());
    EXPECT_EQ(reopened.get("k"), nlohmann::json("v"));
    EXPECT_TRUE(reopened.remove("k"));
    // The removal is still unsaved here; the destructor of `reopened` writes it. `store` has
    // nothing pending, so it does not bring "k" back.
    EXPECT_FALSE(reopened.has("k"));
}

// A text from outside that is not valid UTF-8 (a news title cut mid-character)
// must not stop every later save: it is written with U+FFFD in its place.
TEST_F(KeyValueStoreTest, BrokenTextIsWrittenWithReplacementNotRefused) {
    KeyValueStore store(file, 200ms);
    ASSERT_TRUE(store.load().ok());
    // The last two bytes begin a three-byte character whose third is missing. A strict dump would
    // throw on them; here the pair becomes one U+FFFD.
    store.set("drovix-state-v1", {{"news", {{{"title", std::string("茅台\xe4\xb8")}}}}, {"holdings", 2}});
    ASSERT_TRUE(store.saveNow().ok());
    EXPECT_EQ(onDisk()["drovix-state-v1"]["holdings"], 2);
    EXPECT_EQ(onDisk()["drovix-state-v1"]["news"][0]["title"], "茅台\uFFFD");
}

TEST_F(KeyValueStoreTest, DamagedFileIsKeptAsideNeverOverwritten) {
    const std::string damaged = R"({"drovix-state-v1": {"holdings": [1, 2)";
    // The temporary stream closes at the end of the statement, so the text is on disk before load
    // reads it.
    std::ofstream(file) << damaged;

    KeyValueStore store(file, 200ms);
    const auto loaded = store.load();
    ASSERT_FALSE(loaded.ok());
    EXPECT_EQ(store.length(), 0u);

    fs::path aside;
    // The name ends in the time of the rename, so the file is found by its prefix.
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().rfind("drovix.json.damaged-", 0) == 0) aside = entry.path();
    ASSERT_FALSE(aside.empty());
    EXPECT_NE(loaded.error().find(aside.string()), std::string::npos) << loaded.error();
    EXPECT_EQ(readWholeFile(aside).value(), damaged);

    store.set("fresh", true);
    ASSERT_TRUE(store.saveNow().ok());
    EXPECT_EQ(onDisk()["fresh"], true);
    EXPECT_EQ(readWholeFile(aside).value(), damaged);
}

TEST_F(KeyValueStoreTest, WritesCompactlyAndKeepsAFileNestedTooDeepAside) {
    // Indentation costs a line per level, and its width grows with the
    // depth: a few kilobytes of nesting made gigabytes of spaces.
    KeyValueStore store(file, 200ms);
    ASSERT_TRUE(store.load().ok());
    nlohmann::json nested = 1;
    for (int level = 0; level < 100; ++level) nested = nlohmann::json::array({nested});
    store.set("drovix-state-v1", {{"version", 1}, {"x", nested}});
    ASSERT_TRUE(store.saveNow().ok());
    // dump() without arguments adds no indentation, so a single added space or line break would
    // fail this.
    EXPECT_EQ(readWholeFile(file).value(), store.entries().dump());

    // Nothing this store writes nests that deep; a file that does is read
    // without recursion, refused and kept.
    const std::string deep = R"({"drovix-state-v1":)" + std::string(100'000, '[') + std::string(100'000, ']') + "}";
    // The brackets balance, so the text is well-formed and is refused for its depth alone. `store`
    // has already saved and will not write over it.
    std::ofstream(file, std::ios::trunc) << deep;
    KeyValueStore reopened(file, 200ms);
    EXPECT_FALSE(reopened.load().ok());
    EXPECT_EQ(reopened.length(), 0u);
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(KeyValueStoreTest, NonObjectFileCountsAsDamaged) {
    // Valid JSON, but the store needs an object at the top to hold its keys.
    std::ofstream(file) << "[1,2,3]";
    KeyValueStore store(file, 200ms);
    EXPECT_FALSE(store.load().ok());
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(KeyValueStoreTest, UnwritableFolderReportsAndKeepsTheData) {
    // A plain file stands where the folder should be, so writes below it fail whatever the user's
    // permissions. load still succeeds, since the path counts as missing.
    std::ofstream(dir / "not-a-folder") << "x";
    KeyValueStore store(dir / "not-a-folder" / "drovix.json", 50ms);
    ASSERT_TRUE(store.load().ok());
    QSignalSpy failed(&store, &KeyValueStore::saveFailed);
    store.set("k", 1);
    EXPECT_TRUE(failed.wait(5000));
    // The failed save left the change pending, so this call tries the write again instead of
    // returning success early.
    const auto saved = store.saveNow();
    ASSERT_FALSE(saved.ok());
    EXPECT_FALSE(saved.error().empty());
    EXPECT_EQ(store.get("k"), nlohmann::json(1));
}

}  // namespace
}  // namespace drovix
