#include "panels/pet_store/pet_list_models.h"

#include "core/fx_rate_book.h"

#include <algorithm>

#include "state/pet_actions.h"
#include "state/pet_catalogue.h"
#include "state/state_actions.h"
#include "host/platform/data_paths.h"
#include "viewkit/current_host_calls.h"
#include "viewkit/panel_text.h"

namespace drovix::panels {

namespace {

const QList<QByteArray> kStoreRoles = {"petId",    "name",       "tagline", "imported", "current",
                                       "actionsLine", "buttonText", "picture", "sheetRow", "sheetColumn"};
const QList<QByteArray> kCatalogueRoles = {"petId",   "name",    "tagline",         "featured", "imported",
                                           "current", "picture", "fallbackPicture", "sheetRow", "sheetColumn"};

QUrl assetUrl(const std::string& address) {
    if (address.empty()) return {};
    const auto file = paths::assetFile(address);
    return file.empty() ? QUrl() : QUrl::fromLocalFile(QString::fromStdString(file.string()));
}

// The sheet cell shown for an imported pet in both lists.
void addSheetCell(QVariantMap& row) {
    const core::SheetCell cell = core::sheetCell(core::pet_actions::kIdle, 0);
    row.insert(QStringLiteral("sheetRow"), cell.row);
    row.insert(QStringLiteral("sheetColumn"), cell.column);
}

}  // namespace

QUrl stillPictureUrl(const core::PetDefinition& pet, std::string_view action, bool robotNegative) {
    if (pet.source == "imported") return {};
    return assetUrl(core::framePath(pet, action, 0, robotNegative));
}

// ---- pet store ------------------------------------------------------------

PetStoreModel::PetStoreModel(QObject* parent) : PetStoreModel(hostCalls(), {}, parent) {}

PetStoreModel::PetStoreModel(HostCalls calls, FolderChooser chooser, QObject* parent)
    : PetImportModel(std::move(calls), std::move(chooser), parent), pets_(kStoreRoles) {
    connect(link(), &StateLink::changed, this, &PetStoreModel::recompute);
    recompute();
}

void PetStoreModel::reset() { setFeedback({}); }

void PetStoreModel::use(const QString& petId) {
    const std::string id = petId.toStdString();
    if (!core::isKnownPet(id, link()->state().importedPets)) return;
    link()->update([id](core::AppState state) { return core::selectPet(std::move(state), id); });
}

void PetStoreModel::recompute() {
    const core::AppState& state = link()->state();
    const double shownReturn = core::displayedReturn(state, core::FxRateBook::shared().rates()).value;
    const std::string currentId = currentPet(state).id;
    QList<QVariantMap> rows;
    for (const auto& pet : petList(state)) {
        const bool imported = pet.source == "imported";
        const bool current = pet.id == currentId;
        QVariantMap row{{QStringLiteral("petId"), QString::fromStdString(pet.id)},
                        {QStringLiteral("name"), QString::fromStdString(pet.name)},
                        {QStringLiteral("tagline"), QString::fromStdString(pet.tagline)},
                        {QStringLiteral("imported"), imported},
                        {QStringLiteral("current"), current},
                        {QStringLiteral("actionsLine"),
                         imported ? QStringLiteral("已识别 %1 个动作").arg(pet.actions.size()) : QString()},
                        {QStringLiteral("buttonText"), current ? QStringLiteral("使用中") : QStringLiteral("免费使用")}};
        const std::string action = settingsOf(state, pet.id).primaryAction;
        row.insert(QStringLiteral("picture"), stillPictureUrl(pet, action, shownReturn < 0));
        addSheetCell(row);
        rows.push_back(std::move(row));
    }
    pets_.setRows(std::move(rows));
    toneColor_ = QString::fromStdString(toneColorOf(shownReturn, state.preferences));
    emit listChanged();
}

// ---- catalogue ------------------------------------------------------------

CatalogueModel::CatalogueModel(QObject* parent) : CatalogueModel(hostCalls(), {}, parent) {}

CatalogueModel::CatalogueModel(HostCalls calls, FolderChooser chooser, QObject* parent)
    : PetImportModel(std::move(calls), std::move(chooser), parent), pets_(kCatalogueRoles) {
    connect(link(), &StateLink::changed, this, &CatalogueModel::recompute);
    recompute();
}

QVariantList CatalogueModel::categories() const {
    QVariantList list;
    for (const auto& category : petCategories()) {
        list.push_back(QVariantMap{{QStringLiteral("key"), QString::fromStdString(category.key)},
                                   {QStringLiteral("label"), QString::fromStdString(category.label)}});
    }
    return list;
}

void CatalogueModel::setCategory(const QString& key) {
    const std::string wanted = key.toStdString();
    const auto& all = petCategories();
    if (wanted == category_ ||
        std::none_of(all.begin(), all.end(), [&](const PetCategory& c) { return c.key == wanted; }))
        return;
    category_ = wanted;
    recompute();
}

void CatalogueModel::choose(const QString& petId) {
    const std::string id = petId.toStdString();
    if (!core::isKnownPet(id, link()->state().importedPets)) return;
    link()->update([id](core::AppState state) { return core::selectPet(std::move(state), id); });
}

void CatalogueModel::recompute() {
    const core::AppState& state = link()->state();
    const core::PetDefinition& current = currentPet(state);
    const QUrl fallback = assetUrl(kThumbnailFallback);
    QList<QVariantMap> rows;
    for (const auto& pet : petsInCategory(state, category_)) {
        QVariantMap row{{QStringLiteral("petId"), QString::fromStdString(pet.id)},
                        {QStringLiteral("name"), QString::fromStdString(pet.name)},
                        {QStringLiteral("tagline"), QString::fromStdString(pet.tagline)},
                        {QStringLiteral("featured"), pet.featured},
                        {QStringLiteral("imported"), pet.source == "imported"},
                        {QStringLiteral("current"), pet.id == current.id},
                        {QStringLiteral("picture"), stillPictureUrl(pet, core::pet_actions::kIdle, false)},
                        {QStringLiteral("fallbackPicture"), fallback}};
        addSheetCell(row);
        rows.push_back(std::move(row));
    }
    pets_.setRows(std::move(rows));
    currentName_ = QString::fromStdString(current.name);
    emit listChanged();
}

}  // namespace drovix::panels
