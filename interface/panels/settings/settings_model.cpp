#include "panels/settings/settings_model.h"

#include "panels/settings/settings_rules.h"
#include "speech/speech_settings.h"
#include "viewkit/current_host_calls.h"

namespace drovix::panels {
namespace {

const settings::SectionInfo& sectionInfo(const QString& id) {
    for (const auto& section : settings::kSections) {
        if (id == QLatin1String(section.id)) return section;
    }
    return settings::kSections[0];
}

}  // namespace

SettingsModel::SettingsModel(QObject* parent) : SettingsModel(hostCalls(), core::nowEpochMs, nullptr, parent) {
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

SettingsModel::SettingsModel(HostCalls calls, std::function<core::EpochMs()> clock,
                             speech::SpeechSettings* speech, QObject* parent)
    : QObject(parent), context_{{}, std::move(calls), std::move(clock)} {
    setSpeech(speech);
}

void SettingsModel::setStore(core::DrovixStoreProvider* store) {
    if (store == context_.link.store()) return;
    context_.link.attachStore(store);
    emit storeChanged();
}

void SettingsModel::setClock(std::function<core::EpochMs()> clock) {
    context_.clock = std::move(clock);
    pet_.refreshBubbleStatus();
}

void SettingsModel::setSpeech(speech::SpeechSettings* speech) {
    ownSpeechPending_ = false;
    news_.setSpeech(speech);
}

void SettingsModel::setShown(bool shown) {
    if (shown_ == shown) return;
    shown_ = shown;
    emit shownChanged();
    if (!shown_) return;
    sectionShown();
    pet_.refreshBubbleStatus();
}

void SettingsModel::setSection(const QString& id) {
    const QString known = QString::fromLatin1(sectionInfo(id).id);
    if (known == section_) return;
    section_ = known;
    emit sectionChanged();
    if (shown_) sectionShown();
}

void SettingsModel::sectionShown() {
    for (SettingsSection* section : std::initializer_list<SettingsSection*>{&market_, &news_, &pet_, &privacy_}) {
        if (section_ == QLatin1String(section->id())) section->shown();
    }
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

}  // namespace drovix::panels
