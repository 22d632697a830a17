// The privacy and data section: starting with the session, the note on
// usage statistics and the two documents it links to. The discretion rows of
// the same section have their own model (DiscretionSettings).
#pragma once

#include "panels/settings/settings_section.h"
#include "viewkit/link_opener.h"

namespace drovix::panels {

class PrivacySettingsModel : public SettingsSection {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a section of SettingsModel")
    Q_PROPERTY(bool launchAtLogin READ launchAtLogin NOTIFY preferencesChanged)
    Q_PROPERTY(QString launchAtLoginError READ launchAtLoginError NOTIFY launchAtLoginErrorChanged)
    Q_PROPERTY(QString statisticsNote READ statisticsNote NOTIFY statisticsNoteChanged)

public:
    explicit PrivacySettingsModel(SettingsContext& context, QObject* parent = nullptr);

    void setLinkOpener(LinkOpener opener) { openLink_ = std::move(opener); }
    // Writes or removes the session's autostart entry; tests pass their own.
    using AutostartWriter = std::function<Status(bool enabled)>;
    void setAutostartWriter(AutostartWriter writer) { writeAutostart_ = std::move(writer); }

    bool launchAtLogin() const { return prefs().launchAtLogin; }
    QString launchAtLoginError() const { return launchAtLoginError_; }
    QString statisticsNote() const { return statisticsNote_; }

    Q_INVOKABLE bool openPrivacyPolicy();
    Q_INVOKABLE bool openThirdPartyNotices();
    // The autostart entry first, then the preference: a failed write leaves
    // both as they were and says why.
    Q_INVOKABLE void setLaunchAtLogin(bool enabled);

    // Asks once whether a usage service receives statistics: the host's
    // address cannot change while it runs.
    void shown() override;

signals:
    void launchAtLoginErrorChanged();
    void statisticsNoteChanged();

private:
    bool openDocument(const char* fileName);

    LinkOpener openLink_;
    AutostartWriter writeAutostart_;
    QString launchAtLoginError_;
    QString statisticsNote_;
    bool usageServiceAsked_ = false;
};

}  // namespace drovix::panels
