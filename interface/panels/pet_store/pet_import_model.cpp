#include "panels/pet_store/pet_import_model.h"

#include <QLoggingCategory>

#include "core/imported_sheets.h"
#include "state/pet_catalogue.h"
#include "state/state_actions.h"

Q_LOGGING_CATEGORY(lcPetImport, "drovix.pets")

namespace drovix::panels {

PetImportModel::PetImportModel(HostCalls calls, FolderChooser chooser, QObject* parent)
    : QObject(parent), calls_(std::move(calls)), chooser_(std::move(chooser)) {}

PetImportModel::~PetImportModel() { *alive_ = false; }

void PetImportModel::setStore(core::DrovixStoreProvider* store) {
    if (store == link_.store()) return;
    link_.attachStore(store);
    emit storeChanged();
}

void PetImportModel::startImport() {
    if (importing_) return;
    const FolderChooser& chooser = chooser_ ? chooser_ : scriptedFolderChooser();
    if (!chooser) {
        awaitingDialog_ = true;
        emit folderDialogRequested();
        return;
    }
    chooser(kImportFolderTitle, [this, alive = alive_](std::optional<std::string> path) {
        if (*alive) folderAnswered(path);
    });
}

void PetImportModel::folderChosen(const QUrl& folder) {
    if (!awaitingDialog_) return;
    awaitingDialog_ = false;
    folderAnswered(folder.isLocalFile() ? std::optional(folder.toLocalFile().toStdString()) : std::nullopt);
}

void PetImportModel::folderCancelled() { awaitingDialog_ = false; }

void PetImportModel::folderAnswered(const std::optional<std::string>& path) {
    // A cancelled choice is no import at all: nothing to report.
    if (!path || path->empty() || importing_) return;
    importing_ = true;
    emit importingChanged();
    setFeedback(QString::fromUtf8(kImportRunning));
    if (!calls_.importPetFolder) {
        finish({PetImportOutcome::Kind::OtherFailure, {}});
        return;
    }
    calls_.importPetFolder({*path, builtinPetIds()}, [this, alive = alive_](Result<local::ImportedPetRecord> answer) {
        if (!*alive) return;
        if (!answer) {
            // A command that ran and failed answers with its error text; a
            // missing host shell is a failure of the call itself.
            const bool ran = answer.errorKind() == ErrorKind::Failed;
            finish({ran ? PetImportOutcome::Kind::CommandFailed : PetImportOutcome::Kind::OtherFailure, answer.error()});
            return;
        }
        core::PetDefinition pet = core::importedPetFromRecord(*answer);
        if (pet.id.empty()) {
            finish({PetImportOutcome::Kind::OtherFailure, {}});
            return;
        }
        const QString id = QString::fromStdString(pet.id);
        const std::string name = pet.name;
        // A pet imported again brings a new sheet: drop the old one before
        // any view hears of the pet and asks for it.
        // Views already showing it keep their pet id and would not ask again.
        core::ImportedSheets::instance().forget(id);
        core::ImportedSheets::instance().ensure(id);
        link_.update([pet = std::move(pet)](core::AppState state) { return core::addImportedPet(std::move(state), pet); });
        finish({PetImportOutcome::Kind::Imported, name});
    });
}

void PetImportModel::finish(const PetImportOutcome& outcome) {
    if (outcome.kind == PetImportOutcome::Kind::Imported)
        qCInfo(lcPetImport).noquote() << "imported" << QString::fromStdString(outcome.text);
    else
        qCInfo(lcPetImport).noquote() << "import failed" << QString::fromStdString(outcome.text);
    setFeedback(QString::fromStdString(feedbackFor(outcome)));
    if (outcome.kind == PetImportOutcome::Kind::Imported) imported();
    importing_ = false;
    emit importingChanged();
}

void PetImportModel::setFeedback(const QString& text) {
    if (feedback_ == text) return;
    feedback_ = text;
    emit feedbackChanged();
}

}  // namespace drovix::panels
