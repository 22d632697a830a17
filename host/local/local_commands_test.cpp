#include "host/local/local_commands.h"

#include <gtest/gtest.h>

#include <fstream>

namespace drovix::local {
namespace {

namespace fs = std::filesystem;

TEST(LocalCommands, AnswerTheirRecordsAsJson) {
    const auto root = fs::temp_directory_path() / ("drovix-local-commands-" + std::to_string(::getpid()));
    fs::remove_all(root);
    CommandRegistry registry;
    registerLocalCommands(registry, {root / "data", root / "downloads"});

    EXPECT_EQ(*registry.invoke("list_imported_pets", nlohmann::json::object()), "[]");
    fs::create_directories(root / "data" / "ImportedPets" / "cat");
    std::ofstream(root / "data" / "ImportedPets" / "cat" / "imported-pet.json")
        << R"({"tagline":"t","name":"猫","id":"cat"})";
    EXPECT_EQ(*registry.invoke("list_imported_pets", nlohmann::json::object()),
              R"([{"id":"cat","name":"猫","tagline":"t"}])");
    EXPECT_EQ(registry.invoke("load_imported_pet_sheet", {{"id", "Cat"}}).error(), "宠物 ID 无效");
    EXPECT_EQ(registry.invoke("import_pet_folder", {{"sourcePath", (root / "none").string()}}).error(),
              "invalid args `builtinIds` for command `import_pet_folder`: "
              "command import_pet_folder missing required key builtinIds");

    const auto saved = registry.invoke("save_data_export", {{"json", "[1]"}});
    ASSERT_TRUE(saved.ok()) << saved.error();
    const auto path = nlohmann::json::parse(*saved).get<std::string>();
    EXPECT_TRUE(path.starts_with((root / "downloads" / "啵啵鲸-本地数据-").string())) << path;
    EXPECT_EQ(registry.invoke("save_share_card", {{"dataUrl", "nothing"}}).error(), "分享图片数据无效");
    fs::remove_all(root);
}

}  // namespace
}  // namespace drovix::local
