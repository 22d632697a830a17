// The settings rows "备份本机数据" and "从备份恢复" and the confirmation
// between choosing a backup and replacing the data with it. The host builds,
// checks and restores the file; this model flushes what the program holds in
// memory first, and after a restore makes the running program hold the
// restored data: the store files in memory, the returns record, every
// window's state (through the windows' own sync, so nothing announced before
// the restore comes back) and the imported pets' sheets.
#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>
#include <string>

#include "core/store_provider.h"
#include "panels/pet_store/folder_chooser.h"
#include "viewkit/host_calls.h"

namespace drovix {
struct AppContext;
}
namespace drovix::core {
class ReturnsHistoryBook;
}

namespace drovix::panels {

inline constexpr char kRestoreFileTitle[] = "选择啵啵鲸备份文件";

class BackupModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(drovix::core::DrovixStoreProvider* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString backupStatus READ backupStatus NOTIFY changed)
    Q_PROPERTY(bool backupStatusBad READ backupStatusBad NOTIFY changed)
    Q_PROPERTY(QString restoreStatus READ restoreStatus NOTIFY changed)
    Q_PROPERTY(bool restoreStatusBad READ restoreStatusBad NOTIFY changed)
    // After a success: the file made, or the folder the previous data went
    // to (empty otherwise), so the view can show it and reveal it.
    Q_PROPERTY(QString backupFile READ backupFile NOTIFY changed)
    Q_PROPERTY(QString restoredText READ restoredText NOTIFY changed)
    Q_PROPERTY(QString asideFolder READ asideFolder NOTIFY changed)
    // The confirmation: open, the file's name, when it was made, what it holds.
    Q_PROPERTY(bool confirmOpen READ confirmOpen NOTIFY changed)
    Q_PROPERTY(QString chosenFileName READ chosenFileName NOTIFY changed)
    Q_PROPERTY(QString createdText READ createdText NOTIFY changed)
    Q_PROPERTY(QString summaryText READ summaryText NOTIFY changed)
    Q_PROPERTY(QString fileDialogTitle READ fileDialogTitle CONSTANT)

public:
    // Made by QML: the current services, the shared returns record.
    explicit BackupModel(QObject* parent = nullptr);
    // Tests: their host call, services (the store files and the bus), record
    // and file chooser.
    BackupModel(HostCalls calls, const AppContext* services, core::ReturnsHistoryBook* history,
                FolderChooser chooser, QObject* parent);
    ~BackupModel() override;

    core::DrovixStoreProvider* store() const { return store_; }
    void setStore(core::DrovixStoreProvider* store);

    bool busy() const { return phase_ != Phase::Idle && phase_ != Phase::Confirming; }
    QString backupStatus() const { return backupStatus_; }
    bool backupStatusBad() const { return backupStatusBad_; }
    QString restoreStatus() const { return restoreStatus_; }
    bool restoreStatusBad() const { return restoreStatusBad_; }
    QString backupFile() const { return backupFile_; }
    QString restoredText() const { return restoredText_; }
    QString asideFolder() const { return asideFolder_; }
    bool confirmOpen() const { return phase_ == Phase::Confirming; }
    QString chosenFileName() const;
    QString createdText() const { return createdText_; }
    QString summaryText() const { return summaryText_; }
    QString fileDialogTitle() const { return QString::fromUtf8(kRestoreFileTitle); }

    Q_INVOKABLE void createBackup();
    Q_INVOKABLE void startRestore();
    // The view's file dialog answers here.
    Q_INVOKABLE void fileChosen(const QUrl& file);
    Q_INVOKABLE void fileCancelled();
    Q_INVOKABLE void confirmRestore();
    Q_INVOKABLE void cancelRestore();
    // "在文件夹中显示" of the success rows.
    Q_INVOKABLE void revealBackup() { reveal(backupFile_); }
    Q_INVOKABLE void revealAside() { reveal(asideFolder_); }

signals:
    void storeChanged();
    void changed();
    // No chooser is set: the view opens the desktop's file dialog.
    void fileDialogRequested();
    // After the running program took the restored data (tests and observers).
    void restored();

private:
    enum class Phase { Idle, BackingUp, Inspecting, Confirming, Restoring };

    // Writes what the program holds in memory, so the files are current.
    Status flush();
    void fileAnswered(const std::optional<std::string>& path);
    void adoptRestored(const local::RestoredBackup& backup);
    void setPhase(Phase phase);
    void reveal(const QString& path);

    HostCalls calls_;
    const AppContext* services_;
    core::ReturnsHistoryBook* history_;
    FolderChooser chooser_;
    QPointer<core::DrovixStoreProvider> store_;
    Phase phase_ = Phase::Idle;
    bool awaitingDialog_ = false;
    std::string chosenPath_;
    QString backupStatus_;
    bool backupStatusBad_ = false;
    QString restoreStatus_;
    bool restoreStatusBad_ = false;
    QString backupFile_;
    QString restoredText_;
    QString asideFolder_;
    QString createdText_;
    QString summaryText_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace drovix::panels
