// A speech engine that only records: what was spoken, how often speech was
// cancelled, and whether it is "speaking" (from speak until cancel or finish).
#pragma once

#include <QStringList>

#include "speech_engine.h"

namespace drovix::speech {

class RecordingSpeechEngine final : public SpeechEngine {
public:
    using SpeechEngine::SpeechEngine;

    bool available() override { return available_; }
    void speak(const QString& text) override {
        spoken.append(text);
        setSpeaking(true);
    }
    void cancel() override {
        ++cancels;
        setSpeaking(false);
    }
    bool speaking() const override { return speaking_; }

    void setAvailable(bool available) { available_ = available; }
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
    bool speaking_ = false;
};

}  // namespace drovix::speech
