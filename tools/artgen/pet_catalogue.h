// The built-in pets as the artwork needs them: which folder their frames live
// in, which actions they have and how many frames each action gets. Ids,
// names, folders and action sets come from the program's own catalogue; the
// per-pet frame counts are artwork content and live here.
#pragma once

#include <array>
#include <string>
#include <span>
#include <string_view>
#include <vector>

namespace artgen {

enum class Action { Idle, Happy, Sad, RunRight, RunLeft, Waving, Jump, Failed, Waiting, Run, Review };

inline constexpr std::array kAllActions{Action::Idle,   Action::Happy,  Action::Sad,     Action::RunRight,
                                        Action::RunLeft, Action::Waving, Action::Jump,    Action::Failed,
                                        Action::Waiting, Action::Run,    Action::Review};

std::string_view actionName(Action action);

enum class ActionSet { Full, ThreeAction };

struct CatalogueEntry {
    std::string id;
    std::string name;
    std::string folder;  // "open-pets" or "pets"
    ActionSet actionSet;
    bool framed;  // false for the market robot, which is two still images
};

// The 45 built-in pets in picker order.
std::span<const CatalogueEntry> catalogue();

// The framed pets only (every entry but the robot), in picker order.
std::vector<CatalogueEntry> framedPets();

// Actions that get frames drawn and a manifest count. Full-set pets also get
// "happy" and "sad": the manifest lists them for every pet, and an imported
// profile may point a rise or fall at them.
std::vector<Action> drawnActions(const CatalogueEntry& pet);

int frameCount(std::string_view petId, Action action);

// "/open-pets/skin_capy_idle_0.png" without the leading slash, so it can be
// joined to an output folder.
std::string framePath(const CatalogueEntry& pet, Action action, int frame);

// The share card shows a pet twice as large as its frames; it reads the
// action's first frame drawn at that size from "stills/skin_capy_idle.png".
inline constexpr int kStillScale = 2;
std::string stillPath(const CatalogueEntry& pet, Action action);

}  // namespace artgen
