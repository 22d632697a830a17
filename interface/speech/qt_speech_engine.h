// Speech through Qt TextToSpeech, preferring the speech-dispatcher backend
// (espeak-ng's Mandarin voice on Debian). The synthesiser lives on a thread
// of its own and is opened on first use: opening speech-dispatcher can take
// seconds (it may have to start) or hang, and the GUI must not wait for it.
//
// A text counts as spoken only once the synthesiser took it. An open that
// fails refuses the texts waiting for it and is tried again with the first
// text after a back-off (30 s, doubling up to 10 min); until then the engine
// is unavailable and says why.
#pragma once

#include <QHash>
#include <QString>
#include <QTextToSpeech>

#include <functional>
#include <memory>

#include "core/timeline.h"
#include "host/commands/result.h"
#include "speech/speech_engine.h"

class QThread;

namespace drovix::speech {

class SpeechWorker;

// The synthesiser itself. Made, opened and used on the speech thread only.
class SpeechBackend : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // The voice chosen ("" when the synthesiser speaks its default for
    // zh-CN), or why it cannot speak (for the log).
    virtual Result<QString> open() = 0;
    virtual void say(const QString& text) = 0;
    virtual void stop() = 0;

signals:
    void stateChanged(QTextToSpeech::State state);
};
using SpeechBackendFactory = std::function<std::unique_ptr<SpeechBackend>()>;

// Qt TextToSpeech as the backend.
SpeechBackendFactory qtSpeechBackend();

// Waits before the n-th attempt to open again after n failed ones.
core::EpochMs reopenDelay(int failedOpens);

class QtSpeechEngine final : public SpeechEngine {
    Q_OBJECT
public:
    // Qt TextToSpeech and the system clock.
    explicit QtSpeechEngine(QObject* parent = nullptr);
    // The clock decides when a failed open may be tried again.
    QtSpeechEngine(SpeechBackendFactory makeBackend, core::Timeline& timeline, QObject* parent = nullptr);
    ~QtSpeechEngine() override;

    bool available() override;
    void speak(const QString& text, SpeechAnswer answer) override;
    void cancel() override;
    bool speaking() const override { return speaking_; }
    QString problem() const override { return problem_; }

    // Known once opened: the voice chosen for broadcasts ("" when the
    // synthesiser lists no Chinese voice and speaks its default for zh-CN),
    // and the state the backend last reported.
    bool opened() const { return opened_; }
    QString voiceName() const { return voiceName_; }
    QTextToSpeech::State backendState() const { return backendState_; }

signals:
    void openedChanged();

private:
    void setSpeaking(bool speaking);
    void openFinished(bool ok, const QString& voiceName);
    void answered(quint64 ticket, bool accepted);

    core::Timeline& timeline_;
    QThread* thread_ = nullptr;
    SpeechWorker* worker_ = nullptr;  // lives on thread_
    bool opened_ = false;
    bool opening_ = false;  // from the first text handed over until the open's outcome
    int failedOpens_ = 0;
    core::EpochMs reopenAt_ = 0;
    bool speaking_ = false;
    QString problem_;
    QString voiceName_;
    QTextToSpeech::State backendState_ = QTextToSpeech::Ready;
    quint64 nextTicket_ = 0;
    QHash<quint64, SpeechAnswer> waiting_;  // texts handed over, not yet answered
};

}  // namespace drovix::speech
