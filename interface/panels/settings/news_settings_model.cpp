/*
 * Turns the news and broadcast preferences, plus the state of the shared speaker, into values the
 * settings window can bind to. Values are computed on each read, so nothing here caches a
 * preference: a choice goes out through write(), and the window reads again when a change signal
 * arrives. The sound output lines depend on two sources, the stored headphones-only preference and
 * the speaker, and changes from either are funnelled into outputChanged. setSpeech may be called
 * again at any time, with null as well.
 */
#include "panels/settings/news_settings_model.h"

#include <algorithm>

#include "core/fx_rate_book.h"
#include "state/state_actions.h"
#include "panels/settings/settings_rules.h"
#include "speech/speech_settings.h"

namespace drovix::panels {

NewsSettingsModel::NewsSettingsModel(SettingsContext& context, QObject* parent) : SettingsSection("news", context, parent) {
    // Headphones-only decides the verdict.
    connect(&link(), &StateLink::changed, this, &NewsSettingsModel::outputChanged);
}

void NewsSettingsModel::setSpeech(speech::SpeechSettings* speech) {
    if (speech_ == speech) return;
    // The null signal and slot drop both connections made below at once; otherwise a replaced
    // speaker would go on triggering outputChanged here.
    if (speech_) disconnect(speech_, nullptr, this, nullptr);
    speech_ = speech;
    if (speech_) {
        connect(speech_, &speech::SpeechSettings::outputChanged, this, &NewsSettingsModel::outputChanged);
        connect(speech_, &speech::SpeechSettings::previewNoteChanged, this, &NewsSettingsModel::outputChanged);
    }
    emit outputChanged();
}

QVariantList NewsSettingsModel::newsProviders() const {
    QVariantList list;
    const auto& enabled = prefs().newsProviders;
    for (const auto& provider : settings::kNewsProviders) {
        const bool on = std::find(enabled.begin(), enabled.end(), provider.id) != enabled.end();
        const QString label = QString::fromUtf8(provider.label);
        list.append(QVariantMap{{QStringLiteral("id"), QString::fromLatin1(provider.id)},
                                {QStringLiteral("label"), label},
                                {QStringLiteral("enabled"), on}});
    }
    return list;
}

QString NewsSettingsModel::newsProvidersHelp() const { return q(settings::newsProvidersHelp(prefs().newsProviders)); }

QString NewsSettingsModel::newsScopeHelp() const {
    return q(settings::newsScopeHelp(prefs().newsHoldingsOnly, prefs().newsProviders));
}

QStringList NewsSettingsModel::pushIntervalTexts() const {
    QStringList texts;
    for (int minutes : settings::kNewsPushIntervals) texts.append(q(settings::pushIntervalText(minutes)));
    return texts;
}

int NewsSettingsModel::pushIntervalIndex() const {
    int index = 0;
    for (int minutes : settings::kNewsPushIntervals) {
        if (minutes == prefs().newsPushIntervalMinutes) return index;
        ++index;
    }
    // A stored interval that isn't one of the offered choices selects no entry, rather than a
    // wrong one.
    return -1;
}

QString NewsSettingsModel::broadcastScopeHelp() const {
    return q(settings::broadcastScopeHelp(prefs().broadcastNewsScope));
}

bool NewsSettingsModel::jin10Missing() const {
    const auto& enabled = prefs().newsProviders;
    return std::find(enabled.begin(), enabled.end(), "jin10Flash") == enabled.end();
}

QString NewsSettingsModel::outputText() const {
    // Without a speaker the line shows the detecting text as the device name, and
    // outputIsHeadphones() is false.
    const QString name = speech_ ? speech_->outputName() : QString::fromUtf8(speech::kDetectingOutputName);
    return q(settings::outputLine(name.toStdString(), outputIsHeadphones(), headphonesOnly()).text);
}

// A missing speaker counts as not being headphones, so headphones-only blocks the output until a
// device is known.
bool NewsSettingsModel::outputBlocked() const { return headphonesOnly() && !outputIsHeadphones(); }
bool NewsSettingsModel::outputIsHeadphones() const { return speech_ && speech_->outputIsHeadphones(); }
QString NewsSettingsModel::previewNote() const { return speech_ ? speech_->previewNote() : QString(); }

void NewsSettingsModel::chooseNewsPushInterval(int index) {
    // The index comes from QML, where -1 can mean no selection; anything outside the table is
    // ignored. The cast avoids comparing a signed index with an unsigned size.
    if (index < 0 || index >= static_cast<int>(std::size(settings::kNewsPushIntervals))) return;
    write(core::Json{{"newsPushIntervalMinutes", settings::kNewsPushIntervals[index]}});
}

void NewsSettingsModel::toggleNewsProvider(const QString& id) {
    // An empty result means the toggle is refused, as when it would switch off the last enabled
    // provider; nothing is written then.
    if (auto next = settings::toggledNewsProviders(prefs().newsProviders, id.toStdString()))
        write(core::Json{{"newsProviders", *next}});
}

bool NewsSettingsModel::previewBroadcast() {
    if (!speech_ || outputBlocked()) return false;
    const core::AppState& now = state();
    // The store's own displayed return is preferred; with no store attached it is worked out from
    // the state and the shared exchange rates.
    auto* store = link().store();
    const double shownReturn =
        store ? store->displayedReturn() : core::displayedReturn(now, core::FxRateBook::shared().rates()).value;
    return speech_->preview(now, shownReturn);
}

}  // namespace drovix::panels
