/*
 * Handles launching at login, the usage statistics note and the opening of the two documents. The
 * note starts as "nothing is sent" and changes only if the host answers that a usage service
 * exists. Link opening and autostart writing go through replaceable functions.
 */
#include "panels/settings/privacy_settings_model.h"

#include <QCoreApplication>
#include <QUrl>

#include "host/platform/autostart.h"
#include "panels/settings/privacy_documents.h"
#include "panels/settings/settings_rules.h"

namespace drovix::panels {

PrivacySettingsModel::PrivacySettingsModel(SettingsContext& context, QObject* parent)
    : SettingsSection("privacy", context, parent),
      openLink_(systemLinkOpener()),
      statisticsNote_(q(settings::statisticsNote(false))) {}

void PrivacySettingsModel::shown() {
    // Outside the host shell nothing is sent, which the default note says.
    if (usageServiceAsked_ || !host().hasUsageService) return;
    // Set before the answer arrives, so coming back to the section meanwhile doesn't ask twice; a
    // failed answer isn't asked again either.
    usageServiceAsked_ = true;
    ask<bool>(host().hasUsageService, [this](Result<bool> answer) {
        // A failed query reads the same as "no service".
        const QString note = q(settings::statisticsNote(answer && *answer));
        if (note == statisticsNote_) return;
        statisticsNote_ = note;
        emit statisticsNoteChanged();
    });
}

bool PrivacySettingsModel::openDocument(const char* fileName) {
    const auto path = settings::installedDocument(fileName);
    if (path.empty() || !openLink_) return false;
    return openLink_(QUrl::fromLocalFile(QString::fromStdString(path.string())));
}

bool PrivacySettingsModel::openPrivacyPolicy() { return openDocument(settings::kPrivacyPolicyFile); }
bool PrivacySettingsModel::openThirdPartyNotices() { return openDocument(settings::kThirdPartyNoticesFile); }

void PrivacySettingsModel::setLaunchAtLogin(bool enabled) {
    // The entry runs this very program: /usr/bin/tazzle once installed.
    const AutostartWriter writer = writeAutostart_ ? writeAutostart_ : [](bool on) {
        return autostart::apply(on, autostart::entryPath(), QCoreApplication::applicationFilePath().toStdString());
    };
    const Status written = writer(enabled);
    const QString error = written ? QString() : QStringLiteral("无法更新开机自动启动：") + q(written.error());
    // A success gives an empty text, which also clears the message of an earlier failure.
    if (error != launchAtLoginError_) {
        launchAtLoginError_ = error;
        emit launchAtLoginErrorChanged();
    }
    // The preference is stored only once the entry was written, so the two don't drift apart.
    if (written) write(core::Json{{"launchAtLogin", enabled}});
    else emit preferencesChanged();  // the switch goes back to the stored value
}

}  // namespace drovix::panels
