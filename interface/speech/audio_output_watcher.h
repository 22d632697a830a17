// The audio output of this session: Qt Multimedia's device listing (labels
// and the default output) joined with the sound server's default sink. Either
// changing re-detects the output; `changed` is emitted when it differs.
#pragma once

#include <QMediaDevices>

#include "speech/audio_output.h"
#include "speech/pulse_sink_watcher.h"

namespace drovix::speech {

class AudioOutputWatcher final : public OutputMonitor {
    Q_OBJECT
public:
    explicit AudioOutputWatcher(QObject* parent = nullptr);

    AudioOutput current() const override { return current_; }
    bool settled() const override { return sinks_.settled(); }

private:
    void refresh();

    QMediaDevices devices_;
    PulseSinkWatcher sinks_;
    AudioOutput current_;
    bool settledSeen_ = false;
};

}  // namespace drovix::speech
