#include "tools/artgen/pet_catalogue.h"

#include <algorithm>
#include <string>

#include "state/pet_catalogue.h"

namespace artgen {

namespace {

const std::vector<CatalogueEntry>& entries() {
    static const std::vector<CatalogueEntry> all = [] {
        std::vector<CatalogueEntry> out;
        for (const auto& pet : drovix::core::builtInPets()) {
            const bool threeAction = pet.actions == drovix::core::threeActionSet();
            const bool framed = pet.id != drovix::core::kRobotId;
            out.push_back({pet.id, pet.name, pet.source, threeAction ? ActionSet::ThreeAction : ActionSet::Full, framed});
        }
        return out;
    }();
    return all;
}

// The frame counts the artwork is drawn with (the manifest's numbers).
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

std::span<const CatalogueEntry> catalogue() { return entries(); }

std::vector<CatalogueEntry> framedPets() {
    std::vector<CatalogueEntry> pets;
    std::copy_if(entries().begin(), entries().end(), std::back_inserter(pets),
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

std::string stillPath(const CatalogueEntry& pet, Action action) {
    std::string path = "stills/skin_";
    path.append(pet.id).append("_").append(actionName(action)).append(".png");
    return path;
}

}  // namespace artgen
