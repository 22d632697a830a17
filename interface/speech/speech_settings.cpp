#include "speech_settings.h"

#include "broadcast_text.h"
#include "store_provider.h"

namespace drovix::speech {

SpeechSettings::SpeechSettings(QObject* parent) : SpeechSettings(Speaker::shared(), parent) {}

SpeechSettings::SpeechSettings(Speaker* speaker, QObject* parent) : QObject(parent), speaker_(speaker) {
    if (speaker_) connect(speaker_, &Speaker::outputChanged, this, &SpeechSettings::refresh);
    refresh();
}

void SpeechSettings::setWatching(bool watching) {
    if (watching_ == watching) return;
    watching_ = watching;
    emit watchingChanged();
    refresh();
}

void SpeechSettings::refresh() {
    if (!watching_) return;
    AudioOutput next = !speaker_                   ? AudioOutput{kNoOutputName, false}
                       : speaker_->outputSettled() ? speaker_->output()
                                                   : AudioOutput{kDetectingOutputName, false};
    if (next == output_) return;
    output_ = std::move(next);
    emit outputChanged();
}

bool SpeechSettings::preview(core::DrovixStoreProvider* store) {
    return store && preview(store->state(), store->displayedReturn());
}

bool SpeechSettings::preview(const core::AppState& state, double displayedReturn) {
    if (!speaker_) return false;
    return speaker_->speak(previewText(state, displayedReturn), state.preferences.headphonesOnly);
}

}  // namespace drovix::speech
