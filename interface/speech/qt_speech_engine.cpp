#include "qt_speech_engine.h"

#include <QLocale>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QThread>
#include <QVoice>

#include <algorithm>
#include <memory>
#include <optional>

Q_LOGGING_CATEGORY(lcSpeech, "drovix.speech", QtWarningMsg)

namespace drovix::speech {
namespace {

constexpr char kPreferredBackend[] = "speechd";
// How long the exit waits for a synthesiser that does not answer.
constexpr int kShutdownWaitMs = 1000;

bool isChinese(const QLocale& locale) { return locale.language() == QLocale::Chinese; }

// The first voice of a Chinese locale; else, among the voices whose tag Qt
// could not read (speech-dispatcher reports espeak-ng's Mandarin as "cmn",
// which Qt files under the C locale), the first Mandarin one by name, then
// any Chinese one.
std::optional<QVoice> chineseVoice(QTextToSpeech& tts) {
    const QList<QLocale> locales = tts.availableLocales();
    for (const QLocale& locale : locales) {
        if (!isChinese(locale)) continue;
        tts.setLocale(locale);
        if (const auto voices = tts.availableVoices(); !voices.isEmpty()) return voices.front();
    }
    if (!locales.contains(QLocale::c())) return std::nullopt;
    tts.setLocale(QLocale::c());
    const QList<QVoice> untagged = tts.availableVoices();
    for (const QString& word : {QStringLiteral("mandarin"), QStringLiteral("chinese")})
        for (const QVoice& voice : untagged)
            if (voice.name().contains(word, Qt::CaseInsensitive)) return voice;
    return std::nullopt;
}

}  // namespace

double qtRateFor(double relativeRate) {
    const double rate = relativeRate < 1 ? (relativeRate - 1) / 0.5 : relativeRate - 1;
    return std::clamp(rate, -1.0, 1.0);
}

// Owns the QTextToSpeech on the synthesiser's thread; every call arrives queued.
class SpeechWorker : public QObject {
    Q_OBJECT
public:
    void say(const QString& text) {
        if (auto* tts = open()) tts->say(text);
    }
    void stop() {
        if (tts_) tts_->stop();
    }

signals:
    void opened(bool ok, const QString& voiceName);
    void stateChanged(QTextToSpeech::State state);

private:
    QTextToSpeech* open() {
        if (triedOpen_) return tts_.get();
        triedOpen_ = true;
        const QStringList engines = QTextToSpeech::availableEngines();
        if (engines.isEmpty()) {
            qCWarning(lcSpeech) << "no text-to-speech backend installed";
            emit opened(false, {});
            return nullptr;
        }
        tts_ = engines.contains(QLatin1String(kPreferredBackend))
                       ? std::make_unique<QTextToSpeech>(QLatin1String(kPreferredBackend))
                       : std::make_unique<QTextToSpeech>();
        if (tts_->state() == QTextToSpeech::Error) {
            qCWarning(lcSpeech).noquote() << "text-to-speech unavailable:" << tts_->errorString();
            tts_.reset();
            emit opened(false, {});
            return nullptr;
        }
        connect(tts_.get(), &QTextToSpeech::stateChanged, this, &SpeechWorker::stateChanged);
        QString voiceName;
        if (const auto voice = chineseVoice(*tts_)) {
            tts_->setVoice(*voice);
            voiceName = voice->name();
        } else {
            tts_->setLocale(QLocale(QLocale::Chinese, QLocale::China));
            qCInfo(lcSpeech) << "no Chinese voice listed; speaking with the default for zh-CN";
        }
        tts_->setRate(qtRateFor(kBroadcastRelativeRate));
        emit opened(true, voiceName);
        return tts_.get();
    }

    std::unique_ptr<QTextToSpeech> tts_;
    bool triedOpen_ = false;
};

QtSpeechEngine::QtSpeechEngine(QObject* parent) : SpeechEngine(parent) {
    thread_ = new QThread();
    thread_->setObjectName(QStringLiteral("drovix-speech"));
    worker_ = new SpeechWorker();
    worker_->moveToThread(thread_);
    // The synthesiser is closed on its own thread as that thread ends.
    connect(thread_, &QThread::finished, worker_, &QObject::deleteLater);
    connect(worker_, &SpeechWorker::opened, this, [this](bool ok, const QString& voiceName) {
        opened_ = ok;
        failed_ = !ok;
        voiceName_ = voiceName;
        if (!ok) setSpeaking(false);
        emit openedChanged();
    });
    connect(worker_, &SpeechWorker::stateChanged, this, [this](QTextToSpeech::State state) {
        backendState_ = state;
        if (state != QTextToSpeech::Speaking) setSpeaking(false);
    });
    thread_->start();
}

QtSpeechEngine::~QtSpeechEngine() {
    thread_->quit();
    if (thread_->wait(kShutdownWaitMs)) {
        delete thread_;
    } else {
        // A synthesiser stuck in its backend must not hold up the exit; the
        // thread and its objects are left to the end of the process.
        qCWarning(lcSpeech) << "speech thread did not end; leaving it";
    }
}

void QtSpeechEngine::speak(const QString& text) {
    if (failed_) return;
    QMetaObject::invokeMethod(worker_, [worker = worker_, text] { worker->say(text); }, Qt::QueuedConnection);
    setSpeaking(true);
}

void QtSpeechEngine::cancel() {
    QMetaObject::invokeMethod(worker_, [worker = worker_] { worker->stop(); }, Qt::QueuedConnection);
    // Qt 6.4's speech-dispatcher backend stays "speaking" after a stop, so a
    // cancel counts as the end of the utterance here.
    setSpeaking(false);
}

void QtSpeechEngine::setSpeaking(bool speaking) {
    if (speaking_ == speaking) return;
    speaking_ = speaking;
    emit speakingChanged();
}

}  // namespace drovix::speech

#include "qt_speech_engine.moc"
