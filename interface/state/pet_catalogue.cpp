/*
 * Holds the built-in pets and the per-action numbers as constant tables, and answers questions
 * about pets from them. Table rows become PetDefinitions once, on first use, and lookups search
 * those before the caller's imported pets. Stored settings are completed against the actions a pet
 * really has, so a role does not name a row its artwork lacks. Built-in artwork is addressed by a
 * path per frame, while imported pets use cells of one sprite sheet.
 */
#include "state/pet_catalogue.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

#include "state/app_state_codec.h"
#include "state/pet_actions.h"

namespace drovix::core {
namespace {

// One line of the table below, filled by position, so the field order matters. The array size
// there must match the number of rows: a missing row would leave a null id, from which
// definitionOf cannot build a string.
struct CatalogueRow {
    const char* id;
    const char* name;
    const char* category;
    bool featured;
    const char* tagline;
    // The last two fields default to the common case, so most rows stop at the tagline. A row that
    // needs threeActions must spell out its folder as well, as caishen does.
    const char* folder = "open-pets";
    bool threeActions = false;
};

// Picker order. Taglines are the pet store's one-liners.
constexpr std::array<CatalogueRow, 45> kCatalogue = {{
    {"mogul", "Mogul", "character", true, "西装革履的操盘大亨，开盘前先喝杯咖啡"},
    {"white_muse_realistic", "White Muse", "character", true, "白衣缪斯，静静陪你看完每一根K线"},
    {"shuitunlulu", "水豚噜噜", "cute", true, "橘帽水豚，慢悠悠陪你等反弹"},
    {"fleetsnowfluff", "雪绒码农", "character", true, "一边敲代码一边盯盘，bug 和回撤都不怕"},
    {"shinchan", "蜡笔小新", "anime", true, "动感光波！把绿柱统统赶跑"},
    {"cubaibai", "剑网3·醋摆摆", "character", true, "江湖醋意满满，只为你的持仓摆一摆"},
    {"nai", "奶龙", "cute", false, "圆滚滚的奶龙，涨跌都能笑出声"},
    {"robot", "行情机器人", "character", false, "红涨绿跌随行情变身，元气担当", "pets", true},
    {"gptniang", "GPT娘", "character", false, "有问必答的行情小助手，今天也在认真复盘"},
    {"chiikawa", "吉伊", "cute", false, "小小一只，替你扛住大盘"},
    {"usagi", "疯兔", "cute", false, "呀哈！大涨大跌都要蹦一蹦"},
    {"hachiware", "小八", "cute", false, "乐观的小八，相信明天会更好"},
    {"capy", "卡皮巴拉", "cute", false, "情绪稳定第一名，跌了也面不改色"},
    {"deskotter", "上班水獭", "cute", false, "工位摸鱼专家，顺手帮你看一眼行情"},
    {"gugugaga", "咕咕嘎嘎", "cute", false, "咕咕嘎嘎，开盘就要嘎嘎涨"},
    {"crybaby", "哭包娃娃", "cute", false, "跌了先哭一会儿，哭完接着拿住"},
    {"beretbear", "贝雷咖啡熊", "cute", false, "戴贝雷帽的咖啡熊，陪你慢慢熬到收盘"},
    {"woolbell", "铃铛绵羊", "cute", false, "叮当一响，提醒你别追高"},
    {"bubu", "布布熊", "cute", false, "软乎乎的布布，持仓再难也给你抱抱"},
    {"jokebear", "搞笑白熊", "cute", false, "冷笑话一箩筐，专治盘中焦虑"},
    {"obear", "围巾棕熊", "cute", false, "围好围巾过冬，熊市也不怕冷"},
    {"caishen", "财神爷", "character", false, "财神爷坐镇，涨了给你发红包，跌了替你镇宅", "open-pets", true},
    {"kunkunchick", "坤坤鸡", "cute", false, "练习时长两年半，专业陪你看盘"},
    {"yuexinmiao", "月薪喵", "cute", false, "月薪喵在线打工，工资都拿去定投"},
    {"pingo", "企鹅Pingo", "cute", false, "摇摇摆摆的小企鹅，稳稳走好每一步"},
    {"guanmiao", "官喵", "cute", false, "正襟危坐的官喵，替你把好风控关"},
    {"advzombie", "冒险僵尸", "character", false, "被套也不慌，慢慢走出深坑"},
    {"pikachu", "Pikachu", "anime", false, "十万伏特，给行情充满电"},
    {"gian", "哆啦A梦·胖虎", "anime", false, "胖虎发话：你的股票就是我的股票"},
    {"suneo", "哆啦A梦·小夫", "anime", false, "小夫又来炫耀今天的收益了"},
    {"shizuka", "哆啦A梦·静香", "anime", false, "温柔的静香，提醒你理性投资"},
    {"maruko", "樱桃小丸子", "anime", false, "小丸子的零花钱也要好好打理"},
    {"atom", "铁臂阿童木", "anime", false, "十万马力，冲破阻力位"},
    {"sailormoon", "美少女战士", "anime", false, "代表月亮消灭回撤"},
    {"kagome", "犬夜叉·戈薇", "anime", false, "穿越时空也要守护你的仓位"},
    {"kaitokid", "怪盗基德", "anime", false, "月夜现身，悄悄偷走你的焦虑"},
    {"heimerdinger", "LoL 黑默丁格", "character", false, "大发明家的炮台，专门架在支撑位"},
    {"yantianzong", "剑网3·衍天宗", "character", false, "夜观星象，推演明日行情"},
    {"sakiko", "丰川祥子", "anime", false, "优雅从容，涨跌都保持体面"},
    {"nimbus", "筋斗云小孩", "anime", false, "驾着筋斗云，一个跟头翻过新高"},
    {"yamada", "山田", "anime", false, "贝斯一响，行情跟着节奏走"},
    {"maidlet", "Maidlet", "character", false, "贴心小女仆，为你奉上今日行情"},
    {"mikan", "Mikan", "cute", false, "Fresh as a tangerine, sweet gains ahead"},
    {"ricklet", "Ricklet", "character", false, "Wubba lubba dub dub, buy the dip"},
    {"totoro", "Totoro", "anime", false, "龙猫撑伞，在雨天陪你等公交也等反弹"},
}};

// Pairs an action name with its numbers, given in the order default frames, sheet row, imported
// frames, frames per second.
struct NamedConstants {
    const char* action;
    ActionConstants constants;
};

// The idle entry must stay first, since actionConstants falls back to the front. importedFrames
// must not be zero because sheetCell divides by it, and except for happy it stays within the eight
// sheet columns. The order here is also the order of allActions.
constexpr std::array<NamedConstants, 11> kActionConstants = {{
    {pet_actions::kIdle, {6, 0, 6, 4}},
    {pet_actions::kHappy, {9, 3, 9, 4}},
    {pet_actions::kSad, {8, 5, 8, 4}},
    {pet_actions::kRunRight, {8, 1, 8, 6}},
    {pet_actions::kRunLeft, {8, 2, 8, 6}},
    {pet_actions::kWaving, {8, 3, 4, 4}},
    {pet_actions::kJump, {8, 4, 5, 5}},
    {pet_actions::kFailed, {8, 5, 8, 4}},
    {pet_actions::kWaiting, {8, 6, 6, 2.6}},
    {pet_actions::kRun, {8, 7, 6, 6}},
    {pet_actions::kReview, {8, 8, 6, 4}},
}};

PetDefinition definitionOf(const CatalogueRow& row) {
    PetDefinition pet;
    pet.id = row.id;
    pet.name = row.name;
    pet.category = row.category;
    pet.tagline = row.tagline;
    pet.featured = row.featured;
    pet.source = row.folder;
    pet.actions = row.threeActions ? threeActionSet() : fullActionSet();
    return pet;
}

// Keeps the wanted action if the pet has it, else takes the first fallback it has. Idle is the
// last resort and is returned even if the pet does not list it.
std::string firstActionOf(const PetDefinition& pet, const std::string& wanted,
                          std::initializer_list<const char*> fallbacks) {
    if (pet.hasAction(wanted)) return wanted;
    for (const char* candidate : fallbacks) {
        if (pet.hasAction(candidate)) return candidate;
    }
    return pet_actions::kIdle;
}

}  // namespace

// The order follows the rows of an imported sheet, from idle in row 0 to review in row 8.
const std::vector<std::string>& fullActionSet() {
    using namespace pet_actions;
    static const std::vector<std::string> actions = {kIdle,   kRunRight, kRunLeft, kWaving, kJump,
                                                     kFailed, kWaiting,  kRun,     kReview};
    return actions;
}

const std::vector<std::string>& threeActionSet() {
    static const std::vector<std::string> actions = {pet_actions::kIdle, pet_actions::kHappy, pet_actions::kSad};
    return actions;
}

const std::vector<std::string>& allActions() {
    // Built from the constants table, so a new entry there is listed here and accepted by
    // isActionName without further edits.
    static const std::vector<std::string> actions = [] {
        std::vector<std::string> out;
        for (const auto& entry : kActionConstants) out.emplace_back(entry.action);
        return out;
    }();
    return actions;
}

bool isActionName(std::string_view action) {
    return std::any_of(kActionConstants.begin(), kActionConstants.end(),
                       [&](const NamedConstants& entry) { return action == entry.action; });
}

const ActionConstants& actionConstants(std::string_view action) {
    for (const auto& entry : kActionConstants) {
        if (action == entry.action) return entry.constants;
    }
    return kActionConstants.front().constants;
}

const std::vector<PetDefinition>& builtInPets() {
    // Built once on first call and never changed, so references handed out by findPet to built-in
    // pets stay valid for the whole run.
    static const std::vector<PetDefinition> pets = [] {
        std::vector<PetDefinition> out;
        for (const auto& row : kCatalogue) out.push_back(definitionOf(row));
        return out;
    }();
    return pets;
}

// Never fails, so a caller that must tell an unknown id apart asks isKnownPet. The result may
// refer into `imported`: it is valid only while that vector lives and is not changed.
const PetDefinition& findPet(std::string_view id, const std::vector<PetDefinition>& imported) {
    // Built-ins are searched first, so an imported pet with the same id is never returned.
    for (const auto& pet : builtInPets()) {
        if (pet.id == id) return pet;
    }
    for (const auto& pet : imported) {
        if (pet.id == id) return pet;
    }
    for (const auto& pet : builtInPets()) {
        if (pet.id == kRobotId) return pet;
    }
    // Reached only if the robot's row were taken out of the table.
    return builtInPets().front();
}

bool isKnownPet(std::string_view id, const std::vector<PetDefinition>& imported) {
    auto matches = [&](const PetDefinition& pet) { return pet.id == id; };
    return std::any_of(builtInPets().begin(), builtInPets().end(), matches) ||
           std::any_of(imported.begin(), imported.end(), matches);
}

// Chosen by id, not by action set. Another three-action pet would get the standard names here,
// which completePetSettings then turns into happy and sad.
PetSettings defaultProfile(std::string_view petId) {
    using namespace pet_actions;
    if (petId == kRobotId || petId == kCaishenId) return PetSettings{1, kIdle, kHappy, kHappy, kSad};
    return PetSettings{1, kIdle, kWaving, kJump, kFailed};
}

PetSettings completePetSettings(const PetDefinition& pet, const Json& stored) {
    // Defaults are filled in before the action checks, so a default the pet lacks is replaced as
    // well.
    PetSettings settings = petSettingsFromJson(stored, defaultProfile(pet.id));
    using namespace pet_actions;
    settings.primaryAction = firstActionOf(pet, settings.primaryAction, {kIdle});
    settings.hoverAction = firstActionOf(pet, settings.hoverAction, {kWaving, kHappy, kIdle});
    // For a full-set pet a stored "happy" becomes "jump"; for caishen a stored "jump" becomes
    // "happy". Each list names the standard action first and its three-action counterpart next.
    settings.positiveAction = firstActionOf(pet, settings.positiveAction, {kJump, kHappy, kIdle});
    settings.negativeAction = firstActionOf(pet, settings.negativeAction, {kFailed, kSad, kIdle});
    return settings;
}

std::string framePath(const PetDefinition& pet, std::string_view action, int frame, bool robotNegative) {
    // An imported pet has no file per frame; its pictures are found through sheetCell.
    if (pet.source == "imported") return {};
    // The robot has one image per mood, so action and frame play no part, and robotNegative alone
    // decides.
    if (pet.id == kRobotId) {
        return robotNegative ? "/generated/drovix_robot_negative.png" : "/generated/drovix_robot_positive.png";
    }
    return "/" + pet.source + "/skin_" + pet.id + "_" + std::string(action) + "_" + std::to_string(frame) + ".png";
}

std::string fallbackFramePath(const PetDefinition& pet) {
    if (pet.source == "imported" || pet.id == kRobotId) return {};
    // A copy with the other folder lets framePath build the address, so the file name pattern is
    // kept in one place.
    PetDefinition other = pet;
    other.source = pet.source == "pets" ? "open-pets" : "pets";
    return framePath(other, pet_actions::kIdle, 0);
}

SheetCell sheetCell(std::string_view action, int frame) {
    // A negative frame counts as 0, as % would otherwise give a negative column.
    const int n = std::max(0, frame);
    if (action == pet_actions::kHappy) {
        // The sheet has no happy row: it borrows the waving frames, then the jump frames.
        const int k = n % 9;
        // The nine frames are four from row 3 and five from row 4: frame 5 lands at row 4, column
        // 1, and frame 9 starts over at row 3, column 0.
        return k < 4 ? SheetCell{3, k} : SheetCell{4, k - 4};
    }
    const ActionConstants& constants = actionConstants(action);
    // Frames wrap at the action's own count, not at the sheet's width: waving has 4, so frame 5
    // shows column 1.
    return SheetCell{constants.sheetRow, n % constants.importedFrames};
}

// Reads the JSON form leniently and hands over to importedPetFromRecord. A missing name falls back
// to the id, a missing id or tagline to empty text.
PetDefinition importedPetDefinition(const Json& record) {
    const std::string id = json_read::text(record, "id").value_or("");
    return importedPetFromRecord(local::ImportedPetRecord{id, json_read::text(record, "name").value_or(id),
                                                          json_read::text(record, "tagline").value_or("")});
}

PetDefinition importedPetFromRecord(const local::ImportedPetRecord& record) {
    PetDefinition pet;
    pet.id = record.id;
    pet.name = record.name;
    pet.tagline = record.tagline;
    pet.category = "character";
    // This source text is the mark by which framePath and fallbackFramePath recognise an imported
    // pet.
    pet.source = "imported";
    pet.featured = false;
    pet.actions = fullActionSet();
    return pet;
}

}  // namespace drovix::core
