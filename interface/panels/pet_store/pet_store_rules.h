// The rules of the pet picker, the catalogue and the per-pet settings that
// need no window: which pets are listed and in what order, which one is
// current, the category filter, action labels, scale presets, the roles an
// action can be given, and the texts an import leaves behind.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "state/app_state.h"

namespace drovix::panels {

inline constexpr char kImportFolderTitle[] = "选择包含 pet.json 和 spritesheet.webp 的宠物文件夹";
inline constexpr char kImportRunning[] = "正在校验并复制素材…";
inline constexpr char kImportFailedGeneric[] = "导入失败，请检查素材文件";
// Shown in the catalogue when a built-in thumbnail cannot be read.
inline constexpr char kThumbnailFallback[] = "/pets/pet_cat.png";

// The built-in catalogue in its order, then the imported pets in stored order.
std::vector<core::PetDefinition> petList(const core::AppState& state);
// The selected pet; the robot when the selection names no known pet.
const core::PetDefinition& currentPet(const core::AppState& state);
// Stored settings of the pet, else its default profile.
core::PetSettings settingsOf(const core::AppState& state, const std::string& petId);

struct PetCategory {
    std::string key;
    std::string label;
};
// "all" first, then the three built-in categories, in tab order.
const std::vector<PetCategory>& petCategories();
// "all": every pet; a category: the built-in pets of it only (imported pets
// are listed under "all" alone, whatever their stored category).
std::vector<core::PetDefinition> petsInCategory(const core::AppState& state, std::string_view category);

// "跳跃" for "jump"; an unknown name is shown as it is.
std::string actionLabel(std::string_view action);

inline constexpr double kScaleMin = 0.5;
inline constexpr double kScaleMax = 2;
inline constexpr double kScaleStep = 0.05;
const std::vector<double>& scalePresets();
// "×1.25": the multiplier with two decimals.
std::string multiplierText(double value, int decimals = 2);
// "×0.75", "×1", "×1.5": a preset's button, without trailing zeros.
std::string presetText(double value);

// The four roles an action can play, in grid order.
struct PetRole {
    std::string field;       // PetSettings member, as stored
    std::string gridLabel;   // "鼠标悬停"
    std::string assignLabel; // "悬停"
};
const std::vector<PetRole>& petRoles();
// The stored action of a role ("hoverAction" → settings.hoverAction).
std::string roleAction(const core::PetSettings& settings, std::string_view field);
// "把“跳跃”设置为"
std::string assignPrompt(std::string_view action);

// The preview survives a pet change only when the new pet has that action.
std::optional<std::string> previewForPet(const std::optional<std::string>& preview, const core::PetDefinition& pet);

// The built-in pet ids in catalogue order, as the host's import asks for them.
std::vector<std::string> builtinPetIds();

// How an import through the host ended.
struct PetImportOutcome {
    enum class Kind { Imported, CommandFailed, OtherFailure };
    Kind kind = Kind::OtherFailure;
    std::string text;  // the pet's name, the command's error, or a cause
};

std::string storeImportFeedback(const PetImportOutcome& outcome);
std::string catalogueImportFeedback(const PetImportOutcome& outcome);

}  // namespace drovix::panels
