#include "host/local/backup_archive.h"

#include <gtest/gtest.h>

#include <fstream>

#include "host/commands/atomic_file.h"
#include "host/commands/bounded_json.h"
#include "host/local/base64.h"
#include "host/local/imported_pets.h"
#include "host/local/local_commands.h"
#include "host/local/local_test_support.h"

namespace drovix::local {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::webpOfSize;
using testing::folderSnapshot;
using testing::restoreMorning;
using testing::writeFile;


class BackupArchiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }

    // A data folder as the program leaves it: the store, the page-local
    // keys, the returns record and one pet imported the ordinary way.
    fs::path filledDataFolder(const std::string& name) {
        const auto data = root / name;
        writeFile(data / "drovix.json", json{{"drovix-state-v1", {{"version", 1},
                                                                  {"positions", json::array({{{"id", "a"}}, {{"id", "b"}}})},
                                                                  {"trades", json::array({{{"id", "t"}}})}}},
                                             {"drovix-state-v1.unread-20260101T000000Z", {{"old", true}}}}
                                            .dump());
        writeFile(data / "local-storage.json", json{{"drovix-main-compact-position-v1", {{"x", 10}, {"y", 20}}},
                                                    {"drovix.analytics.installationID.v1", "install-secretive-id"}}
                                                   .dump());
        writeFile(data / "returns-history.json",
                  json{{"version", 1}, {"days", {{"2026-03-09", {{"r", 1.5}}}, {"2026-03-10", {{"r", -0.5}}}}}}.dump());
        writeFile(root / "sources" / "Capy" / "pet.json", R"({"id":"capy","displayName":"水豚"})");
        writeFile(root / "sources" / "Capy" / "spritesheet.webp", webpOfSize(1536, 1872));
        EXPECT_TRUE(ImportedPets(data).importFolder((root / "sources" / "Capy").string(), {"robot"}).ok());
        return data;
    }

    std::string backupText(const fs::path& data) {
        auto contents = collectBackup(data, restoreMorning());
        EXPECT_TRUE(contents.ok()) << contents.error();
        auto text = encodeBackup(*contents);
        EXPECT_TRUE(text.ok()) << text.error();
        return *text;
    }

    const fs::path root = fs::temp_directory_path() / ("drovix-backup-" + std::to_string(::getpid()));
};

TEST_F(BackupArchiveTest, RestoresOnAFreshFolderToTheSameDataAndKeepsThisMachinesOwnKeys) {
    const auto source = filledDataFolder("source");
    const std::string text = backupText(source);
    EXPECT_EQ(text.find("install-secretive-id"), std::string::npos) << "the installation id stays on its machine";
    EXPECT_EQ(text.find("unread-"), std::string::npos) << "only the state record is carried";

    auto decoded = decodeBackup(text, {"robot"});
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    EXPECT_EQ(*decoded, *collectBackup(source, restoreMorning()));
    const auto summary = summarizeBackup(*decoded);
    EXPECT_EQ(backupSummaryJson(summary).dump(),
              R"({"holdings":2,"trades":1,"days":2,"pets":1,"createdAt":"2026-03-10T10:00:00Z"})");

    // A fresh machine: its own installation id and a pet of its own.
    const auto target = root / "target";
    writeFile(target / "local-storage.json", json{{"drovix.analytics.installationID.v1", "target-id"}}.dump());
    writeFile(target / "ImportedPets" / "mine" / "imported-pet.json", R"({"id":"mine","name":"我的","tagline":"t"})");
    auto restored = restoreBackup(target, *decoded, restoreMorning);
    ASSERT_TRUE(restored.ok()) << restored.error();

    EXPECT_EQ(json::parse(*readWholeFile(target / "drovix.json")),
              json({{"drovix-state-v1", json::parse(*readWholeFile(source / "drovix.json"))["drovix-state-v1"]}}));
    EXPECT_EQ(json::parse(*readWholeFile(target / "drovix.json")), restored->store);
    const auto local = json::parse(*readWholeFile(target / "local-storage.json"));
    EXPECT_EQ(local, restored->localStorage);
    EXPECT_EQ(local, json({{"drovix-main-compact-position-v1", {{"x", 10}, {"y", 20}}},
                           {"drovix.analytics.installationID.v1", "target-id"}}));
    EXPECT_EQ(*readWholeFile(target / "returns-history.json"), *readWholeFile(source / "returns-history.json"));
    EXPECT_EQ(*ImportedPets(target).list(), *ImportedPets(source).list());
    EXPECT_EQ(*ImportedPets(target).sheetDataUrl("capy"), *ImportedPets(source).sheetDataUrl("capy"));

    // The previous data lies in the dated folder, and nothing else is left behind.
    const fs::path aside(restored->asideFolder);
    EXPECT_EQ(aside.parent_path(), target);
    EXPECT_TRUE(aside.filename().string().starts_with("恢复前-202603")) << aside;
    EXPECT_TRUE(fs::exists(aside / "ImportedPets" / "mine" / "imported-pet.json"));
    EXPECT_EQ(json::parse(*readWholeFile(aside / "local-storage.json"))["drovix.analytics.installationID.v1"], "target-id");
    EXPECT_FALSE(fs::exists(target / ".restore-staging"));

    // Restored again at the same second: a folder of its own, never the first one.
    auto again = restoreBackup(target, *decoded, restoreMorning);
    ASSERT_TRUE(again.ok()) << again.error();
    EXPECT_NE(again->asideFolder, restored->asideFolder);
}

TEST_F(BackupArchiveTest, RefusesDamagedForeignNewerAndUnsafeBackupsWithTheirReason) {
    const std::string good = backupText(filledDataFolder("source"));
    const json document = json::parse(good);
    const auto with = [&](const std::function<void(json&)>& change) {
        json changed = document;
        change(changed);
        return changed.dump();
    };
    const auto pet = [](json& d) -> json& { return d["pets"][0]; };
    const std::string badSheet = base64Encode(webpOfSize(64, 64));
    struct Case {
        const char* name;
        std::string text;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"truncated", good.substr(0, good.size() / 2), kBackupDamagedText},
        {"not JSON at all", testing::pngHeaderOnly(1, 1), kBackupDamagedText},
        {"a member twice", R"({"format":"drovix-backup","version":1,"version":1})", kBackupDamagedText},
        {"foreign JSON", R"({"positions":[]})", kBackupForeignText},
        {"foreign array", "[1,2]", kBackupForeignText},
        {"newer version", with([](json& d) { d["version"] = 2; }), kBackupNewerText},
        {"version as text", with([](json& d) { d["version"] = "1"; }), kBackupDamagedText},
        {"state not an object", with([](json& d) { d["state"] = 7; }), kBackupDamagedText},
        {"newer returns record", with([](json& d) { d["returnsHistory"]["version"] = 2; }), kBackupDamagedText},
        {"sheet of another size", with([&](json& d) { pet(d)["files"]["spritesheet.webp"] = badSheet; }),
         "备份中的自定义宠物“capy”无法恢复：动作图集尺寸应为 1536×1872，当前为 64×64"},
        {"built-in pet id", with([](json& d) { d["pets"][0]["files"]["pet.json"] = base64Encode(R"({"id":"Robot"})"); }),
         "备份中的自定义宠物“capy”无法恢复：“robot”与内置宠物 ID 重复"},
        {"id of another folder", with([](json& d) { d["pets"][0]["id"] = "other"; }),
         "备份中的自定义宠物“other”无法恢复：宠物 ID 与文件夹不符"},
        {"Base64 broken", with([](json& d) { d["pets"][0]["files"]["pet.json"] = "e30"; }), kBackupDamagedText},
        {"a file missing", with([](json& d) { d["pets"][0]["files"].erase("imported-pet.json"); }), kBackupDamagedText},
        {"pet twice", with([](json& d) { d["pets"].push_back(d["pets"][0]); }), kBackupDamagedText},
        {"pet folder climbs out", with([](json& d) { d["pets"][0]["id"] = ".."; }),
         "备份中的名称“..”会指向所在文件夹之外，已拒绝恢复"},
        {"pet folder is a path", with([](json& d) { d["pets"][0]["id"] = "../../.config"; }),
         "备份中的名称“../../.config”会指向所在文件夹之外，已拒绝恢复"},
        {"file name climbs out", with([](json& d) { d["pets"][0]["files"]["../../drovix.json"] = "e30="; }),
         "备份中的名称“../../drovix.json”会指向所在文件夹之外，已拒绝恢复"},
        {"absolute file name", with([](json& d) { d["pets"][0]["files"]["/etc/profile"] = "e30="; }),
         "备份中的名称“/etc/profile”会指向所在文件夹之外，已拒绝恢复"},
        {"unknown file name", with([](json& d) { d["pets"][0]["files"]["notes.txt"] = "e30="; }), kBackupDamagedText},
    };
    for (const auto& c : cases) {
        auto decoded = decodeBackup(c.text, {"robot"});
        EXPECT_FALSE(decoded.ok()) << c.name;
        if (!decoded.ok()) EXPECT_EQ(decoded.error(), c.error) << c.name;
    }
    // Keys a backup does not carry are dropped, whatever the file says.
    auto extra = decodeBackup(with([](json& d) { d["localStorage"]["drovix.analytics.installationID.v1"] = "x"; }), {});
    ASSERT_TRUE(extra.ok()) << extra.error();
    EXPECT_FALSE(extra->localStorage.contains("drovix.analytics.installationID.v1"));
}

TEST_F(BackupArchiveTest, LimitsHoldOnBothSides) {
    BackupContents many;
    many.pets.resize(kMaxBackupPets + 1);
    EXPECT_EQ(encodeBackup(many).error(), "自定义宠物超过 64 个，无法备份");
    json document = json::parse(backupText(filledDataFolder("source")));
    document["pets"] = json::array();
    for (std::size_t i = 0; i <= kMaxBackupPets; ++i) document["pets"].push_back(1);
    EXPECT_EQ(decodeBackup(document.dump(), {}).error(), "备份中的自定义宠物超过 64 个，无法恢复");

    // Refused by its size before a byte of it is read (a sparse file).
    const auto huge = root / "huge.json";
    writeFile(huge, "{");
    fs::resize_file(huge, kMaxBackupBytes + 1);
    EXPECT_EQ(readBackupFile(huge, {}).error(), "备份文件超过 256 MB，无法恢复");
    EXPECT_EQ(readBackupFile(root, {}).error(), "请选择一个备份文件");
}

// A backup of `depth` nested arrays as its state record, as a hostile file
// would carry it: a few bytes per level.
std::string backupNestingState(std::size_t depth) {
    return R"({"format":"drovix-backup","version":1,"createdAt":"2026-03-10T10:00:00Z","state":{"version":1,"x":)" +
           std::string(depth, '[') + std::string(depth, ']') + R"(},"localStorage":{},"returnsHistory":null,"pets":[]})";
}

TEST_F(BackupArchiveTest, DeepNestingIsRefusedAndWhatIsRestoredIsWrittenCompactly) {
    // 100,000 levels overflowed the stack of whoever copied the state; 40,000
    // were restored and pretty-printed into gigabytes.
    for (const std::size_t depth : {100'000u, 40'000u, 200u}) {
        auto decoded = decodeBackup(backupNestingState(depth), {});
        EXPECT_FALSE(decoded.ok()) << depth;
        if (!decoded.ok()) EXPECT_EQ(decoded.error(), kBackupDamagedText) << depth;
    }

    // The deepest state a backup may hold restores, and every file written
    // stays in proportion to the backup.
    const std::size_t deepest = kMaxJsonDepth - 2;  // the document, the state, then the arrays
    const std::string text = backupNestingState(deepest);
    writeFile(root / "deepest.json", text);
    const auto target = root / "target";
    CommandRegistry registry;
    registerLocalCommands(registry, {target, root / "downloads"});
    const auto restored = registry.invoke("restore_backup", {{"path", (root / "deepest.json").string()}, {"builtinIds", json::array()}});
    ASSERT_TRUE(restored.ok()) << restored.error();
    const std::string store = *readWholeFile(target / "drovix.json");
    EXPECT_LT(store.size(), text.size());
    EXPECT_EQ(store.find('\n'), std::string::npos) << "written compactly";
    // The store reads back, and so does the answer the windows adopt it from.
    const json stored = parseBoundedJsonOrDiscarded(store);
    ASSERT_TRUE(stored.is_object());
    const json answer = parseBoundedJsonOrDiscarded(*restored);
    ASSERT_TRUE(answer.is_object());
    EXPECT_EQ(answer["state"], stored["drovix-state-v1"]);

    // Deeper by one level is refused.
    EXPECT_FALSE(decodeBackup(backupNestingState(deepest + 1), {}).ok());
}

TEST_F(BackupArchiveTest, AStateRecordTheProgramCannotUseIsRefused) {
    const json document = json::parse(backupText(filledDataFolder("source")));
    for (const json& state : {json{{"version", 2}, {"positions", json::array()}}, json{{"positions", json::array()}},
                              json{{"version", "1"}}}) {
        json changed = document;
        changed["state"] = state;
        auto decoded = decodeBackup(changed.dump(), {"robot"});
        EXPECT_FALSE(decoded.ok()) << state;
        if (!decoded.ok()) EXPECT_EQ(decoded.error(), kBackupDamagedText) << state;
    }
}

TEST_F(BackupArchiveTest, AFailedStepPutsThePreviousDataBack) {
    const auto decoded = decodeBackup(backupText(filledDataFolder("source")), {});
    ASSERT_TRUE(decoded.ok());
    const auto target = root / "target";
    writeFile(target / "drovix.json", R"({"drovix-state-v1":{"positions":[]}})");
    writeFile(target / "returns-history.json", R"({"version":1,"days":{}})");
    writeFile(target / "ImportedPets" / "mine" / "imported-pet.json", R"({"id":"mine","name":"我的","tagline":"t"})");
    const auto before = folderSnapshot(target);
    // Fails the moves out, then each move in, in turn.
    for (int failing = 1; failing <= 7; ++failing) {
        int calls = 0;
        auto restored = restoreBackup(target, *decoded, restoreMorning, [&](const fs::path& from, const fs::path& to) {
            if (++calls == failing) return std::make_error_code(std::errc::io_error);
            std::error_code ec;
            fs::rename(from, to, ec);
            return ec;
        });
        EXPECT_FALSE(restored.ok()) << failing;
        if (!restored.ok()) EXPECT_TRUE(restored.error().starts_with("恢复失败，本机数据保持原样：")) << restored.error();
        EXPECT_EQ(folderSnapshot(target), before) << "failing rename " << failing;
    }
}

TEST_F(BackupArchiveTest, CommandsSaveInspectAndRefuseWithoutTouchingTheData) {
    const auto data = filledDataFolder("data");
    CommandRegistry registry;
    registerLocalCommands(registry, {data, root / "downloads"});
    const auto saved = registry.invoke("create_backup", json::object());
    ASSERT_TRUE(saved.ok()) << saved.error();
    const auto path = json::parse(*saved).get<std::string>();
    EXPECT_TRUE(path.starts_with((root / "downloads" / "啵啵鲸-备份-").string())) << path;

    const json args{{"path", path}, {"builtinIds", {"robot"}}};
    const auto inspected = registry.invoke("inspect_backup", args);
    ASSERT_TRUE(inspected.ok()) << inspected.error();
    EXPECT_EQ(json::parse(*inspected)["pets"], 1);

    // A refused restore leaves every file as it was.
    const auto before = folderSnapshot(data);
    const auto truncated = root / "truncated.json";
    const std::string whole = *readWholeFile(path);
    writeFile(truncated, whole.substr(0, whole.size() - 10));
    const auto refusal = [&](const fs::path& file, const char* builtin) {
        auto answer = registry.invoke("restore_backup", {{"path", file.string()}, {"builtinIds", {builtin}}});
        return answer.ok() ? "restored" : answer.error();
    };
    EXPECT_EQ(refusal(truncated, "robot"), kBackupDamagedText);
    EXPECT_EQ(refusal(path, "capy"), "备份中的自定义宠物“capy”无法恢复：“capy”与内置宠物 ID 重复");
    EXPECT_EQ(folderSnapshot(data), before);

    const auto restored = registry.invoke("restore_backup", args);
    ASSERT_TRUE(restored.ok()) << restored.error();
    const json answer = json::parse(*restored);
    EXPECT_EQ(answer["summary"]["holdings"], 2);
    EXPECT_EQ(answer["returnsHistory"]["days"].size(), 2u);
    EXPECT_EQ(answer["state"]["trades"].size(), 1u);
    EXPECT_TRUE(fs::is_directory(answer["asideFolder"].get<std::string>()));
}

}  // namespace
}  // namespace drovix::local
