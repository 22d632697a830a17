#include "speech/qt_speech_engine.h"

#include <QLocale>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QThread>
#include <QVoice>

#include <algorithm>
#include <optional>

Q_LOGGING_CATEGORY(lcSpeech, "drovix.speech", QtWarningMsg)

namespace drovix::speech {
namespace {

constexpr char kPreferredBackend[] = "speechd";
// How long the exit waits for a synthesiser that does not answer.
constexpr int kShutdownWaitMs = 1000;
constexpr core::EpochMs kFirstReopenDelayMs = 30'000;
constexpr core::EpochMs kLongestReopenDelayMs = 600'000;
constexpr char kOpenFailedText[] = "无法打开语音合成（speech-dispatcher），稍后会自动重试";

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

class QtBackend final : public SpeechBackend {
public:
    Result<QString> open() override {
        const QStringList engines = QTextToSpeech::availableEngines();
        if (engines.isEmpty()) return fail("no text-to-speech backend installed");
        tts_ = engines.contains(QLatin1String(kPreferredBackend))
                       ? std::make_unique<QTextToSpeech>(QLatin1String(kPreferredBackend))
                       : std::make_unique<QTextToSpeech>();
        if (tts_->state() == QTextToSpeech::Error) {
            const std::string reason = "text-to-speech unavailable: " + tts_->errorString().toStdString();
            tts_.reset();
            return fail(reason);
        }
        connect(tts_.get(), &QTextToSpeech::stateChanged, this, &SpeechBackend::stateChanged);
        QString voiceName;
        if (const auto voice = chineseVoice(*tts_)) {
            tts_->setVoice(*voice);
            voiceName = voice->name();
        } else {
            tts_->setLocale(QLocale(QLocale::Chinese, QLocale::China));
            qCInfo(lcSpeech) << "no Chinese voice listed; speaking with the default for zh-CN";
        }
        tts_->setRate(qtRateFor(kBroadcastRelativeRate));
        return voiceName;
    }
    void say(const QString& text) override { tts_->say(text); }
    void stop() override { tts_->stop(); }

private:
    std::unique_ptr<QTextToSpeech> tts_;
};

}  // namespace

double qtRateFor(double relativeRate) {
    const double rate = relativeRate < 1 ? (relativeRate - 1) / 0.5 : relativeRate - 1;
    return std::clamp(rate, -1.0, 1.0);
}

SpeechBackendFactory qtSpeechBackend() {
    return [] { return std::make_unique<QtBackend>(); };
}

core::EpochMs reopenDelay(int failedOpens) {
    core::EpochMs delay = kFirstReopenDelayMs;
    for (int i = 1; i < failedOpens && delay < kLongestReopenDelayMs; ++i) delay *= 2;
    return std::min(delay, kLongestReopenDelayMs);
}

// Owns the backend on the synthesiser's thread; every call arrives queued.
// After a failed open it refuses every text until the engine, its back-off
// over, asks for another attempt.
class SpeechWorker : public QObject {
    Q_OBJECT
public:
    explicit SpeechWorker(SpeechBackendFactory makeBackend) : makeBackend_(std::move(makeBackend)) {}

    void say(quint64 ticket, const QString& text) {
        if (!backend_ && !failed_) open();
        if (backend_) backend_->say(text);
        emit answered(ticket, backend_ != nullptr);
    }
    void stop() {
        if (backend_) backend_->stop();
    }
    void allowReopen() { failed_ = false; }

signals:
    void opened(bool ok, const QString& voiceName);
    void answered(quint64 ticket, bool accepted);
    void stateChanged(QTextToSpeech::State state);

private:
    void open() {
        backend_ = makeBackend_();
        auto voice = backend_->open();
        if (!voice) {
            qCWarning(lcSpeech).noquote() << QString::fromStdString(voice.error());
            backend_.reset();
            failed_ = true;
            emit opened(false, {});
            return;
        }
        connect(backend_.get(), &SpeechBackend::stateChanged, this, &SpeechWorker::stateChanged);
        emit opened(true, voice.value());
    }

    SpeechBackendFactory makeBackend_;
    std::unique_ptr<SpeechBackend> backend_;
    bool failed_ = false;
};

QtSpeechEngine::QtSpeechEngine(QObject* parent) : QtSpeechEngine(qtSpeechBackend(), core::Timeline::system(), parent) {}

QtSpeechEngine::QtSpeechEngine(SpeechBackendFactory makeBackend, core::Timeline& timeline, QObject* parent)
    : SpeechEngine(parent), timeline_(timeline) {
    thread_ = new QThread();
    thread_->setObjectName(QStringLiteral("drovix-speech"));
    worker_ = new SpeechWorker(std::move(makeBackend));
    worker_->moveToThread(thread_);
    // The synthesiser is closed on its own thread as that thread ends.
    connect(thread_, &QThread::finished, worker_, &QObject::deleteLater);
    connect(worker_, &SpeechWorker::opened, this, &QtSpeechEngine::openFinished);
    connect(worker_, &SpeechWorker::answered, this, &QtSpeechEngine::answered);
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

bool QtSpeechEngine::available() {
    return opened_ || opening_ || failedOpens_ == 0 || timeline_.now() >= reopenAt_;
}

void QtSpeechEngine::speak(const QString& text, SpeechAnswer answer) {
    if (!available()) {
        if (answer) answer(false);
        return;
    }
    // Texts handed over while an attempt runs wait for it, not for another.
    if (!opened_ && !opening_) {
        opening_ = true;
        if (failedOpens_ > 0)
            QMetaObject::invokeMethod(worker_, [worker = worker_] { worker->allowReopen(); }, Qt::QueuedConnection);
    }
    const quint64 ticket = ++nextTicket_;
    waiting_.insert(ticket, std::move(answer));
    QMetaObject::invokeMethod(worker_, [worker = worker_, ticket, text] { worker->say(ticket, text); },
                              Qt::QueuedConnection);
    setSpeaking(true);
}

void QtSpeechEngine::cancel() {
    QMetaObject::invokeMethod(worker_, [worker = worker_] { worker->stop(); }, Qt::QueuedConnection);
    // Qt 6.4's speech-dispatcher backend stays "speaking" after a stop, so a
    // cancel counts as the end of the utterance here.
    setSpeaking(false);
}

void QtSpeechEngine::openFinished(bool ok, const QString& voiceName) {
    opening_ = false;
    opened_ = ok;
    voiceName_ = voiceName;
    if (ok) {
        failedOpens_ = 0;
        problem_.clear();
    } else {
        ++failedOpens_;
        reopenAt_ = timeline_.now() + reopenDelay(failedOpens_);
        problem_ = QString::fromUtf8(kOpenFailedText);
        setSpeaking(false);
    }
    emit openedChanged();
}

void QtSpeechEngine::answered(quint64 ticket, bool accepted) {
    SpeechAnswer answer = waiting_.take(ticket);
    if (!accepted && waiting_.isEmpty()) setSpeaking(false);
    if (answer) answer(accepted);
}

void QtSpeechEngine::setSpeaking(bool speaking) {
    if (speaking_ == speaking) return;
    speaking_ = speaking;
    emit speakingChanged();
}

}  // namespace drovix::speech

#include "qt_speech_engine.moc"
