// The seam between what the program decides to say and the synthesiser that
// says it. The real engine speaks through Qt TextToSpeech; tests use
// RecordingSpeechEngine and read back what would have been spoken.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace drovix::speech {

// Whether the synthesiser took a text: only then does it count as spoken.
using SpeechAnswer = std::function<void(bool accepted)>;

class SpeechEngine : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // False while nothing can be spoken: no synthesiser, or one that failed
    // to open and is not to be tried again yet.
    virtual bool available() = 0;
    // Speaks `text` in Mandarin at the broadcast rate; does not cut off what
    // is being spoken (the caller cancels first). `answer`, when given, runs
    // once on this thread, at once or later (a synthesiser may still have to
    // open); never after the engine is gone.
    virtual void speak(const QString& text, SpeechAnswer answer) = 0;
    // Stops the current utterance and drops any queued one.
    virtual void cancel() = 0;
    virtual bool speaking() const = 0;
    // Why the last attempt could not speak, in the user's words; empty while
    // speech works.
    virtual QString problem() const { return {}; }

signals:
    void speakingChanged();
};

// Rate of the broadcast voice relative to the synthesiser's normal speed.
inline constexpr double kBroadcastRelativeRate = 0.95;

// Qt's rate runs from -1 to 1 around the normal speed 0; the speech-dispatcher
// modules treat -1 as about half and +1 as about double the normal speed, so
// a relative rate maps linearly on each side of normal.
double qtRateFor(double relativeRate);

}  // namespace drovix::speech
