#include "speech/audio_output_watcher.h"

#include <QAudioDevice>

namespace drovix::speech {

AudioOutputWatcher::AudioOutputWatcher(QObject* parent) : OutputMonitor(parent) {
    connect(&devices_, &QMediaDevices::audioOutputsChanged, this, &AudioOutputWatcher::refresh);
    connect(&sinks_, &PulseSinkWatcher::changed, this, &AudioOutputWatcher::refresh);
    current_ = {kNoOutputName, false};
    refresh();
}

void AudioOutputWatcher::refresh() {
    std::vector<OutputDevice> listed;
    for (const QAudioDevice& device : QMediaDevices::audioOutputs())
        listed.push_back({device.id().toStdString(), device.description().toStdString(), device.isDefault()});
    AudioOutput next = detectAudioOutput(listed, sinks_.defaultSink());
    const bool wasSettled = settledSeen_;
    settledSeen_ = settled();
    if (next == current_ && wasSettled == settledSeen_) return;
    current_ = std::move(next);
    emit changed();
}

}  // namespace drovix::speech
