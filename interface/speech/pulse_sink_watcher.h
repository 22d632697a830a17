// Watches the sound server's default sink through libpulse (PulseAudio, and
// PipeWire, which answers the same protocol): its active port and form
// factor, re-read whenever a sink or the server's default changes, such as
// when headphones are plugged into a laptop's jack.
//
// libpulse runs on its own thread (the threaded main loop); answers reach
// this object on its thread through queued calls, so the GUI thread never
// waits for the sound server.
#pragma once

#include <QObject>
#include <QTimer>

#include <memory>
#include <optional>

#include "speech/audio_output.h"

namespace drovix::speech {

class PulseSinkWatcher : public QObject {
    Q_OBJECT
public:
    // Connects at once; without an answer in `timeoutMs` the watcher settles
    // with no sink, and it tries again every `retryMs` after losing the server.
    explicit PulseSinkWatcher(int timeoutMs = 1500, int retryMs = 5000, QObject* parent = nullptr);
    ~PulseSinkWatcher() override;

    // None when no sound server answered.
    const std::optional<SinkInfo>& defaultSink() const { return sink_; }
    // The first answer, or the time-out, has come.
    bool settled() const { return settled_; }

signals:
    void changed();

private:
    struct Connection;
    friend struct Connection;
    void connectToServer();
    void deliver(std::optional<SinkInfo> sink);
    void lost();

    std::unique_ptr<Connection> connection_;
    std::optional<SinkInfo> sink_;
    bool settled_ = false;
    int retryMs_;
    QTimer timeout_;
    QTimer retry_;
};

}  // namespace drovix::speech
