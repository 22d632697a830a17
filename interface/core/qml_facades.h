// QML singletons over the pure helpers: the calendar, the number formats and
// the pet catalogue. They hold no state.
#pragma once

#include <QAbstractListModel>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QVariant>

#include "core/store_provider.h"

namespace drovix::core {


class MarketCalendar : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    // Session name ("regular", …) of a market ("cn", "hk", "us") at `instant`
    // (now when invalid or omitted).
    Q_INVOKABLE QString session(const QString& market, bool overnight = false,
                                const QDateTime& instant = QDateTime()) const;
    Q_INVOKABLE QString sessionLabel(const QString& sessionName) const;
    Q_INVOKABLE QString marketOfSymbol(const QString& symbol) const;
};

class Formats : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE QString signedPercent(double value) const;
    Q_INVOKABLE QString money(double value) const;
    Q_INVOKABLE QString compactAmount(double amount, const QString& symbol, bool signedFlag = false) const;
    // kRedTone or kGreenTone (tone_colors.h), kNeutralTone in the quiet look.
    Q_INVOKABLE QString toneColor(double value, const QString& priceColorStyle) const;
};

class PetCatalogue : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    // The PetDefinition of an id among the built-ins and `importedPets` (the
    // AppState list), the robot when unknown.
    Q_INVOKABLE QVariantMap pet(const QString& id, const QVariantList& importedPets = {}) const;
    Q_INVOKABLE QVariantMap defaultProfile(const QString& petId) const;
    // File URL of a built-in pet's frame (empty for imported pets).
    Q_INVOKABLE QUrl frameSource(const QString& petId, const QString& action, int frame,
                                 bool robotNegative = false) const;
    Q_INVOKABLE QVariantMap sheetCell(const QString& action, int frame) const;
    Q_INVOKABLE QStringList fullActionSet() const;
};

// The pet list of the picker: the built-in catalogue in its order, then the
// store's imported pets.
// Roles: petId, name, category, tagline, featured, source, actions (list of
// names), imported (bool).
class PetListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(drovix::core::DrovixStoreProvider* store READ store WRITE setStore NOTIFY storeChanged)
public:
    enum Role { IdRole = Qt::UserRole + 1, NameRole, CategoryRole, TaglineRole, FeaturedRole, SourceRole,
                ActionsRole, ImportedRole };

    explicit PetListModel(QObject* parent = nullptr);
    DrovixStoreProvider* store() const { return store_; }
    void setStore(DrovixStoreProvider* store);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void storeChanged();

private:
    void reload();

    QPointer<DrovixStoreProvider> store_;
    QMetaObject::Connection connection_;
    QVariantList imported_;
};

}  // namespace drovix::core
