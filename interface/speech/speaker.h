// The one speaking operation of the program: news broadcasts, spoken price
// alerts, the holdings-move notice and the settings window's preview all go
// through it, so a new text always cuts off the one still being spoken.
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <string>

#include "speech/audio_output.h"
#include "speech/speech_engine.h"

namespace drovix::speech {

class Speaker : public QObject {
    Q_OBJECT
public:
    // Either part may be missing: no engine speaks nothing, no monitor means
    // no output was detected.
    Speaker(SpeechEngine* engine, OutputMonitor* monitor, QObject* parent = nullptr);
    // Each part made on its first use: the synthesiser opens a connection to
    // the speech service and the output watcher one to the sound server, and
    // a pet whose user keeps speech off needs neither. The monitor is made
    // when the output is asked for (or prepare()), the engine when a text is
    // first spoken; cancelling before then does nothing.
    Speaker(std::function<SpeechEngine*()> makeEngine, std::function<OutputMonitor*()> makeMonitor,
            QObject* parent = nullptr);

    AudioOutput output() const;
    bool headphonesPresent() const { return output().isHeadphones; }
    // Whether the output detection has answered; until then the output is
    // the device label's verdict only.
    bool outputSettled() const;

    // Cancels what is being spoken and speaks `text`; with `headphonesRequired`
    // and no headphones it only cancels. True when the text was handed to the
    // synthesiser; `answer` then says whether it took it (false when it could
    // not open), at once or later. Not called when this returns false.
    bool speak(const std::string& text, bool headphonesRequired, SpeechAnswer answer = {});
    void cancelAll();
    // Why nothing could be spoken last time, in the user's words; empty while
    // speech works.
    QString speechProblem() const;

    // For callers that only hand a text over: speak(text, headphonesRequired),
    // its result dropped. Safe to keep after the speaker is gone.
    std::function<void(const std::string&, bool)> speakCallback();

    // Starts watching the output now, for a caller that may speak soon
    // (speech was turned on), so the output is known by then.
    void prepare() const;
    bool engineMade() const { return !makeEngine_; }
    bool monitorMade() const { return !makeMonitor_; }

    // The program's speaker: Qt TextToSpeech and this session's audio output,
    // made on first use on the GUI thread and kept until the application ends.
    static Speaker* shared();

signals:
    void outputChanged();

private:
    void adoptMonitor(OutputMonitor* monitor) const;
    SpeechEngine* engine() const;

    mutable std::function<SpeechEngine*()> makeEngine_;
    mutable std::function<OutputMonitor*()> makeMonitor_;
    mutable QPointer<SpeechEngine> engine_;
    mutable QPointer<OutputMonitor> monitor_;
};

}  // namespace drovix::speech
