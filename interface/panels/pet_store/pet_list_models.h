// The two lists of pets the user picks from: the pet store dialog of the
// holdings panel (every pet, with taglines and use buttons) and the
// catalogue pane of the debug window (category tabs and thumbnails). Both
// import pets through PetImportModel and differ in the texts after it.
#pragma once

#include <QVariantList>

#include "panels/pet_store/pet_import_model.h"
#include "viewkit/row_list_model.h"

namespace drovix::panels {

// Rows: petId, name, tagline, imported, current, actionsLine, buttonText,
// picture (a built-in's still image: frame 0 of its default action),
// sheetRow, sheetColumn (an imported pet's cell: frame 0 of "idle").
class PetStoreModel : public PetImportModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(drovix::panels::RowListModel* pets READ pets CONSTANT)
    Q_PROPERTY(QString toneColor READ toneColor NOTIFY listChanged)
public:
    explicit PetStoreModel(QObject* parent = nullptr);
    PetStoreModel(HostCalls calls, FolderChooser chooser, QObject* parent = nullptr);

    RowListModel* pets() { return &pets_; }
    QString toneColor() const { return toneColor_; }

    // The dialog opens or closes: its feedback line is forgotten.
    Q_INVOKABLE void reset();
    Q_INVOKABLE void use(const QString& petId);

signals:
    void listChanged();

protected:
    std::string feedbackFor(const PetImportOutcome& outcome) const override { return storeImportFeedback(outcome); }

private:
    void recompute();

    RowListModel pets_;
    QString toneColor_;
};

// Rows: petId, name, tagline, featured, imported, current, picture (frame 0
// of "idle"), fallbackPicture, sheetRow, sheetColumn.
class CatalogueModel : public PetImportModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(drovix::panels::RowListModel* pets READ pets CONSTANT)
    Q_PROPERTY(QVariantList categories READ categories CONSTANT)
    Q_PROPERTY(QString category READ category WRITE setCategory NOTIFY listChanged)
    Q_PROPERTY(QString currentName READ currentName NOTIFY listChanged)
public:
    explicit CatalogueModel(QObject* parent = nullptr);
    CatalogueModel(HostCalls calls, FolderChooser chooser, QObject* parent = nullptr);

    RowListModel* pets() { return &pets_; }
    QVariantList categories() const;
    QString category() const { return QString::fromStdString(category_); }
    void setCategory(const QString& key);
    QString currentName() const { return currentName_; }

    Q_INVOKABLE void choose(const QString& petId);

signals:
    void listChanged();

protected:
    std::string feedbackFor(const PetImportOutcome& outcome) const override { return catalogueImportFeedback(outcome); }
    // The new pet shows under "all" only.
    void imported() override { setCategory(QStringLiteral("all")); }

private:
    void recompute();

    RowListModel pets_;
    std::string category_ = "all";
    QString currentName_;
};

// The still image of a built-in pet's action, frame 0, as a file address
// for QML; empty for an imported pet or a missing file.
QUrl stillPictureUrl(const core::PetDefinition& pet, std::string_view action, bool robotNegative);

}  // namespace drovix::panels
