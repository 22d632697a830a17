#include "panels/alpaca/alpaca_credentials_model.h"

#include "panels/settings/privacy_documents.h"
#include "viewkit/host_invoker.h"

namespace drovix::panels {

AlpacaCredentialsModel::AlpacaCredentialsModel(QObject* parent) : AlpacaCredentialsModel(hostInvoker(), parent) {}

AlpacaCredentialsModel::AlpacaCredentialsModel(CommandInvoker invoke, QObject* parent)
    : QObject(parent), invoke_(std::move(invoke)), openLink_(systemLinkOpener()),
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
    if (!invoke_) {
        set(QString::fromUtf8(kAlpacaNeedsDesktop), false);
        return;
    }
    set(QString::fromUtf8(kAlpacaReadingKeyring), false);
    invoke_("has_alpaca_credentials", nlohmann::json::object(),
            [this, alive = alive_, opening](Result<std::string> answer) {
                // A failed query leaves the first text: the keyring said nothing.
                if (!*alive || opening != opening_ || !answer) return;
                const bool stored = alpacaStoredFromAnswer(answer.value());
                set(QString::fromUtf8(alpacaStatusText(stored)), stored);
            });
}

void AlpacaCredentialsModel::save(const QString& apiKey, const QString& apiSecret) {
    if (busy_) return;
    if (!invoke_) {
        set(QString::fromUtf8(kAlpacaNeedsDesktop), stored_);
        return;
    }
    busy_ = true;
    ++opening_;  // the stored state now follows this answer, not an older query's
    emit changed();
    invoke_("save_alpaca_credentials", {{"apiKey", apiKey.toStdString()}, {"apiSecret", apiSecret.toStdString()}},
            [this, alive = alive_](Result<std::string> answer) {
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
    if (busy_ || !invoke_) return;
    busy_ = true;
    ++opening_;  // the stored state now follows this answer, not an older query's
    emit changed();
    invoke_("clear_alpaca_credentials", nlohmann::json::object(), [this, alive = alive_](Result<std::string> answer) {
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
