// The settings window's view-model: the chosen section and the four section
// models, which share the window's AppState, host call and clock.
#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariantList>

#include <functional>

#include "core/store_provider.h"
#include "panels/settings/market_settings_model.h"
#include "panels/settings/news_settings_model.h"
#include "panels/settings/pet_feedback_settings_model.h"
#include "panels/settings/privacy_settings_model.h"
#include "panels/settings/settings_section.h"

namespace drovix::speech {
class SpeechSettings;
}

namespace drovix::panels {

class SettingsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(drovix::core::DrovixStoreProvider* store READ store WRITE setStore NOTIFY storeChanged)
    // Whether the window is on screen: a section's host query is made each
    // time it comes into view.
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)
    Q_PROPERTY(QString section READ section WRITE setSection NOTIFY sectionChanged)
    Q_PROPERTY(QVariantList sections READ sections CONSTANT)
    Q_PROPERTY(QString sectionTitle READ sectionTitle NOTIFY sectionChanged)
    Q_PROPERTY(QString sectionSubtitle READ sectionSubtitle NOTIFY sectionChanged)
    Q_PROPERTY(QString sectionIcon READ sectionIcon NOTIFY sectionChanged)
    Q_PROPERTY(drovix::panels::MarketSettingsModel* market READ market CONSTANT)
    Q_PROPERTY(drovix::panels::NewsSettingsModel* news READ news CONSTANT)
    Q_PROPERTY(drovix::panels::PetFeedbackSettingsModel* pet READ pet CONSTANT)
    Q_PROPERTY(drovix::panels::PrivacySettingsModel* privacy READ privacy CONSTANT)

public:
    explicit SettingsModel(QObject* parent = nullptr);
    // Tests give the host call, the clock and the speech settings; a null
    // speech means no output detected and no preview.
    SettingsModel(HostCalls calls, std::function<core::EpochMs()> clock, speech::SpeechSettings* speech,
                  QObject* parent = nullptr);

    StateLink* link() { return &context_.link; }
    core::DrovixStoreProvider* store() const { return context_.link.store(); }
    void setStore(core::DrovixStoreProvider* store);
    void setHostCalls(HostCalls calls) { context_.calls = std::move(calls); }
    void setClock(std::function<core::EpochMs()> clock);
    void setLinkOpener(LinkOpener opener) { privacy_.setLinkOpener(std::move(opener)); }
    // Replaces the program's speech settings (the speaker shared by every window).
    void setSpeech(speech::SpeechSettings* speech);

    bool shown() const { return shown_; }
    void setShown(bool shown);
    QString section() const { return section_; }
    void setSection(const QString& id);
    QVariantList sections() const;
    QString sectionTitle() const;
    QString sectionSubtitle() const;
    QString sectionIcon() const;

    MarketSettingsModel* market() { return &market_; }
    NewsSettingsModel* news() { return &news_; }
    PetFeedbackSettingsModel* pet() { return &pet_; }
    PrivacySettingsModel* privacy() { return &privacy_; }

signals:
    void storeChanged();
    void shownChanged();
    void sectionChanged();

private:
    void sectionShown();

    SettingsContext context_;  // before the sections, which hold on to it
    MarketSettingsModel market_{context_};
    NewsSettingsModel news_{context_};
    PetFeedbackSettingsModel pet_{context_};
    PrivacySettingsModel privacy_{context_};
    bool ownSpeechPending_ = false;
    bool shown_ = false;
    QString section_ = QStringLiteral("market");
};

}  // namespace drovix::panels
