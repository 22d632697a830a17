#include "speech/speech_settings.h"

#include "core/store_provider.h"
#include "speech/broadcast_text.h"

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
    const int run = ++previewRun_;
    setPreviewNote({});
    if (!speaker_) return false;
    QPointer<SpeechSettings> self(this);
    const bool handedOver = speaker_->speak(previewText(state, displayedReturn), state.preferences.headphonesOnly,
                                            [self, run](bool accepted) {
                                                if (self && run == self->previewRun_ && !accepted) self->noteSilence();
                                            });
    // Headphones required and none present: the output line says so already.
    const bool waitsForHeadphones = state.preferences.headphonesOnly && !speaker_->headphonesPresent();
    if (!handedOver && !waitsForHeadphones) noteSilence();
    return handedOver;
}

void SpeechSettings::noteSilence() {
    const QString problem = speaker_ ? speaker_->speechProblem() : QString();
    setPreviewNote(QStringLiteral("试听没有声音：") + (problem.isEmpty() ? QStringLiteral("语音合成不可用") : problem));
}

void SpeechSettings::setPreviewNote(const QString& note) {
    if (note == previewNote_) return;
    previewNote_ = note;
    emit previewNoteChanged();
}

}  // namespace drovix::speech
