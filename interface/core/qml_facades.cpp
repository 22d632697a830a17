#include "core/qml_facades.h"

#include "state/app_state_codec.h"
#include "state/market_calendar.h"
#include "state/number_format.h"
#include "state/pet_catalogue.h"
#include "state/portfolio_returns.h"
#include "core/qml_json.h"
#include "core/store_provider.h"
#include "host/platform/data_paths.h"

namespace drovix::core {
namespace {

QString qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

std::vector<PetDefinition> importedFrom(const QVariantList& list) {
    std::vector<PetDefinition> pets;
    for (const QVariant& item : list) pets.push_back(petDefinitionFromJson(fromVariant(item)));
    return pets;
}

}  // namespace

QString MarketCalendar::session(const QString& market, bool overnight, const QDateTime& instant) const {
    const EpochMs at = instant.isValid() ? instant.toMSecsSinceEpoch() : nowEpochMs();
    return qs(sessionName(marketSession(market.toStdString(), at, overnight)));
}

QString MarketCalendar::sessionLabel(const QString& name) const {
    return qs(core::sessionLabel(sessionFromName(name.toStdString())));
}

QString MarketCalendar::marketOfSymbol(const QString& symbol) const {
    return qs(core::marketOfSymbol(symbol.toStdString()));
}

QString Formats::signedPercent(double value) const { return qs(core::signedPercent(value)); }
QString Formats::money(double value) const { return qs(formatMoney(value)); }
QString Formats::compactAmount(double amount, const QString& symbol, bool signedFlag) const {
    return qs(core::compactAmount(amount, symbol.toStdString(), signedFlag));
}
QString Formats::toneColor(double value, const QString& style) const {
    return qs(core::toneColor(toneOf(value, style.toStdString())));
}

QVariantMap PetCatalogue::pet(const QString& id, const QVariantList& importedPets) const {
    const auto imported = importedFrom(importedPets);
    return toVariant(toJson(findPet(id.toStdString(), imported))).toMap();
}

QVariantMap PetCatalogue::defaultProfile(const QString& petId) const {
    return toVariant(toJson(core::defaultProfile(petId.toStdString()))).toMap();
}

QUrl PetCatalogue::frameSource(const QString& petId, const QString& action, int frame, bool robotNegative) const {
    const std::string address = framePath(findPet(petId.toStdString(), {}), action.toStdString(), frame, robotNegative);
    if (address.empty()) return {};
    const auto file = paths::assetFile(address);
    return file.empty() ? QUrl() : QUrl::fromLocalFile(QString::fromStdString(file.string()));
}

QVariantMap PetCatalogue::sheetCell(const QString& action, int frame) const {
    const SheetCell cell = core::sheetCell(action.toStdString(), frame);
    return {{QStringLiteral("row"), cell.row}, {QStringLiteral("column"), cell.column}};
}

QStringList PetCatalogue::fullActionSet() const {
    QStringList out;
    for (const auto& action : core::fullActionSet()) out << qs(action);
    return out;
}

PetListModel::PetListModel(QObject* parent) : QAbstractListModel(parent) {}

void PetListModel::setStore(DrovixStoreProvider* store) {
    if (store_ == store) return;
    if (connection_) disconnect(connection_);
    store_ = store;
    // Only a change of the pets can change the list; a quote cycle every 3 s cannot.
    if (store_)
        connection_ = connect(store_, &DrovixStoreProvider::recordsChanged, this, [this](StateChanges changes) {
            if (changes.has(StateRecord::Pets)) reload();
        });
    emit storeChanged();
    reload();
}

void PetListModel::reload() {
    QVariantList next;
    if (store_)
        for (const auto& pet : store_->state().importedPets) next << toVariant(toJson(pet));
    if (next == imported_) return;
    beginResetModel();
    imported_ = next;
    endResetModel();
}

int PetListModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return static_cast<int>(builtInPets().size()) + static_cast<int>(imported_.size());
}

QVariant PetListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) return {};
    const auto builtIns = static_cast<int>(builtInPets().size());
    const bool imported = index.row() >= builtIns;
    const PetDefinition pet = imported ? petDefinitionFromJson(fromVariant(imported_.at(index.row() - builtIns)))
                                       : builtInPets()[static_cast<std::size_t>(index.row())];
    switch (role) {
    case IdRole: return qs(pet.id);
    case NameRole: return qs(pet.name);
    case CategoryRole: return qs(pet.category);
    case TaglineRole: return qs(pet.tagline);
    case FeaturedRole: return pet.featured;
    case SourceRole: return qs(pet.source);
    case ActionsRole: {
        QStringList actions;
        for (const auto& action : pet.actions) actions << qs(action);
        return actions;
    }
    case ImportedRole: return imported;
    default: return {};
    }
}

QHash<int, QByteArray> PetListModel::roleNames() const {
    return {{IdRole, "petId"},         {NameRole, "name"},     {CategoryRole, "category"},
            {TaglineRole, "tagline"},  {FeaturedRole, "featured"}, {SourceRole, "source"},
            {ActionsRole, "actions"},  {ImportedRole, "imported"}};
}

}  // namespace drovix::core
