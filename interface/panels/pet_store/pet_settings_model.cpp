#include "panels/pet_store/pet_settings_model.h"

#include <algorithm>
#include <cmath>

#include "state/state_actions.h"

namespace drovix::panels {

PetSettingsModel::PetSettingsModel(QObject* parent) : QObject(parent) {
    connect(&link_, &StateLink::changed, this, &PetSettingsModel::recompute);
    recompute();
}

void PetSettingsModel::setStore(core::DrovixStoreProvider* store) {
    if (store == link_.store()) return;
    link_.attachStore(store);
    emit storeChanged();
}

QString PetSettingsModel::petName() const { return QString::fromStdString(pet_.name); }

void PetSettingsModel::setScale(double scale) {
    if (!std::isfinite(scale)) return;
    // On the slider's grid, so 1.2500001 from a drag stores as 1.25.
    scale = std::clamp(std::round(scale / kScaleStep) * kScaleStep, kScaleMin, kScaleMax);
    scale = std::round(scale * 100) / 100;
    const std::string id = pet_.id;
    link_.update([id, scale](core::AppState state) {
        return core::updatePetSettings(std::move(state), id, core::Json{{"scale", scale}});
    });
}

QVariantList PetSettingsModel::scalePresetList() const {
    QVariantList list;
    for (const double value : scalePresets()) {
        list.push_back(QVariantMap{{QStringLiteral("label"), QString::fromStdString(presetText(value))},
                                   {QStringLiteral("value"), value},
                                   {QStringLiteral("active"), std::abs(value - settings_.scale) < 1e-6}});
    }
    return list;
}

QVariantList PetSettingsModel::actionList() const {
    const std::string highlighted = shownAction();
    QVariantList list;
    for (const auto& action : pet_.actions) {
        list.push_back(QVariantMap{{QStringLiteral("action"), QString::fromStdString(action)},
                                   {QStringLiteral("label"), QString::fromStdString(actionLabel(action))},
                                   {QStringLiteral("highlighted"), action == highlighted}});
    }
    return list;
}

QVariantList PetSettingsModel::roleList() const {
    QVariantList list;
    for (const auto& role : petRoles()) {
        list.push_back(QVariantMap{{QStringLiteral("field"), QString::fromStdString(role.field)},
                                   {QStringLiteral("label"), QString::fromStdString(role.gridLabel)},
                                   {QStringLiteral("actionLabel"),
                                    QString::fromStdString(actionLabel(roleAction(settings_, role.field)))},
                                   {QStringLiteral("assignLabel"), QString::fromStdString(role.assignLabel)}});
    }
    return list;
}

void PetSettingsModel::choosePreview(const QString& action) {
    const std::string name = action.toStdString();
    if (!pet_.hasAction(name)) return;
    setPreview(name, token_ + 1);
}

void PetSettingsModel::replayPreview() { setPreview(shownAction(), token_ + 1); }

void PetSettingsModel::assign(const QString& field) {
    const std::string key = field.toStdString();
    const auto& roles = petRoles();
    if (std::none_of(roles.begin(), roles.end(), [&](const PetRole& role) { return role.field == key; })) return;
    const std::string id = pet_.id;
    const std::string action = shownAction();
    link_.update([id, key, action](core::AppState state) {
        return core::updatePetSettings(std::move(state), id, core::Json{{key, action}});
    });
}

void PetSettingsModel::recompute() {
    const core::AppState& state = link_.state();
    core::PetDefinition pet = currentPet(state);
    core::PetSettings settings = settingsOf(state, pet.id);
    const bool petChanged = pet.id != pet_.id;
    if (pet != pet_ || settings != settings_) {
        pet_ = std::move(pet);
        settings_ = std::move(settings);
        emit settingsChanged();
    }
    if (petChanged && preview_) {
        auto kept = previewForPet(preview_, pet_);
        if (kept != preview_) setPreview(std::move(kept), token_);
    }
}

void PetSettingsModel::setPreview(std::optional<std::string> action, int token) {
    preview_ = std::move(action);
    token_ = token;
    emit previewChanged();
    emit settingsChanged();  // the highlighted button and the prompt follow the preview
}

}  // namespace drovix::panels
