// The news broadcast as a loop of the pet window: it starts from the stored
// record (a baseline on the sample state would hear every stored item as
// new), follows every state change, and stops speech when the window goes
// or when required headphones are unplugged.
#pragma once

#include <QPointer>

#include "feeds/window_loop.h"
#include "speech/broadcast_session.h"
#include "speech/speaker.h"

namespace drovix::pet {

class BroadcastLoop : public WindowLoop {
    Q_OBJECT
public:
    // Without a speaker (outside the host shell) nothing is spoken.
    BroadcastLoop(LoopContext context, speech::Speaker* speaker, QObject* parent = nullptr);

    void start() override;
    void stop() override;
    void onHydrated() override;
    void onStateChanged() override;

    const speech::BroadcastSession& session() const { return session_; }

private:
    bool running() const { return started_ && context().state.hydrated(); }
    void observe();

    QPointer<speech::Speaker> speaker_;
    speech::BroadcastSession session_;
    bool started_ = false;
};

}  // namespace drovix::pet
