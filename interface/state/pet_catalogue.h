// The built-in pets, their actions and artwork addresses, and the layout of
// an imported pet's sprite sheet.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "state/app_state.h"
#include "host/local/imported_pets.h"

namespace drovix::core {

inline constexpr char kRobotId[] = "robot";
inline constexpr char kCaishenId[] = "caishen";

// The nine actions of most pets, in their listed order.
const std::vector<std::string>& fullActionSet();
// "idle", "happy", "sad": the robot and caishen.
const std::vector<std::string>& threeActionSet();
// All eleven action names.
const std::vector<std::string>& allActions();
bool isActionName(std::string_view action);

struct ActionConstants {
    int defaultFrames;   // when the manifest has no count
    int sheetRow;        // row of an imported sheet ("happy" spans rows 3 and 4)
    int importedFrames;  // frames of an imported pet
    double fps;
};
// Unknown actions read as "idle".
const ActionConstants& actionConstants(std::string_view action);

// The 45 built-in pets in picker order.
const std::vector<PetDefinition>& builtInPets();

// First match among the built-ins, then `imported`; else the robot.
const PetDefinition& findPet(std::string_view id, const std::vector<PetDefinition>& imported);
bool isKnownPet(std::string_view id, const std::vector<PetDefinition>& imported);

// Three-action profile for robot and caishen, the standard one for the rest.
PetSettings defaultProfile(std::string_view petId);

// Fills missing or unusable fields of a stored entry from the pet's default
// profile, then swaps actions the pet lacks for the first it has of each
// role's fallback list. `stored` may be null or any JSON.
PetSettings completePetSettings(const PetDefinition& pet, const Json& stored);

// "/open-pets/skin_capy_idle_0.png"; the robot's mood image whatever the
// frame; empty for an imported pet.
std::string framePath(const PetDefinition& pet, std::string_view action, int frame, bool robotNegative = false);
// Frame 0 of "idle" from the other built-in folder, shown when a frame image
// fails to load; empty for the robot and imported pets.
std::string fallbackFramePath(const PetDefinition& pet);

struct SheetCell {
    int row = 0;
    int column = 0;
    bool operator==(const SheetCell&) const = default;
};
inline constexpr int kSheetColumns = 8;
inline constexpr int kSheetRows = 9;
SheetCell sheetCell(std::string_view action, int frame);

// Catalogue entry for the host's imported-pet record {id, name, tagline}.
PetDefinition importedPetDefinition(const Json& record);
// The same of the host's record of an imported pet.
PetDefinition importedPetFromRecord(const local::ImportedPetRecord& record);

}  // namespace drovix::core
