// Speech through Qt TextToSpeech, preferring the speech-dispatcher backend
// (espeak-ng's Mandarin voice on Debian). The synthesiser lives on a thread
// of its own and is opened on first use: opening speech-dispatcher can take
// seconds (it may have to start) or hang, and the GUI must not wait for it.
#pragma once

#include <QString>
#include <QTextToSpeech>

#include "speech_engine.h"

class QThread;

namespace drovix::speech {

class SpeechWorker;

class QtSpeechEngine final : public SpeechEngine {
    Q_OBJECT
public:
    explicit QtSpeechEngine(QObject* parent = nullptr);
    ~QtSpeechEngine() override;

    // True until the synthesiser has failed to open.
    bool available() override { return !failed_; }
    void speak(const QString& text) override;
    void cancel() override;
    bool speaking() const override { return speaking_; }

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

    QThread* thread_ = nullptr;
    SpeechWorker* worker_ = nullptr;  // lives on thread_
    bool opened_ = false;
    bool failed_ = false;
    bool speaking_ = false;
    QString voiceName_;
    QTextToSpeech::State backendState_ = QTextToSpeech::Ready;
};

}  // namespace drovix::speech
