#include "speech/speaker.h"

#include <QCoreApplication>

#include <utility>

#include "speech/audio_output_watcher.h"
#include "speech/qt_speech_engine.h"

namespace drovix::speech {

Speaker::Speaker(SpeechEngine* engine, OutputMonitor* monitor, QObject* parent) : QObject(parent), engine_(engine) {
    adoptMonitor(monitor);
}

Speaker::Speaker(std::function<SpeechEngine*()> makeEngine, std::function<OutputMonitor*()> makeMonitor,
                 QObject* parent)
    : QObject(parent), makeEngine_(std::move(makeEngine)), makeMonitor_(std::move(makeMonitor)) {}

void Speaker::adoptMonitor(OutputMonitor* monitor) const {
    monitor_ = monitor;
    if (monitor_) connect(monitor_, &OutputMonitor::changed, this, &Speaker::outputChanged);
}

void Speaker::prepare() const {
    if (auto make = std::exchange(makeMonitor_, nullptr)) adoptMonitor(make());
}

SpeechEngine* Speaker::engine() const {
    if (auto make = std::exchange(makeEngine_, nullptr)) engine_ = make();
    return engine_;
}

AudioOutput Speaker::output() const {
    prepare();
    return monitor_ ? monitor_->current() : AudioOutput{kNoOutputName, false};
}

bool Speaker::outputSettled() const {
    prepare();
    return !monitor_ || monitor_->settled();
}

bool Speaker::speak(const std::string& text, bool headphonesRequired, SpeechAnswer answer) {
    SpeechEngine* engine = this->engine();
    if (!engine || !engine->available()) return false;
    engine->cancel();
    if (headphonesRequired && !headphonesPresent()) return false;
    engine->speak(QString::fromStdString(text), std::move(answer));
    return true;
}

QString Speaker::speechProblem() const {
    SpeechEngine* engine = this->engine();
    if (!engine) return QStringLiteral("本机没有语音合成");
    return engine->problem();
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
        instance = new Speaker([app] { return new QtSpeechEngine(app); }, [app] { return new AudioOutputWatcher(app); },
                               app);
    }
    return instance;
}

}  // namespace drovix::speech
