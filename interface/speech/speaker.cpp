#include "speaker.h"

#include <QCoreApplication>

#include "audio_output_watcher.h"
#include "qt_speech_engine.h"

namespace drovix::speech {

Speaker::Speaker(SpeechEngine* engine, OutputMonitor* monitor, QObject* parent)
    : QObject(parent), engine_(engine), monitor_(monitor) {
    if (monitor_) connect(monitor_, &OutputMonitor::changed, this, &Speaker::outputChanged);
}

AudioOutput Speaker::output() const { return monitor_ ? monitor_->current() : AudioOutput{kNoOutputName, false}; }

bool Speaker::speak(const std::string& text, bool headphonesRequired, SpeechAnswer answer) {
    if (!engine_ || !engine_->available()) return false;
    engine_->cancel();
    if (headphonesRequired && !headphonesPresent()) return false;
    engine_->speak(QString::fromStdString(text), std::move(answer));
    return true;
}

QString Speaker::speechProblem() const {
    if (!engine_) return QStringLiteral("本机没有语音合成");
    return engine_->problem();
}

void Speaker::cancelAll() {
    if (engine_) engine_->cancel();
}

std::function<void(const std::string&, bool)> Speaker::speakCallback() {
    QPointer<Speaker> self = this;
    return [self](const std::string& text, bool headphonesRequired) {
        if (self) self->speak(text, headphonesRequired);
    };
}

Speaker* Speaker::shared() {
    static QPointer<Speaker> instance;
    if (!instance) {
        auto* app = QCoreApplication::instance();
        auto* engine = new QtSpeechEngine(app);
        auto* monitor = new AudioOutputWatcher(app);
        instance = new Speaker(engine, monitor, app);
    }
    return instance;
}

}  // namespace drovix::speech
