/*
 * Drives backup and restore from the settings page: it writes what is in memory to disk, asks the
 * host to do the file work and turns the answers into status texts. A restore runs in steps, from
 * choosing a file through inspecting it and waiting for the user's confirmation to the restore
 * itself. Both operations share one phase, so neither starts while the other is busy. After a
 * restore the copies in memory are replaced as well, so that a later save does not bring the old
 * data back.
 */
#include "panels/settings/backup_model.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLoggingCategory>

#include "state/app_state_codec.h"
#include "core/imported_sheets.h"
#include "state/returns_history.h"
#include "core/returns_history_book.h"
#include "state/state_normalize.h"
#include "host/platform/app_context.h"
#include "host/platform/key_value_store.h"
#include "host/local/backup_archive.h"
#include "panels/pet_store/pet_store_rules.h"
#include "viewkit/current_host_calls.h"

Q_LOGGING_CATEGORY(lcBackup, "drovix.backup")

namespace drovix::panels {
namespace {

// A backup of this version carries the returns record in this build's form.
static_assert(local::kBackupReturnsHistoryVersion == core::kReturnsHistoryVersion);

constexpr char kNoHostText[] = "当前无法读写本机文件";

QString text(const std::string& value) { return QString::fromStdString(value); }

// Each arg() fills the lowest marker left, so the calls must keep the order of %1 to %4.
QString summaryOf(const local::BackupSummary& summary) {
    return QStringLiteral("持仓 %1 个 · 交易 %2 笔 · 收益记录 %3 天 · 自定义宠物 %4 个")
        .arg(summary.holdings)
        .arg(summary.trades)
        .arg(summary.days)
        .arg(summary.pets);
}

// Gives an empty text when the time in the backup cannot be parsed; otherwise converts it to the
// local time zone for display.
QString createdOf(const local::BackupSummary& summary) {
    const auto when = QDateTime::fromString(text(summary.createdAt), Qt::ISODate);
    if (!when.isValid()) return {};
    return QStringLiteral("备份于 ") + when.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

}  // namespace

BackupModel::BackupModel(QObject* parent)
    : BackupModel(hostCalls(), AppContext::current(), &core::ReturnsHistoryBook::shared(), {}, parent) {}

BackupModel::BackupModel(HostCalls calls, const AppContext* services, core::ReturnsHistoryBook* history,
                         FolderChooser chooser, QObject* parent)
    : QObject(parent), calls_(std::move(calls)), services_(services), history_(history), chooser_(std::move(chooser)) {}

// Each host callback holds its own copy of this shared flag. Clearing it makes a late answer
// return before it touches the destroyed model.
BackupModel::~BackupModel() { *alive_ = false; }

void BackupModel::setStore(core::DrovixStoreProvider* store) {
    if (store == store_) return;
    store_ = store;
    emit storeChanged();
}

QString BackupModel::chosenFileName() const { return QFileInfo(text(chosenPath_)).fileName(); }

// Tells the view to read everything again, so the status texts have to be set before this is
// called.
void BackupModel::setPhase(Phase phase) {
    phase_ = phase;
    emit changed();
}

// Stops at the first failure and hands its error to the caller; parts that were not supplied are
// skipped.
Status BackupModel::flush() {
    // Providers write 180 ms after a change and the recorder holds days
    // back: what is in memory now is what the user means to keep. This
    // window's provider holds every window's changes it has heard of.
    if (store_)
        if (auto written = store_->saveState(); !written) return written;
    if (services_) {
        for (KeyValueStore* file : {services_->store, services_->localStorage})
            if (file)
                if (auto saved = file->saveNow(); !saved) return saved;
    }
    if (history_) return history_->save();
    return success();
}

void BackupModel::createBackup() {
    // A second click during a running backup or restore is ignored, so its status is not
    // overwritten.
    if (busy()) return;
    backupStatusBad_ = false;
    backupFile_.clear();
    if (!calls_.createBackup) {
        backupStatus_ = QString::fromUtf8(kNoHostText);
        backupStatusBad_ = true;
        return setPhase(Phase::Idle);
    }
    // A failed write ends the attempt here, since the archive would otherwise hold older data than
    // the user sees.
    if (auto flushed = flush(); !flushed) {
        backupStatus_ = QStringLiteral("备份失败：") + text(flushed.error());
        backupStatusBad_ = true;
        return setPhase(Phase::Idle);
    }
    backupStatus_ = QStringLiteral("正在备份…");
    setPhase(Phase::BackingUp);
    calls_.createBackup(Ok{}, [this, alive = alive_](Result<std::string> path) {
        if (!*alive) return;
        // An answer without a path counts as a failure too, because there would be no file to name
        // or reveal.
        if (!path || path->empty()) {
            backupStatus_ = QStringLiteral("备份失败：") + text(path ? std::string("回答无法读取") : path.error());
            backupStatusBad_ = true;
            return setPhase(Phase::Idle);
        }
        backupStatus_ = QStringLiteral("已备份到 ") + text(*path);
        backupFile_ = text(*path);
        // The backup is finished at this point; whether the file manager opens does not change its
        // outcome.
        setPhase(Phase::Idle);
        reveal(backupFile_);
    });
}

void BackupModel::reveal(const QString& path) {
    if (!calls_.revealInFileManager || path.isEmpty()) return;
    // The callback captures nothing from the model, so it needs no alive check; a failure is only
    // logged.
    calls_.revealInFileManager(path.toStdString(), [](Status shown) {
        if (!shown) qCInfo(lcBackup).noquote() << "not revealed:" << text(shown.error());
    });
}

void BackupModel::startRestore() {
    if (busy()) return;
    // An injected chooser comes first, then a scripted one; only without either is the view asked
    // to open its dialog.
    const FolderChooser& chooser = chooser_ ? chooser_ : scriptedFileChooser();
    if (!chooser) {
        // Set before the signal, because a dialog that answers at once would otherwise be ignored
        // by fileChosen.
        awaitingDialog_ = true;
        emit fileDialogRequested();
        return;
    }
    chooser(kRestoreFileTitle, [this, alive = alive_](std::optional<std::string> path) {
        if (*alive) fileAnswered(path);
    });
}

void BackupModel::fileChosen(const QUrl& file) {
    if (!awaitingDialog_) return;
    awaitingDialog_ = false;
    // A URL that is not a local file becomes "no path", which fileAnswered treats like a cancelled
    // choice.
    fileAnswered(file.isLocalFile() ? std::optional(file.toLocalFile().toStdString()) : std::nullopt);
}

void BackupModel::fileCancelled() { awaitingDialog_ = false; }

void BackupModel::fileAnswered(const std::optional<std::string>& path) {
    // Checks busy() again, as a backup may have started while the chooser was open.
    if (!path || path->empty() || busy()) return;
    chosenPath_ = *path;
    restoreStatusBad_ = false;
    restoredText_.clear();
    asideFolder_.clear();
    // Both calls are checked up front, so the user is not asked to confirm a restore that could
    // not run.
    if (!calls_.inspectBackup || !calls_.restoreBackup) {
        restoreStatus_ = QString::fromUtf8(kNoHostText);
        restoreStatusBad_ = true;
        return setPhase(Phase::Idle);
    }
    restoreStatus_ = QStringLiteral("正在读取备份…");
    setPhase(Phase::Inspecting);
    calls_.inspectBackup({chosenPath_, builtinPetIds()}, [this, alive = alive_](Result<local::BackupSummary> summary) {
        if (!*alive) return;
        if (!summary) {
            restoreStatus_ = text(summary.error());
            restoreStatusBad_ = true;
            return setPhase(Phase::Idle);
        }
        summaryText_ = summaryOf(*summary);
        createdText_ = createdOf(*summary);
        restoreStatus_.clear();
        // Waits here for the user: only confirmRestore goes on from this phase, and cancelRestore
        // goes back to Idle.
        setPhase(Phase::Confirming);
    });
}

void BackupModel::cancelRestore() {
    // Only a waiting confirmation can be cancelled; a restore that is already running is left
    // alone.
    if (phase_ == Phase::Confirming) setPhase(Phase::Idle);
}

void BackupModel::confirmRestore() {
    if (phase_ != Phase::Confirming) return;
    // The previous data kept aside must be the latest, as a backup would be.
    if (auto flushed = flush(); !flushed) {
        // Returning before restoreBackup is called is what makes the text true that the local data
        // is unchanged.
        restoreStatus_ = QStringLiteral("恢复失败，本机数据保持原样：") + text(flushed.error());
        restoreStatusBad_ = true;
        return setPhase(Phase::Idle);
    }
    restoreStatus_ = QStringLiteral("正在恢复…");
    setPhase(Phase::Restoring);
    // Sends the same path that was inspected, so the summary the user confirmed describes this
    // file.
    calls_.restoreBackup({chosenPath_, builtinPetIds()}, [this, alive = alive_](Result<local::RestoredBackup> answer) {
        if (!*alive) return;
        if (!answer) {
            restoreStatus_ = text(answer.error());
            restoreStatusBad_ = true;
            return setPhase(Phase::Idle);
        }
        adoptRestored(*answer);
    });
}

// Brings the copies in memory in line with the restored files, then sets the final texts and
// announces the result.
void BackupModel::adoptRestored(const local::RestoredBackup& backup) {
    const auto& state = backup.state;
    // A backup without app state gives an empty store file; otherwise the state goes under its own
    // key, as the store keeps it.
    const nlohmann::json storeFile =
        state.is_null() ? nlohmann::json::object() : nlohmann::json{{local::kBackupStateKey, state}};
    // The files are restored already; the copies in memory take their
    // content now, before any save of the old entries could follow.
    if (services_ && services_->store) (void)services_->store->replaceAll(storeFile);
    if (services_ && services_->localStorage) (void)services_->localStorage->replaceAll(backup.localStorage);
    if (history_) {
        const auto& history = backup.returnsHistory;
        // A backup without a returns history empties the record, so days from before the restore
        // do not linger beside the restored data.
        history_->replaceAll(history.is_null() ? core::ReturnsDays{} : core::returnsHistoryFromJson(history).value_or(core::ReturnsDays{}));
        (void)history_->save();
    }
    // Without a state in the backup the app shows the sample state, not the one from before the
    // restore.
    if (store_) store_->replaceState(state.is_null() ? core::toJson(core::sampleState()) : core::Json(state));
    // Sheets cached from the previous data are dropped first, so the refresh of imported pets
    // cannot pick them up.
    core::ImportedSheets::instance().forgetAll();
    if (store_) store_->refreshImportedPets();

    const QString aside = text(backup.asideFolder);
    restoredText_ = QStringLiteral("已恢复备份（") + summaryOf(backup.summary) + QStringLiteral("）");
    asideFolder_ = aside;
    // Adds where the previous data went; restoredText_ keeps the shorter sentence without the
    // folder.
    restoreStatus_ = restoredText_ + QStringLiteral("。原有数据已移到 ") + aside;
    restoreStatusBad_ = false;
    qCInfo(lcBackup).noquote() << "backup restored; previous data in" << aside;
    // The phase changes before restored() is emitted, so listeners find the model idle with its
    // final texts.
    setPhase(Phase::Idle);
    emit restored();
}

}  // namespace drovix::panels
