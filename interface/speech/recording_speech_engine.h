// A speech engine that only records: what was spoken, how often speech was
// cancelled, and whether it is "speaking" (from speak until cancel or finish).
#pragma once

#include <QStringList>

#include "speech/speech_engine.h"

namespace drovix::speech {

class RecordingSpeechEngine final : public SpeechEngine {
public:
    using SpeechEngine::SpeechEngine;

    bool available() override { return available_; }
    // Answers at once: taken, unless refusing.
    void speak(const QString& text, SpeechAnswer answer) override {
        if (refusing_) {
            if (answer) answer(false);
            return;
        }
        spoken.append(text);
        setSpeaking(true);
        if (answer) answer(true);
    }
    void cancel() override {
        ++cancels;
        setSpeaking(false);
    }
    bool speaking() const override { return speaking_; }
    QString problem() const override { return problem_; }

    void setAvailable(bool available) { available_ = available; }
    // Takes texts but refuses them, as a synthesiser that failed to open.
    void setRefusing(bool refusing, QString problem = {}) {
        refusing_ = refusing;
        problem_ = std::move(problem);
    }
    // The utterance ran to its end.
    void finish() { setSpeaking(false); }

    QStringList spoken;
    int cancels = 0;

private:
    void setSpeaking(bool speaking) {
        if (speaking_ == speaking) return;
        speaking_ = speaking;
        emit speakingChanged();
    }
    bool available_ = true;
    bool refusing_ = false;
    QString problem_;
    bool speaking_ = false;
};

}  // namespace drovix::speech
