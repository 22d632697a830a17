// The import both pet lists offer: choose a folder, have the host check and
// copy it, add the pet and make it current. The pet store and the catalogue
// differ only in the texts they show afterwards, so each derives from this.
#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QUrl>

#include <memory>

#include "core/store_provider.h"
#include "panels/pet_store/folder_chooser.h"
#include "panels/pet_store/pet_store_rules.h"
#include "viewkit/host_calls.h"
#include "viewkit/state_link.h"

namespace drovix::panels {

class PetImportModel : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(drovix::core::DrovixStoreProvider* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(bool importing READ importing NOTIFY importingChanged)
    Q_PROPERTY(QString feedback READ feedback NOTIFY feedbackChanged)
    Q_PROPERTY(QString folderDialogTitle READ folderDialogTitle CONSTANT)
public:
    // Tests give the host calls and the folder chooser.
    PetImportModel(HostCalls calls, FolderChooser chooser, QObject* parent);
    ~PetImportModel() override;

    StateLink* link() { return &link_; }
    core::DrovixStoreProvider* store() const { return link_.store(); }
    void setStore(core::DrovixStoreProvider* store);
    void setHostCalls(HostCalls calls) { calls_ = std::move(calls); }
    void setFolderChooser(FolderChooser chooser) { chooser_ = std::move(chooser); }

    bool importing() const { return importing_; }
    QString feedback() const { return feedback_; }
    QString folderDialogTitle() const { return QString::fromUtf8(kImportFolderTitle); }

    // Ignored while an import runs.
    Q_INVOKABLE void startImport();
    // The view's folder dialog answers here.
    Q_INVOKABLE void folderChosen(const QUrl& folder);
    Q_INVOKABLE void folderCancelled();

signals:
    void storeChanged();
    void importingChanged();
    void feedbackChanged();
    // No chooser is set: the view opens the desktop's folder dialog.
    void folderDialogRequested();

protected:
    virtual std::string feedbackFor(const PetImportOutcome& outcome) const = 0;
    virtual void imported() {}
    void setFeedback(const QString& text);

private:
    void folderAnswered(const std::optional<std::string>& path);
    void finish(const PetImportOutcome& outcome);

    HostCalls calls_;
    FolderChooser chooser_;
    StateLink link_;
    bool importing_ = false;
    bool awaitingDialog_ = false;
    QString feedback_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace drovix::panels
