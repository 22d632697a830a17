/*
 * Checks the pet table against a second, hand-written list, then the rules built on it: lookup
 * order, image addresses and sheet cells. The last test joins the catalogue to FrameManifest,
 * whose counts take precedence over the catalogue's defaults. A deliberate change to the table has
 * to be repeated in the expected rows here.
 */
#include "state/pet_catalogue.h"

#include <gtest/gtest.h>

#include <iterator>
#include <set>

#include "core/frame_manifest.h"

namespace drovix::core {
namespace {

TEST(Catalogue, FortyFiveUniquePetsInOrder) {
    const auto& pets = builtInPets();
    // Asserted, not just expected, because the fixed indexes below would read past the end of a
    // shorter list.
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
        // insert reports false for an id already seen. A duplicate matters because findPet stops
        // at the first match and the second pet could never be chosen.
        EXPECT_TRUE(ids.insert(pet.id).second) << pet.id;
        EXPECT_FALSE(pet.tagline.empty()) << pet.id;
        featured += pet.featured ? 1 : 0;
    }
    EXPECT_EQ(featured, 6);
    EXPECT_EQ(findPet("robot", {}).tagline, "红涨绿跌随行情变身，元气担当");
}

// The expected side of the comparison. Taglines are left out; the test above only requires them to
// be present and checks the robot's in full.
struct CatalogueRow {
    const char* id;
    const char* name;
    const char* category;
    bool featured;
    const char* folder;
    bool threeActions;
};

// Compares entry by entry in order, because the position in the list is the picker order.
TEST(Catalogue, EveryEntryAsListed) {
    const CatalogueRow expected[] = {
        {"mogul", "Mogul", "character", true, "open-pets", false},
        {"white_muse_realistic", "White Muse", "character", true, "open-pets", false},
        {"shuitunlulu", "水豚噜噜", "cute", true, "open-pets", false},
        {"fleetsnowfluff", "雪绒码农", "character", true, "open-pets", false},
        {"shinchan", "蜡笔小新", "anime", true, "open-pets", false},
        {"cubaibai", "剑网3·醋摆摆", "character", true, "open-pets", false},
        {"nai", "奶龙", "cute", false, "open-pets", false},
        {"robot", "行情机器人", "character", false, "pets", true},
        {"gptniang", "GPT娘", "character", false, "open-pets", false},
        {"chiikawa", "吉伊", "cute", false, "open-pets", false},
        {"usagi", "疯兔", "cute", false, "open-pets", false},
        {"hachiware", "小八", "cute", false, "open-pets", false},
        {"capy", "卡皮巴拉", "cute", false, "open-pets", false},
        {"deskotter", "上班水獭", "cute", false, "open-pets", false},
        {"gugugaga", "咕咕嘎嘎", "cute", false, "open-pets", false},
        {"crybaby", "哭包娃娃", "cute", false, "open-pets", false},
        {"beretbear", "贝雷咖啡熊", "cute", false, "open-pets", false},
        {"woolbell", "铃铛绵羊", "cute", false, "open-pets", false},
        {"bubu", "布布熊", "cute", false, "open-pets", false},
        {"jokebear", "搞笑白熊", "cute", false, "open-pets", false},
        {"obear", "围巾棕熊", "cute", false, "open-pets", false},
        {"caishen", "财神爷", "character", false, "open-pets", true},
        {"kunkunchick", "坤坤鸡", "cute", false, "open-pets", false},
        {"yuexinmiao", "月薪喵", "cute", false, "open-pets", false},
        {"pingo", "企鹅Pingo", "cute", false, "open-pets", false},
        {"guanmiao", "官喵", "cute", false, "open-pets", false},
        {"advzombie", "冒险僵尸", "character", false, "open-pets", false},
        {"pikachu", "Pikachu", "anime", false, "open-pets", false},
        {"gian", "哆啦A梦·胖虎", "anime", false, "open-pets", false},
        {"suneo", "哆啦A梦·小夫", "anime", false, "open-pets", false},
        {"shizuka", "哆啦A梦·静香", "anime", false, "open-pets", false},
        {"maruko", "樱桃小丸子", "anime", false, "open-pets", false},
        {"atom", "铁臂阿童木", "anime", false, "open-pets", false},
        {"sailormoon", "美少女战士", "anime", false, "open-pets", false},
        {"kagome", "犬夜叉·戈薇", "anime", false, "open-pets", false},
        {"kaitokid", "怪盗基德", "anime", false, "open-pets", false},
        {"heimerdinger", "LoL 黑默丁格", "character", false, "open-pets", false},
        {"yantianzong", "剑网3·衍天宗", "character", false, "open-pets", false},
        {"sakiko", "丰川祥子", "anime", false, "open-pets", false},
        {"nimbus", "筋斗云小孩", "anime", false, "open-pets", false},
        {"yamada", "山田", "anime", false, "open-pets", false},
        {"maidlet", "Maidlet", "character", false, "open-pets", false},
        {"mikan", "Mikan", "cute", false, "open-pets", false},
        {"ricklet", "Ricklet", "character", false, "open-pets", false},
        {"totoro", "Totoro", "anime", false, "open-pets", false},
    };
    const auto& pets = builtInPets();
    // Stops here on a different count, since the loop indexes both lists with the same i.
    ASSERT_EQ(pets.size(), std::size(expected));
    for (std::size_t i = 0; i < pets.size(); ++i) {
        const CatalogueRow& row = expected[i];
        const PetDefinition& pet = pets[i];
        EXPECT_EQ(pet.id, row.id) << i;
        EXPECT_EQ(pet.name, row.name) << row.id;
        EXPECT_EQ(pet.category, row.category) << row.id;
        EXPECT_EQ(pet.featured, row.featured) << row.id;
        EXPECT_EQ(pet.source, row.folder) << row.id;
        // Compares whole action lists, so order counts as well as content.
        EXPECT_EQ(pet.actions, row.threeActions ? threeActionSet() : fullActionSet()) << row.id;
    }
    // Spelled out as literal texts because stored settings and image file names use them; renaming
    // a constant's value would break both.
    EXPECT_EQ(fullActionSet(), (std::vector<std::string>{"idle", "runright", "runleft", "waving", "jump", "failed",
                                                         "waiting", "run", "review"}));
    EXPECT_EQ(threeActionSet(), (std::vector<std::string>{"idle", "happy", "sad"}));
}

TEST(Catalogue, LookupFallsBackToTheRobot) {
    EXPECT_EQ(findPet("no-such-pet", {}).id, "robot");
    // Made from JSON to cover the record reader along with the lookup.
    const PetDefinition cat = importedPetDefinition({{"id", "cat"}, {"name", "猫"}, {"tagline", "喵"}});
    EXPECT_EQ(findPet("cat", {cat}).name, "猫");
    EXPECT_EQ(findPet("cat", {cat}).source, "imported");
    EXPECT_TRUE(isKnownPet("cat", {cat}));
    // The same id is unknown without the imported list: isKnownPet has no robot fallback.
    EXPECT_FALSE(isKnownPet("cat", {}));
}

TEST(Catalogue, FramePaths) {
    EXPECT_EQ(framePath(findPet("capy", {}), "idle", 0), "/open-pets/skin_capy_idle_0.png");
    // capy lives in open-pets, so its fallback is the same file name under pets.
    EXPECT_EQ(fallbackFramePath(findPet("capy", {})), "/pets/skin_capy_idle_0.png");
    EXPECT_EQ(framePath(findPet("robot", {}), "idle", 3, true), "/generated/drovix_robot_negative.png");
    // The action "sad" does not select the negative image; only the flag does.
    EXPECT_EQ(framePath(findPet("robot", {}), "sad", 0, false), "/generated/drovix_robot_positive.png");
    // A record with just an id is enough for a definition, and an imported pet gives an empty
    // path.
    EXPECT_EQ(framePath(importedPetDefinition({{"id", "cat"}}), "idle", 0), "");
}

// Covers happy on both sides of its row change and at its wrap, then the plain wrap of other
// actions.
TEST(Catalogue, ImportedSheetCells) {
    EXPECT_EQ(sheetCell("happy", 5), (SheetCell{4, 1}));
    // The last of the four waving frames; frame 4 would be the first in row 4.
    EXPECT_EQ(sheetCell("happy", 3), (SheetCell{3, 3}));
    EXPECT_EQ(sheetCell("happy", 9), (SheetCell{3, 0}));
    // sad has 8 frames, so 9 wraps to column 1 of row 5.
    EXPECT_EQ(sheetCell("sad", 9), (SheetCell{5, 1}));
    EXPECT_EQ(sheetCell("waving", 5), (SheetCell{3, 1}));
    EXPECT_EQ(sheetCell("idle", 0), (SheetCell{0, 0}));
}

TEST(FrameManifestCounts, ManifestThenDefaults) {
    // One usable count, one of the wrong type, and an entry for a pet that is not in the
    // catalogue.
    const FrameManifest manifest(Json{{"capy", {{"idle", 7}, {"jump", "five"}}}, {"stranger", {{"idle", 3}}}});
    const PetDefinition& capy = findPet("capy", {});
    EXPECT_EQ(frameCount(capy, "idle", manifest), 7);
    // The 8 is jump's default for built-in pets; an imported pet would get 5.
    EXPECT_EQ(frameCount(capy, "jump", manifest), 8);  // unusable count: default
    EXPECT_EQ(frameCount(findPet("nai", {}), "idle", manifest), 6);
    // An imported pet takes the sheet's count, 4 for waving, where a built-in one would default to
    // 8.
    EXPECT_EQ(frameCount(importedPetDefinition({{"id", "cat"}}), "waving", manifest), 4);
    // JSON that is not an object and a file that cannot be read both give an empty manifest, so
    // the defaults apply.
    EXPECT_TRUE(FrameManifest(Json("not an object")).empty());
    EXPECT_TRUE(FrameManifest::fromFile("/nonexistent/pet-manifest.json").empty());
}

}  // namespace
}  // namespace drovix::core
