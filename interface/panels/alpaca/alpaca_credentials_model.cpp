#include "panels/alpaca/alpaca_credentials_model.h"

#include "panels/settings/privacy_documents.h"
#include "viewkit/current_host_calls.h"

namespace drovix::panels {

AlpacaCredentialsModel::AlpacaCredentialsModel(QObject* parent) : AlpacaCredentialsModel(hostCalls(), parent) {}

AlpacaCredentialsModel::AlpacaCredentialsModel(HostCalls calls, QObject* parent)
    : QObject(parent), calls_(std::move(calls)), openLink_(systemLinkOpener()),
      status_(QString::fromUtf8(kAlpacaReadingKeyring)) {}

AlpacaCredentialsModel::~AlpacaCredentialsModel() { *alive_ = false; }

QString AlpacaCredentialsModel::statusColor() const {
    return QString::fromLatin1(alpacaStatusColor(stored_));
}

void AlpacaCredentialsModel::set(QString status, bool stored) {
    if (status == status_ && stored == stored_) return;
    status_ = std::move(status);
    stored_ = stored;
    emit changed();
}

void AlpacaCredentialsModel::open() {
    const int opening = ++opening_;
    if (!calls_.hasAlpacaCredentials) {
        set(QString::fromUtf8(kAlpacaNeedsDesktop), false);
        return;
    }
    set(QString::fromUtf8(kAlpacaReadingKeyring), false);
    calls_.hasAlpacaCredentials(Ok{}, [this, alive = alive_, opening](Result<bool> stored) {
        // A failed query leaves the first text: the keyring said nothing.
        if (!*alive || opening != opening_ || !stored) return;
        set(QString::fromUtf8(alpacaStatusText(*stored)), *stored);
    });
}

void AlpacaCredentialsModel::save(const QString& apiKey, const QString& apiSecret) {
    if (busy_) return;
    if (!calls_.saveAlpacaCredentials) {
        set(QString::fromUtf8(kAlpacaNeedsDesktop), stored_);
        return;
    }
    busy_ = true;
    ++opening_;  // the stored state now follows this answer, not an older query's
    emit changed();
    calls_.saveAlpacaCredentials({apiKey.toStdString(), apiSecret.toStdString()}, [this, alive = alive_](Status answer) {
        if (!*alive) return;
        busy_ = false;
        if (answer) {
            set(QString::fromUtf8(kAlpacaSaved), true);
            emit saved();
        } else {
            set(QString::fromStdString(answer.error()), stored_);
        }
        emit changed();
    });
}

void AlpacaCredentialsModel::clear() {
    if (busy_ || !calls_.clearAlpacaCredentials) return;
    busy_ = true;
    ++opening_;  // the stored state now follows this answer, not an older query's
    emit changed();
    calls_.clearAlpacaCredentials(Ok{}, [this, alive = alive_](Status answer) {
        if (!*alive) return;
        busy_ = false;
        if (answer) {
            set(QString::fromUtf8(kAlpacaCleared), false);
        } else {
            set(QString::fromStdString(answer.error()), stored_);
        }
        emit changed();
    });
}

bool AlpacaCredentialsModel::openSignup() {
    return openLink_ && openLink_(QUrl(QString::fromLatin1(settings::kAlpacaSignupUrl)));
}

}  // namespace drovix::panels
