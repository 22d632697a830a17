#include "pet_catalogue.h"

#include <algorithm>
#include <string>

namespace artgen {

namespace {

constexpr std::string_view kOpen = "open-pets";

constexpr std::array<CatalogueEntry, 45> kCatalogue{{
    {"mogul", "Mogul", kOpen, ActionSet::Full, true},
    {"white_muse_realistic", "White Muse", kOpen, ActionSet::Full, true},
    {"shuitunlulu", "水豚噜噜", kOpen, ActionSet::Full, true},
    {"fleetsnowfluff", "雪绒码农", kOpen, ActionSet::Full, true},
    {"shinchan", "蜡笔小新", kOpen, ActionSet::Full, true},
    {"cubaibai", "剑网3·醋摆摆", kOpen, ActionSet::Full, true},
    {"nai", "奶龙", kOpen, ActionSet::Full, true},
    {"robot", "行情机器人", "pets", ActionSet::ThreeAction, false},
    {"gptniang", "GPT娘", kOpen, ActionSet::Full, true},
    {"chiikawa", "吉伊", kOpen, ActionSet::Full, true},
    {"usagi", "疯兔", kOpen, ActionSet::Full, true},
    {"hachiware", "小八", kOpen, ActionSet::Full, true},
    {"capy", "卡皮巴拉", kOpen, ActionSet::Full, true},
    {"deskotter", "上班水獭", kOpen, ActionSet::Full, true},
    {"gugugaga", "咕咕嘎嘎", kOpen, ActionSet::Full, true},
    {"crybaby", "哭包娃娃", kOpen, ActionSet::Full, true},
    {"beretbear", "贝雷咖啡熊", kOpen, ActionSet::Full, true},
    {"woolbell", "铃铛绵羊", kOpen, ActionSet::Full, true},
    {"bubu", "布布熊", kOpen, ActionSet::Full, true},
    {"jokebear", "搞笑白熊", kOpen, ActionSet::Full, true},
    {"obear", "围巾棕熊", kOpen, ActionSet::Full, true},
    {"caishen", "财神爷", kOpen, ActionSet::ThreeAction, true},
    {"kunkunchick", "坤坤鸡", kOpen, ActionSet::Full, true},
    {"yuexinmiao", "月薪喵", kOpen, ActionSet::Full, true},
    {"pingo", "企鹅Pingo", kOpen, ActionSet::Full, true},
    {"guanmiao", "官喵", kOpen, ActionSet::Full, true},
    {"advzombie", "冒险僵尸", kOpen, ActionSet::Full, true},
    {"pikachu", "Pikachu", kOpen, ActionSet::Full, true},
    {"gian", "哆啦A梦·胖虎", kOpen, ActionSet::Full, true},
    {"suneo", "哆啦A梦·小夫", kOpen, ActionSet::Full, true},
    {"shizuka", "哆啦A梦·静香", kOpen, ActionSet::Full, true},
    {"maruko", "樱桃小丸子", kOpen, ActionSet::Full, true},
    {"atom", "铁臂阿童木", kOpen, ActionSet::Full, true},
    {"sailormoon", "美少女战士", kOpen, ActionSet::Full, true},
    {"kagome", "犬夜叉·戈薇", kOpen, ActionSet::Full, true},
    {"kaitokid", "怪盗基德", kOpen, ActionSet::Full, true},
    {"heimerdinger", "LoL 黑默丁格", kOpen, ActionSet::Full, true},
    {"yantianzong", "剑网3·衍天宗", kOpen, ActionSet::Full, true},
    {"sakiko", "丰川祥子", kOpen, ActionSet::Full, true},
    {"nimbus", "筋斗云小孩", kOpen, ActionSet::Full, true},
    {"yamada", "山田", kOpen, ActionSet::Full, true},
    {"maidlet", "Maidlet", kOpen, ActionSet::Full, true},
    {"mikan", "Mikan", kOpen, ActionSet::Full, true},
    {"ricklet", "Ricklet", kOpen, ActionSet::Full, true},
    {"totoro", "Totoro", kOpen, ActionSet::Full, true},
}};

int usualFrameCount(Action action) {
    switch (action) {
    case Action::Idle: return 6;
    case Action::Happy: return 9;
    case Action::Sad: return 8;
    case Action::RunRight: return 8;
    case Action::RunLeft: return 8;
    case Action::Waving: return 4;
    case Action::Jump: return 5;
    case Action::Failed: return 8;
    case Action::Waiting: return 6;
    case Action::Run: return 6;
    case Action::Review: return 6;
    }
    return 6;
}

bool isOneOf(std::string_view id, std::initializer_list<std::string_view> ids) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

std::string_view actionName(Action action) {
    switch (action) {
    case Action::Idle: return "idle";
    case Action::Happy: return "happy";
    case Action::Sad: return "sad";
    case Action::RunRight: return "runright";
    case Action::RunLeft: return "runleft";
    case Action::Waving: return "waving";
    case Action::Jump: return "jump";
    case Action::Failed: return "failed";
    case Action::Waiting: return "waiting";
    case Action::Run: return "run";
    case Action::Review: return "review";
    }
    return "idle";
}

std::span<const CatalogueEntry> catalogue() { return kCatalogue; }

std::vector<CatalogueEntry> framedPets() {
    std::vector<CatalogueEntry> pets;
    std::copy_if(kCatalogue.begin(), kCatalogue.end(), std::back_inserter(pets),
                 [](const CatalogueEntry& e) { return e.framed; });
    return pets;
}

std::vector<Action> drawnActions(const CatalogueEntry& pet) {
    if (pet.actionSet == ActionSet::ThreeAction) return {Action::Idle, Action::Happy, Action::Sad};
    return {kAllActions.begin(), kAllActions.end()};
}

int frameCount(std::string_view petId, Action action) {
    // A few pets have shorter mood loops; the zombie shambles, so its movement
    // loops are longer and its mood loops shorter.
    const bool moodAction = action == Action::Happy || action == Action::Sad;
    if (moodAction && isOneOf(petId, {"fleetsnowfluff", "kunkunchick", "yuexinmiao", "pingo", "guanmiao", "caishen"}))
        return 6;
    if (petId == "advzombie") {
        if (moodAction) return 6;
        if (isOneOf(actionName(action), {"jump", "run", "waiting", "waving", "review"})) return 8;
    }
    return usualFrameCount(action);
}

std::string framePath(const CatalogueEntry& pet, Action action, int frame) {
    std::string path;
    path.append(pet.folder).append("/skin_").append(pet.id).append("_");
    path.append(actionName(action)).append("_").append(std::to_string(frame)).append(".png");
    return path;
}

}  // namespace artgen
