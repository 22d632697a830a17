#include "settings_model.h"

#include "fx_rate_book.h"

#include <QCoreApplication>
#include <QUrl>

#include "autostart.h"
#include "host_invoker.h"
#include "privacy_documents.h"
#include "qml_json.h"
#include "settings_rules.h"
#include "speech_settings.h"
#include "state_actions.h"

namespace drovix::panels {
namespace {

const settings::SectionInfo& sectionInfo(const QString& id) {
    for (const auto& section : settings::kSections) {
        if (id == QLatin1String(section.id)) return section;
    }
    return settings::kSections[0];
}

}  // namespace

SettingsModel::SettingsModel(QObject* parent) : SettingsModel(hostInvoker(), core::nowEpochMs, nullptr, parent) {
    // The program's speaker comes up with its synthesiser and device watch;
    // made once the loop turns so a caller that brings its own never starts it.
    ownSpeechPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (ownSpeechPending_) setSpeech(new speech::SpeechSettings(this));
        },
        Qt::QueuedConnection);
}

SettingsModel::SettingsModel(CommandInvoker invoke, std::function<core::EpochMs()> clock,
                             speech::SpeechSettings* speech, QObject* parent)
    : QObject(parent), invoke_(std::move(invoke)), clock_(std::move(clock)), openLink_(systemLinkOpener()) {
    alpacaStatus_ = QString::fromUtf8(settings::alpacaSectionStatus(std::nullopt));
    statisticsNote_ = QString::fromStdString(settings::statisticsNote(false));
    connect(&link_, &StateLink::changed, this, [this] {
        emit preferencesChanged();
        emit outputChanged();  // headphones-only decides the verdict
        refreshBubbleStatus();
    });
    setSpeech(speech);
    refreshBubbleStatus();
}

SettingsModel::~SettingsModel() { *alive_ = false; }

void SettingsModel::setStore(core::DrovixStoreProvider* store) {
    if (store == link_.store()) return;
    link_.attachStore(store);
    emit storeChanged();
}

void SettingsModel::setClock(std::function<core::EpochMs()> clock) {
    clock_ = std::move(clock);
    refreshBubbleStatus();
}

void SettingsModel::setSpeech(speech::SpeechSettings* speech) {
    ownSpeechPending_ = false;
    if (speech_ == speech) return;
    if (speech_) disconnect(speech_, nullptr, this, nullptr);
    speech_ = speech;
    if (speech_) {
        connect(speech_, &speech::SpeechSettings::outputChanged, this, &SettingsModel::outputChanged);
        connect(speech_, &speech::SpeechSettings::previewNoteChanged, this, &SettingsModel::outputChanged);
    }
    emit outputChanged();
}

void SettingsModel::setShown(bool shown) {
    if (shown_ == shown) return;
    shown_ = shown;
    emit shownChanged();
    if (shown_) sectionShown();
    if (shown_) refreshBubbleStatus();
}

void SettingsModel::setSection(const QString& id) {
    const QString known = QString::fromLatin1(sectionInfo(id).id);
    if (known == section_) return;
    section_ = known;
    emit sectionChanged();
    if (shown_) sectionShown();
}

void SettingsModel::sectionShown() {
    if (section_ == QLatin1String("market")) readAlpacaStatus();
    if (section_ == QLatin1String("privacy")) readUsageService();
}

QVariantList SettingsModel::sections() const {
    QVariantList list;
    for (const auto& section : settings::kSections) {
        list.append(QVariantMap{{QStringLiteral("id"), QString::fromLatin1(section.id)},
                                {QStringLiteral("label"), QString::fromUtf8(section.label)},
                                {QStringLiteral("icon"), QString::fromUtf8(section.icon)}});
    }
    return list;
}

QString SettingsModel::sectionTitle() const { return QString::fromUtf8(sectionInfo(section_).label); }
QString SettingsModel::sectionSubtitle() const { return QString::fromUtf8(sectionInfo(section_).subtitle); }
QString SettingsModel::sectionIcon() const { return QString::fromUtf8(sectionInfo(section_).icon); }

QString SettingsModel::returnDisplayMode() const {
    if (singleChosenWithoutHoldings_ && !hasPositions()) return QStringLiteral("selectedPosition");
    return q(prefs().returnDisplayMode);
}

QString SettingsModel::returnModeHelp() const { return q(settings::returnModeHelp(returnDisplayMode().toStdString())); }

QStringList SettingsModel::positionNames() const {
    QStringList names;
    for (const auto& position : state().positions) names.append(q(position.name.empty() ? position.symbol : position.name));
    return names;
}

int SettingsModel::positionIndex() const {
    const auto id = settings::shownPositionId(state());
    const auto& positions = state().positions;
    for (std::size_t i = 0; id && i < positions.size(); ++i) {
        if (positions[i].id == *id) return static_cast<int>(i);
    }
    return -1;
}

QString SettingsModel::riseColor() const { return q(toneColorOf(1, prefs().priceColorStyle)); }
QString SettingsModel::fallColor() const { return q(toneColorOf(-1, prefs().priceColorStyle)); }

QVariantList SettingsModel::newsProviders() const {
    QVariantList list;
    const auto& enabled = prefs().newsProviders;
    for (const auto& provider : settings::kNewsProviders) {
        const bool on = std::find(enabled.begin(), enabled.end(), provider.id) != enabled.end();
        const QString label = QString::fromUtf8(provider.label);
        list.append(QVariantMap{{QStringLiteral("id"), QString::fromLatin1(provider.id)},
                                {QStringLiteral("label"), label},
                                {QStringLiteral("enabled"), on},
                                {QStringLiteral("text"), on ? QStringLiteral("✓ ") + label : label}});
    }
    return list;
}

QString SettingsModel::newsProvidersHelp() const { return q(settings::newsProvidersHelp(prefs().newsProviders)); }

QString SettingsModel::newsScopeHelp() const {
    return q(settings::newsScopeHelp(prefs().newsHoldingsOnly, prefs().newsProviders));
}

QStringList SettingsModel::pushIntervalTexts() const {
    QStringList texts;
    for (int minutes : settings::kNewsPushIntervals) texts.append(q(settings::pushIntervalText(minutes)));
    return texts;
}

int SettingsModel::pushIntervalIndex() const {
    int index = 0;
    for (int minutes : settings::kNewsPushIntervals) {
        if (minutes == prefs().newsPushIntervalMinutes) return index;
        ++index;
    }
    return -1;
}

QString SettingsModel::broadcastScopeHelp() const { return q(settings::broadcastScopeHelp(prefs().broadcastNewsScope)); }

bool SettingsModel::jin10Missing() const {
    const auto& enabled = prefs().newsProviders;
    return std::find(enabled.begin(), enabled.end(), "jin10Flash") == enabled.end();
}

QString SettingsModel::outputText() const {
    const QString name = speech_ ? speech_->outputName() : QString::fromUtf8(speech::kDetectingOutputName);
    return q(settings::outputLine(name.toStdString(), outputIsHeadphones(), headphonesOnly()).text);
}

bool SettingsModel::outputBlocked() const { return headphonesOnly() && !outputIsHeadphones(); }
bool SettingsModel::outputIsHeadphones() const { return speech_ && speech_->outputIsHeadphones(); }

QString SettingsModel::previewNote() const { return speech_ ? speech_->previewNote() : QString(); }

void SettingsModel::write(const core::Json& patch) {
    link_.update([patch](core::AppState state) { return core::setPreferences(std::move(state), patch); });
}

void SettingsModel::setPreference(const QString& key, const QVariant& value) {
    const core::Json json = core::fromVariant(value);
    if (key.isEmpty() || json.is_null()) return;  // clearing goes through the mode choice
    write(core::Json{{key.toStdString(), json}});
}

void SettingsModel::chooseReturnDisplayMode(const QString& mode) {
    singleChosenWithoutHoldings_ = mode == QLatin1String("selectedPosition") && !hasPositions();
    write(settings::returnDisplayModePatch(state(), mode.toStdString()));
    emit preferencesChanged();  // the shown mode may differ from what the store keeps
}

void SettingsModel::choosePosition(int index) {
    const auto& positions = state().positions;
    if (index < 0 || index >= static_cast<int>(positions.size())) return;
    write(core::Json{{"returnDisplayPositionID", positions[static_cast<std::size_t>(index)].id}});
}

void SettingsModel::chooseNewsPushInterval(int index) {
    if (index < 0 || index >= static_cast<int>(std::size(settings::kNewsPushIntervals))) return;
    write(core::Json{{"newsPushIntervalMinutes", settings::kNewsPushIntervals[index]}});
}

void SettingsModel::toggleNewsProvider(const QString& id) {
    if (auto next = settings::toggledNewsProviders(prefs().newsProviders, id.toStdString()))
        write(core::Json{{"newsProviders", *next}});
}

bool SettingsModel::previewBroadcast() {
    if (!speech_ || outputBlocked()) return false;
    const core::AppState& now = state();
    const double shownReturn = store() ? store()->displayedReturn() : core::displayedReturn(now, core::FxRateBook::shared().rates()).value;
    return speech_->preview(now, shownReturn);
}

void SettingsModel::refreshBubbleStatus() {
    const auto status = settings::bubbleMarketStatus(prefs().returnBubbleMarket, clock_ ? clock_() : core::nowEpochMs());
    const QString text = q(status.text);
    if (text == bubbleStatus_ && status.regular == bubbleOpen_) return;
    bubbleStatus_ = text;
    bubbleOpen_ = status.regular;
    emit bubbleStatusChanged();
}

void SettingsModel::readAlpacaStatus() {
    const int query = ++alpacaQuery_;
    if (!invoke_) {  // outside the host shell there is nothing to ask
        setAlpacaStatus(QString::fromUtf8(settings::alpacaSectionStatus(false)));
        return;
    }
    setAlpacaStatus(QString::fromUtf8(settings::alpacaSectionStatus(std::nullopt)));
    invoke_("has_alpaca_credentials", core::Json::object(),
            [this, alive = alive_, query](Result<std::string> answer) {
                if (!*alive || query != alpacaQuery_) return;
                const bool configured = answer && answer.value() == "true";
                setAlpacaStatus(QString::fromUtf8(settings::alpacaSectionStatus(configured)));
            });
}

void SettingsModel::readUsageService() {
    // Outside the host shell nothing is sent, which the default note says.
    if (usageServiceAsked_ || !invoke_) return;
    usageServiceAsked_ = true;
    invoke_("has_usage_service", core::Json::object(), [this, alive = alive_](Result<std::string> answer) {
        if (!*alive) return;
        const QString note = QString::fromStdString(settings::statisticsNote(answer && answer.value() == "true"));
        if (note == statisticsNote_) return;
        statisticsNote_ = note;
        emit statisticsNoteChanged();
    });
}

void SettingsModel::setAlpacaStatus(const QString& text) {
    if (alpacaStatus_ == text) return;
    alpacaStatus_ = text;
    emit alpacaStatusChanged();
}

bool SettingsModel::openDocument(const char* fileName) {
    const auto path = settings::installedDocument(fileName);
    if (path.empty() || !openLink_) return false;
    return openLink_(QUrl::fromLocalFile(QString::fromStdString(path.string())));
}

bool SettingsModel::openPrivacyPolicy() { return openDocument(settings::kPrivacyPolicyFile); }
bool SettingsModel::openThirdPartyNotices() { return openDocument(settings::kThirdPartyNoticesFile); }

void SettingsModel::setLaunchAtLogin(bool enabled) {
    // The entry runs this very program: /usr/bin/tazzle once installed.
    const AutostartWriter writer = writeAutostart_ ? writeAutostart_ : [](bool on) {
        return autostart::apply(on, autostart::entryPath(),
                                QCoreApplication::applicationFilePath().toStdString());
    };
    const Status written = writer(enabled);
    const QString error = written ? QString() : QStringLiteral("无法更新开机自动启动：") + q(written.error());
    if (error != launchAtLoginError_) {
        launchAtLoginError_ = error;
        emit launchAtLoginErrorChanged();
    }
    if (written) write(core::Json{{"launchAtLogin", enabled}});
    else emit preferencesChanged();  // the switch goes back to the stored value
}

}  // namespace drovix::panels
