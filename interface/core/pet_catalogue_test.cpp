#include "pet_catalogue.h"

#include <gtest/gtest.h>

#include <set>

#include "frame_manifest.h"

namespace drovix::core {
namespace {

TEST(Catalogue, FortyFiveUniquePetsInOrder) {
    const auto& pets = builtInPets();
    ASSERT_EQ(pets.size(), 45u);
    EXPECT_EQ(pets.front().id, "mogul");
    EXPECT_EQ(pets[7].id, "robot");
    EXPECT_EQ(pets[7].source, "pets");
    EXPECT_EQ(pets[21].id, "caishen");
    EXPECT_EQ(pets[21].actions, threeActionSet());
    EXPECT_EQ(pets.back().id, "totoro");
    std::set<std::string> ids;
    int featured = 0;
    for (const auto& pet : pets) {
        EXPECT_TRUE(ids.insert(pet.id).second) << pet.id;
        EXPECT_FALSE(pet.tagline.empty()) << pet.id;
        featured += pet.featured ? 1 : 0;
    }
    EXPECT_EQ(featured, 6);
    EXPECT_EQ(findPet("robot", {}).tagline, "红涨绿跌随行情变身，元气担当");
}

TEST(Catalogue, LookupFallsBackToTheRobot) {
    EXPECT_EQ(findPet("no-such-pet", {}).id, "robot");
    const PetDefinition cat = importedPetDefinition({{"id", "cat"}, {"name", "猫"}, {"tagline", "喵"}});
    EXPECT_EQ(findPet("cat", {cat}).name, "猫");
    EXPECT_EQ(findPet("cat", {cat}).source, "imported");
    EXPECT_TRUE(isKnownPet("cat", {cat}));
    EXPECT_FALSE(isKnownPet("cat", {}));
}

TEST(Catalogue, FramePaths) {
    EXPECT_EQ(framePath(findPet("capy", {}), "idle", 0), "/open-pets/skin_capy_idle_0.png");
    EXPECT_EQ(fallbackFramePath(findPet("capy", {})), "/pets/skin_capy_idle_0.png");
    EXPECT_EQ(framePath(findPet("robot", {}), "idle", 3, true), "/generated/drovix_robot_negative.png");
    EXPECT_EQ(framePath(findPet("robot", {}), "sad", 0, false), "/generated/drovix_robot_positive.png");
    EXPECT_EQ(framePath(importedPetDefinition({{"id", "cat"}}), "idle", 0), "");
}

TEST(Catalogue, ImportedSheetCells) {
    EXPECT_EQ(sheetCell("happy", 5), (SheetCell{4, 1}));
    EXPECT_EQ(sheetCell("happy", 3), (SheetCell{3, 3}));
    EXPECT_EQ(sheetCell("happy", 9), (SheetCell{3, 0}));
    EXPECT_EQ(sheetCell("sad", 9), (SheetCell{5, 1}));
    EXPECT_EQ(sheetCell("waving", 5), (SheetCell{3, 1}));
    EXPECT_EQ(sheetCell("idle", 0), (SheetCell{0, 0}));
}

TEST(FrameManifestCounts, ManifestThenDefaults) {
    const FrameManifest manifest(Json{{"capy", {{"idle", 7}, {"jump", "five"}}}, {"stranger", {{"idle", 3}}}});
    const PetDefinition& capy = findPet("capy", {});
    EXPECT_EQ(frameCount(capy, "idle", manifest), 7);
    EXPECT_EQ(frameCount(capy, "jump", manifest), 8);  // unusable count: default
    EXPECT_EQ(frameCount(findPet("nai", {}), "idle", manifest), 6);
    EXPECT_EQ(frameCount(importedPetDefinition({{"id", "cat"}}), "waving", manifest), 4);
    EXPECT_TRUE(FrameManifest(Json("not an object")).empty());
    EXPECT_TRUE(FrameManifest::fromFile("/nonexistent/pet-manifest.json").empty());
}

}  // namespace
}  // namespace drovix::core
