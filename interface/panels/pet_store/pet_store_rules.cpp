#include "panels/pet_store/pet_store_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "state/pet_actions.h"
#include "state/pet_catalogue.h"

namespace drovix::panels {

std::vector<core::PetDefinition> petList(const core::AppState& state) {
    std::vector<core::PetDefinition> list = core::builtInPets();
    list.insert(list.end(), state.importedPets.begin(), state.importedPets.end());
    return list;
}

const core::PetDefinition& currentPet(const core::AppState& state) {
    return core::findPet(state.selectedPetID, state.importedPets);
}

core::PetSettings settingsOf(const core::AppState& state, const std::string& petId) {
    const auto it = state.petSettings.find(petId);
    return it != state.petSettings.end() ? it->second : core::defaultProfile(petId);
}

const std::vector<PetCategory>& petCategories() {
    static const std::vector<PetCategory> categories = {
        {"all", "全部"}, {"character", "角色"}, {"anime", "二次元"}, {"cute", "萌宠"}};
    return categories;
}

std::vector<core::PetDefinition> petsInCategory(const core::AppState& state, std::string_view category) {
    if (category == "all") return petList(state);
    std::vector<core::PetDefinition> shown;
    for (const auto& pet : core::builtInPets()) {
        if (pet.category == category) shown.push_back(pet);
    }
    return shown;
}

std::string actionLabel(std::string_view action) {
    using namespace core::pet_actions;
    static const std::pair<std::string_view, std::string_view> labels[] = {
        {kIdle, "待机"},      {kHappy, "开心"},  {kSad, "难过"},     {kRunRight, "向右跑"},
        {kRunLeft, "向左跑"}, {kWaving, "挥手"}, {kJump, "跳跃"},    {kFailed, "倒下"},
        {kWaiting, "等待"},   {kRun, "奔跑"},    {kReview, "复盘"},
    };
    for (const auto& [name, label] : labels) {
        if (name == action) return std::string(label);
    }
    return std::string(action);
}

const std::vector<double>& scalePresets() {
    static const std::vector<double> presets = {0.5, 0.75, 1, 1.25, 1.5, 2};
    return presets;
}

std::string multiplierText(double value, int decimals) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "×%.*f", decimals, value);
    return buffer;
}

std::string presetText(double value) {
    std::string text = multiplierText(value, 2);
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    return text;
}

const std::vector<PetRole>& petRoles() {
    static const std::vector<PetRole> roles = {
        {"primaryAction", "默认兜底", "默认兜底"},
        {"hoverAction", "鼠标悬停", "悬停"},
        {"positiveAction", "周期收益上升", "周期上升"},
        {"negativeAction", "周期收益下降", "周期下降"},
    };
    return roles;
}

std::string roleAction(const core::PetSettings& settings, std::string_view field) {
    if (field == "primaryAction") return settings.primaryAction;
    if (field == "hoverAction") return settings.hoverAction;
    if (field == "positiveAction") return settings.positiveAction;
    if (field == "negativeAction") return settings.negativeAction;
    return {};
}

std::string assignPrompt(std::string_view action) { return "把“" + actionLabel(action) + "”设置为"; }

std::optional<std::string> previewForPet(const std::optional<std::string>& preview, const core::PetDefinition& pet) {
    if (!preview || !pet.hasAction(*preview)) return std::nullopt;
    return preview;
}

std::vector<std::string> builtinPetIds() {
    std::vector<std::string> ids;
    for (const auto& pet : core::builtInPets()) ids.push_back(pet.id);
    return ids;
}

std::string storeImportFeedback(const PetImportOutcome& outcome) {
    switch (outcome.kind) {
        case PetImportOutcome::Kind::Imported:
            return "已导入“" + outcome.text + "”并识别 " + std::to_string(core::fullActionSet().size()) + " 个动作";
        case PetImportOutcome::Kind::CommandFailed: return kImportFailedGeneric;
        case PetImportOutcome::Kind::OtherFailure:
            return outcome.text.empty() ? std::string(kImportFailedGeneric) : "导入失败：" + outcome.text;
    }
    return kImportFailedGeneric;
}

std::string catalogueImportFeedback(const PetImportOutcome& outcome) {
    if (outcome.kind == PetImportOutcome::Kind::Imported) return "已导入“" + outcome.text + "”";
    return outcome.text.empty() ? std::string(kImportFailedGeneric) : outcome.text;
}

}  // namespace drovix::panels
