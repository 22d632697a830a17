#include "host/local/imported_pets.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "host/commands/atomic_file.h"
#include "host/local/base64.h"
#include "host/local/local_test_support.h"

namespace drovix::local {
namespace {

namespace fs = std::filesystem;

using testing::webpOfSize;
using testing::writeFile;


class ImportedPetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(root);
        fs::create_directories(root / "data");
    }
    void TearDown() override { fs::remove_all(root); }

    // A source folder with the given manifest and a correct sheet.
    fs::path sourceFolder(const std::string& folderName, const std::string& manifest,
                          const std::string& sheetName = "spritesheet.webp") {
        const auto folder = root / "sources" / folderName;
        writeFile(folder / "pet.json", manifest);
        if (!sheetName.empty()) writeFile(folder / sheetName, webpOfSize(1536, 1872));
        return folder;
    }

    std::string importError(const fs::path& folder, const std::vector<std::string>& builtins = {"robot"}) {
        auto imported = pets.importFolder(folder.string(), builtins);
        return imported ? "imported " + imported->id : imported.error();
    }

    fs::path petsRoot() const { return root / "data" / "ImportedPets"; }

    const fs::path root = fs::temp_directory_path() / ("drovix-pets-" + std::to_string(::getpid()) + "-" +
                                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    const ImportedPets pets{root / "data"};
};

TEST(PetIdFromText, SanitisingRule) {
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"My Cat!", "my_cat"},
        {"2024 Dragon", "pet_2024_dragon"},
        {"Cat-01", "cat_01"},
        {"__a  --  b__", "a_b"},
        {"老虎", std::nullopt},
        {"", std::nullopt},
        {"!!!", std::nullopt},
        {"ÜBER cat", "ber_cat"},          // lower-cased ü is not ASCII: a separator
        {"\xE2\x84\xAA" "elvin", "kelvin"},  // KELVIN SIGN lower-cases to ASCII k
        {"../../etc", "etc"},
    };
    for (const auto& [text, id] : cases) EXPECT_EQ(petIdFromText(text), id) << text;
}

TEST_F(ImportedPetsTest, ImportCopiesFolderListsServesAndRefusesASecondImport) {
    const std::string manifest = R"({"displayName": "Tiger", "description": "  趴在 K 线上  ", "extra": 5})";
    const auto folder = sourceFolder("Cat-01", manifest);

    auto record = pets.importFolder(folder.string(), {"robot"});
    ASSERT_TRUE(record.ok()) << record.error();
    EXPECT_EQ(*record, (ImportedPetRecord{"cat_01", "Tiger", "趴在 K 线上"}));

    const auto petFolder = petsRoot() / "cat_01";
    EXPECT_EQ(*readWholeFile(petFolder / "pet.json"), manifest);
    EXPECT_EQ(*readWholeFile(petFolder / "spritesheet.webp"), webpOfSize(1536, 1872));
    EXPECT_EQ(*readWholeFile(petFolder / "imported-pet.json"),
              "{\n  \"id\": \"cat_01\",\n  \"name\": \"Tiger\",\n  \"tagline\": \"趴在 K 线上\"\n}");
    EXPECT_EQ(std::distance(fs::directory_iterator(petFolder), fs::directory_iterator()), 3);

    auto listed = pets.list();
    ASSERT_TRUE(listed.ok());
    EXPECT_EQ(*listed, std::vector<ImportedPetRecord>{*record});
    EXPECT_EQ(*pets.sheetDataUrl("cat_01"), "data:image/webp;base64," + base64Encode(webpOfSize(1536, 1872)));

    EXPECT_EQ(importError(folder), "已经导入过 ID 为“cat_01”的宠物");
    EXPECT_EQ(*readWholeFile(petFolder / "pet.json"), manifest);
}

TEST_F(ImportedPetsTest, NameAndTaglineChoice) {
    struct Case {
        std::string folder, manifest, name, tagline;
    };
    const std::vector<Case> cases = {
        {"a1", R"({"chineseName": "", "displayName": "Tiger", "nameZh": "老虎"})", "老虎", "老虎陪你盯盘"},
        {"a2", R"({"displayName": " Tiger "})", "Tiger", "Tiger陪你盯盘"},
        {"tiger_pack", R"({"name": null, "description": "   "})", "tiger_pack", "tiger_pack陪你盯盘"},
        {"a3", R"({"name": "Cat", "displayName": "Kitty", "id": "x"})", "Kitty", "Kitty陪你盯盘"},
    };
    for (const auto& c : cases) {
        auto record = pets.importFolder(sourceFolder(c.folder, c.manifest).string(), {});
        ASSERT_TRUE(record.ok()) << c.manifest << ": " << record.error();
        EXPECT_EQ(record->name, c.name) << c.manifest;
        EXPECT_EQ(record->tagline, c.tagline) << c.manifest;
    }
}

TEST_F(ImportedPetsTest, IdComesFromManifestThenFolderName) {
    EXPECT_EQ(importError(sourceFolder("我的宠物", "{}")), kNoPetIdText);
    EXPECT_EQ(importError(sourceFolder("good_folder", R"({"id": ""})")), kNoPetIdText);
    EXPECT_EQ(importError(sourceFolder("null_id", R"({"id": null})")), "imported null_id");
    EXPECT_EQ(importError(sourceFolder("x", R"({"id": "2024 Dragon"})")), "imported pet_2024_dragon");
    EXPECT_EQ(importError(sourceFolder("y", R"({"id": "ROBOT"})")), "“robot”与内置宠物 ID 重复");
    EXPECT_EQ(importError(sourceFolder("z", R"({"id": "robot"})"), {"Robot"}), "“robot”与内置宠物 ID 重复");
    // A trailing separator still names the folder.
    EXPECT_EQ(importError(root / "sources" / "null_id2" / ""), "请选择有效的宠物素材文件夹");
    sourceFolder("Slash Pet", "{}");
    EXPECT_EQ(importError(root / "sources" / "Slash Pet" / ""), "imported slash_pet");
    EXPECT_FALSE(fs::exists(petsRoot() / "robot"));
}

TEST_F(ImportedPetsTest, SheetIsOnlyEverANameInsideTheChosenFolder) {
    // The sheet one folder up is never used, even though it is valid.
    writeFile(root / "sources" / "other" / "sheet.webp", webpOfSize(1536, 1872));
    const auto folder = sourceFolder("escape", R"({"spritesheetPath": "../other/sheet.webp"})", "");
    EXPECT_EQ(importError(folder), "所选文件夹中缺少 sheet.webp");

    writeFile(folder / "sheet.webp", webpOfSize(1536, 1872));
    EXPECT_EQ(importError(folder), "imported escape");
    EXPECT_EQ(*readWholeFile(petsRoot() / "escape" / "spritesheet.webp"), webpOfSize(1536, 1872));

    // Names that are no file name fall back to the default sheet.
    int n = 0;
    for (const char* odd : {R"("  ")", R"("sub/")", R"("..")", R"("a/..")"}) {
        const auto name = "odd" + std::to_string(++n);
        EXPECT_EQ(importError(sourceFolder(name, std::string(R"({"spritesheetPath": )") + odd + "}")),
                  "imported " + name)
            << odd;
    }
}

TEST_F(ImportedPetsTest, BadFoldersFailWithTheirTextsAndLeaveNothing) {
    const auto good = webpOfSize(1536, 1872);
    struct Case {
        std::string name, manifest, sheet, expected;
    };
    const std::vector<Case> cases = {
        {"dup", R"({"id": "a", "id": "b"})", good, "pet.json 无法读取：duplicate field `id`"},
        {"num", R"({"name": 5})", good, "pet.json 无法读取：invalid type: integer `5`, expected a string for `name`"},
        {"list", R"([1])", good, "pet.json 无法读取：invalid type: expected struct ImportedPetSourceManifest"},
        {"short", "{}", webpOfSize(1536, 1800), "动作图集尺寸应为 1536×1872，当前为 1536×1800"},
        {"png", "{}", testing::pngHeaderOnly(1536, 1872),
         "无法读取 spritesheet.webp：bitstream error (VP8_STATUS_BITSTREAM_ERROR)"},
        {"cut", "{}", good.substr(0, 20), "无法读取 spritesheet.webp：not enough data (VP8_STATUS_NOT_ENOUGH_DATA)"},
        {"empty", "{}", "", "无法读取 spritesheet.webp：not enough data (VP8_STATUS_NOT_ENOUGH_DATA)"},
    };
    for (const auto& c : cases) {
        const auto folder = sourceFolder(c.name, c.manifest, "");
        writeFile(folder / "spritesheet.webp", c.sheet);
        EXPECT_EQ(importError(folder), c.expected) << c.name;
    }
    EXPECT_TRUE(importError(sourceFolder("syntax", "{\"id\":")).starts_with("pet.json 无法读取：[json.exception"));

    EXPECT_EQ(importError(root / "nowhere"), "请选择有效的宠物素材文件夹");
    EXPECT_EQ(importError(""), "请选择有效的宠物素材文件夹");
    writeFile(root / "a-file", "x");
    EXPECT_EQ(importError(root / "a-file"), "请选择有效的宠物素材文件夹");
    fs::create_directories(root / "sources" / "bare");
    EXPECT_EQ(importError(root / "sources" / "bare"), "所选文件夹中缺少 pet.json");
    EXPECT_EQ(importError(sourceFolder("nosheet", "{}", "")), "所选文件夹中缺少 spritesheet.webp");

    EXPECT_FALSE(fs::exists(petsRoot()));
}

TEST_F(ImportedPetsTest, AFailedCopyRemovesThePetFolder) {
    int writes = 0;
    const ImportedPets failing(root / "data", [&](const fs::path& target, std::string_view bytes) -> Status {
        if (++writes == 3) return fail("无法写入文件 " + target.string() + "：No space left on device (os error 28)");
        return writeFileAtomically(target, bytes);
    });
    auto imported = failing.importFolder(sourceFolder("full_disk", "{}").string(), {});
    ASSERT_FALSE(imported.ok());
    EXPECT_TRUE(imported.error().ends_with("imported-pet.json：No space left on device (os error 28)"));
    EXPECT_FALSE(fs::exists(petsRoot() / "full_disk"));
    EXPECT_TRUE(fs::exists(petsRoot()));
    EXPECT_EQ(importError(sourceFolder("full_disk", "{}")), "imported full_disk");
}

TEST_F(ImportedPetsTest, ListSkipsDamagedFoldersAndSortsByNameBytes) {
    EXPECT_TRUE(pets.list()->empty());  // no ImportedPets folder yet

    auto record = [](const std::string& id, const std::string& name) {
        return importedPetJson({id, name, name + "陪你盯盘"}).dump(2);
    };
    writeFile(petsRoot() / "tiger" / "imported-pet.json", record("tiger", "老虎"));
    writeFile(petsRoot() / "lower" / "imported-pet.json", record("lower", "apple"));
    writeFile(petsRoot() / "upper" / "imported-pet.json", record("upper", "Zebra"));
    writeFile(petsRoot() / "no_record" / "pet.json", "{}");
    writeFile(petsRoot() / "broken" / "imported-pet.json", "{\"id\": \"broken\", ");
    writeFile(petsRoot() / "twice" / "imported-pet.json", R"({"id":"t","name":"a","name":"b","tagline":"c"})");
    writeFile(petsRoot() / "partial" / "imported-pet.json", R"({"id":"p","name":"P"})");
    writeFile(petsRoot() / "numbers" / "imported-pet.json", R"({"id":"n","name":1,"tagline":"c"})");
    writeFile(petsRoot() / "stray-file", record("stray", "Stray"));

    auto listed = pets.list();
    ASSERT_TRUE(listed.ok()) << listed.error();
    std::vector<std::string> names;
    for (const auto& pet : *listed) names.push_back(pet.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Zebra", "apple", "老虎"}));
}

TEST_F(ImportedPetsTest, SheetIsServedOnlyForIdsInTheirOwnForm) {
    writeFile(petsRoot() / "cat" / "spritesheet.webp", "RIFF-bytes");
    EXPECT_EQ(*pets.sheetDataUrl("cat"), "data:image/webp;base64," + base64Encode("RIFF-bytes"));
    for (const char* bad : {"Cat", "../cat", "cat/", " cat", "cat_", "1cat"})
        EXPECT_EQ(pets.sheetDataUrl(bad).error(), "宠物 ID 无效") << bad;
    EXPECT_EQ(pets.sheetDataUrl("老虎").error(), kNoPetIdText);
    EXPECT_EQ(pets.sheetDataUrl("").error(), kNoPetIdText);
    const auto missing = pets.sheetDataUrl("dog");
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("No such file or directory"), std::string::npos) << missing.error();
}

}  // namespace
}  // namespace drovix::local
