// The settings window's view-model: the chosen section, every control's value
// and text from the window's AppState, and the writes. Each control writes
// its key at once through setPreferences, so there is no save button and a
// change made in another window shows here as soon as it arrives.
#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

#include "link_opener.h"
#include "result.h"
#include "market_calendar.h"
#include "panel_text.h"
#include "state_link.h"
#include "store_provider.h"

namespace drovix::speech {
class SpeechSettings;
}

namespace drovix::panels {

class SettingsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(drovix::core::DrovixStoreProvider* store READ store WRITE setStore NOTIFY storeChanged)
    // Whether the window is on screen: the market section's Alpaca status is
    // read each time that section comes into view.
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)
    Q_PROPERTY(QString section READ section WRITE setSection NOTIFY sectionChanged)
    Q_PROPERTY(QVariantList sections READ sections CONSTANT)
    Q_PROPERTY(QString sectionTitle READ sectionTitle NOTIFY sectionChanged)
    Q_PROPERTY(QString sectionSubtitle READ sectionSubtitle NOTIFY sectionChanged)
    Q_PROPERTY(QString sectionIcon READ sectionIcon NOTIFY sectionChanged)

    // Market section.
    Q_PROPERTY(QString returnDisplayMode READ returnDisplayMode NOTIFY preferencesChanged)
    Q_PROPERTY(QString returnModeHelp READ returnModeHelp NOTIFY preferencesChanged)
    Q_PROPERTY(bool hasPositions READ hasPositions NOTIFY preferencesChanged)
    Q_PROPERTY(QStringList positionNames READ positionNames NOTIFY preferencesChanged)
    Q_PROPERTY(int positionIndex READ positionIndex NOTIFY preferencesChanged)
    Q_PROPERTY(QString priceColorStyle READ priceColorStyle NOTIFY preferencesChanged)
    Q_PROPERTY(QString riseColor READ riseColor NOTIFY preferencesChanged)
    Q_PROPERTY(QString fallColor READ fallColor NOTIFY preferencesChanged)
    Q_PROPERTY(bool includeUSInReturn READ includeUSInReturn NOTIFY preferencesChanged)
    Q_PROPERTY(QString alpacaStatus READ alpacaStatus NOTIFY alpacaStatusChanged)

    // News section.
    Q_PROPERTY(QVariantList newsProviders READ newsProviders NOTIFY preferencesChanged)
    Q_PROPERTY(QString newsProvidersHelp READ newsProvidersHelp NOTIFY preferencesChanged)
    Q_PROPERTY(bool newsHoldingsOnly READ newsHoldingsOnly NOTIFY preferencesChanged)
    Q_PROPERTY(QString newsScopeHelp READ newsScopeHelp NOTIFY preferencesChanged)
    Q_PROPERTY(QStringList pushIntervalTexts READ pushIntervalTexts CONSTANT)
    Q_PROPERTY(int pushIntervalIndex READ pushIntervalIndex NOTIFY preferencesChanged)
    Q_PROPERTY(bool liveBroadcastEnabled READ liveBroadcastEnabled NOTIFY preferencesChanged)
    Q_PROPERTY(bool broadcastReturnsEnabled READ broadcastReturnsEnabled NOTIFY preferencesChanged)
    Q_PROPERTY(QString broadcastNewsScope READ broadcastNewsScope NOTIFY preferencesChanged)
    Q_PROPERTY(QString broadcastScopeHelp READ broadcastScopeHelp NOTIFY preferencesChanged)
    Q_PROPERTY(bool jin10Missing READ jin10Missing NOTIFY preferencesChanged)
    Q_PROPERTY(bool headphonesOnly READ headphonesOnly NOTIFY preferencesChanged)
    Q_PROPERTY(QString outputText READ outputText NOTIFY outputChanged)
    Q_PROPERTY(bool outputBlocked READ outputBlocked NOTIFY outputChanged)
    Q_PROPERTY(bool outputIsHeadphones READ outputIsHeadphones NOTIFY outputChanged)
    // Why the last preview stayed silent; "" while it spoke.
    Q_PROPERTY(QString previewNote READ previewNote NOTIFY outputChanged)

    // Pet section.
    Q_PROPERTY(bool returnAnimationEnabled READ returnAnimationEnabled NOTIFY preferencesChanged)
    Q_PROPERTY(int returnAnimationIntervalSeconds READ returnAnimationIntervalSeconds NOTIFY preferencesChanged)
    Q_PROPERTY(bool returnChangeBubbleEnabled READ returnChangeBubbleEnabled NOTIFY preferencesChanged)
    Q_PROPERTY(QString returnBubbleMarket READ returnBubbleMarket NOTIFY preferencesChanged)
    Q_PROPERTY(QString bubbleStatus READ bubbleStatus NOTIFY bubbleStatusChanged)
    Q_PROPERTY(bool bubbleMarketOpen READ bubbleMarketOpen NOTIFY bubbleStatusChanged)
    Q_PROPERTY(bool launchAtLogin READ launchAtLogin NOTIFY preferencesChanged)
    Q_PROPERTY(QString launchAtLoginError READ launchAtLoginError NOTIFY launchAtLoginErrorChanged)

    // Privacy section.
    Q_PROPERTY(QString statisticsNote READ statisticsNote NOTIFY statisticsNoteChanged)

public:
    explicit SettingsModel(QObject* parent = nullptr);
    // Tests give the host call, the clock and the speech settings; a null
    // speech means no output detected and no preview.
    SettingsModel(CommandInvoker invoke, std::function<core::EpochMs()> clock, speech::SpeechSettings* speech,
                  QObject* parent = nullptr);
    ~SettingsModel() override;

    StateLink* link() { return &link_; }
    core::DrovixStoreProvider* store() const { return link_.store(); }
    void setStore(core::DrovixStoreProvider* store);
    void setInvoker(CommandInvoker invoke) { invoke_ = std::move(invoke); }
    void setClock(std::function<core::EpochMs()> clock);
    void setLinkOpener(LinkOpener opener) { openLink_ = std::move(opener); }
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

    QString returnDisplayMode() const;
    QString returnModeHelp() const;
    bool hasPositions() const { return !state().positions.empty(); }
    QStringList positionNames() const;
    int positionIndex() const;
    QString priceColorStyle() const { return q(prefs().priceColorStyle); }
    QString riseColor() const;
    QString fallColor() const;
    bool includeUSInReturn() const { return prefs().includeUSInReturn; }
    QString alpacaStatus() const { return alpacaStatus_; }

    QVariantList newsProviders() const;
    QString newsProvidersHelp() const;
    bool newsHoldingsOnly() const { return prefs().newsHoldingsOnly; }
    QString newsScopeHelp() const;
    QStringList pushIntervalTexts() const;
    int pushIntervalIndex() const;
    bool liveBroadcastEnabled() const { return prefs().liveBroadcastEnabled; }
    bool broadcastReturnsEnabled() const { return prefs().broadcastReturnsEnabled; }
    QString broadcastNewsScope() const { return q(prefs().broadcastNewsScope); }
    QString broadcastScopeHelp() const;
    bool jin10Missing() const;
    bool headphonesOnly() const { return prefs().headphonesOnly; }
    QString outputText() const;
    bool outputBlocked() const;
    bool outputIsHeadphones() const;
    QString previewNote() const;

    bool returnAnimationEnabled() const { return prefs().returnAnimationEnabled; }
    int returnAnimationIntervalSeconds() const { return prefs().returnAnimationIntervalSeconds; }
    bool returnChangeBubbleEnabled() const { return prefs().returnChangeBubbleEnabled; }
    QString returnBubbleMarket() const { return q(prefs().returnBubbleMarket); }
    QString bubbleStatus() const { return bubbleStatus_; }
    bool bubbleMarketOpen() const { return bubbleOpen_; }

    bool launchAtLogin() const { return prefs().launchAtLogin; }
    QString launchAtLoginError() const { return launchAtLoginError_; }
    // Writes or removes the session's autostart entry; tests pass their own.
    using AutostartWriter = std::function<Status(bool enabled)>;
    void setAutostartWriter(AutostartWriter writer) { writeAutostart_ = std::move(writer); }

    QString statisticsNote() const { return statisticsNote_; }

    // Writes one key as it stands ("includeUSInReturn", true); the store
    // repairs values it does not accept.
    Q_INVOKABLE void setPreference(const QString& key, const QVariant& value);
    Q_INVOKABLE void chooseReturnDisplayMode(const QString& mode);
    Q_INVOKABLE void choosePosition(int index);
    Q_INVOKABLE void chooseNewsPushInterval(int index);
    Q_INVOKABLE void toggleNewsProvider(const QString& id);
    // Speaks the broadcast sample; false when it could not start.
    Q_INVOKABLE bool previewBroadcast();
    // The phase label follows the clock; the window asks again as it redraws.
    Q_INVOKABLE void refreshBubbleStatus();
    Q_INVOKABLE bool openPrivacyPolicy();
    Q_INVOKABLE bool openThirdPartyNotices();
    // The autostart entry first, then the preference: a failed write leaves
    // both as they were and says why.
    Q_INVOKABLE void setLaunchAtLogin(bool enabled);

signals:
    void storeChanged();
    void shownChanged();
    void sectionChanged();
    void preferencesChanged();
    void alpacaStatusChanged();
    void outputChanged();
    void bubbleStatusChanged();
    void launchAtLoginErrorChanged();
    void statisticsNoteChanged();

private:
    static QString q(const std::string& text) { return QString::fromStdString(text); }
    const core::AppState& state() const { return link_.state(); }
    const core::Preferences& prefs() const { return link_.state().preferences; }
    void write(const core::Json& patch);
    void readAlpacaStatus();
    void setAlpacaStatus(const QString& text);
    // Once: the host's usage address cannot change while it runs.
    void readUsageService();
    void sectionShown();
    bool openDocument(const char* fileName);

    CommandInvoker invoke_;
    std::function<core::EpochMs()> clock_;
    LinkOpener openLink_;
    QPointer<speech::SpeechSettings> speech_;
    bool ownSpeechPending_ = false;
    StateLink link_;
    // "个股收益" chosen without holdings: the store keeps the total mode (it
    // has no holding to show), the window shows the choice and asks for one.
    bool singleChosenWithoutHoldings_ = false;
    bool shown_ = false;
    QString section_ = QStringLiteral("market");
    QString alpacaStatus_;
    int alpacaQuery_ = 0;  // answers to an older query are dropped
    QString bubbleStatus_;
    bool bubbleOpen_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    AutostartWriter writeAutostart_;
    QString launchAtLoginError_;
    QString statisticsNote_;
    bool usageServiceAsked_ = false;
};

}  // namespace drovix::panels
