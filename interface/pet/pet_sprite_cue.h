// What the compact pet's sprite is told to play, first present of: the debug
// workshop's preview (its token restarts the same action), the drag run, a
// price alert, a rise or fall. The drag run stops when a drag holds still;
// the preview comes over the bus from the workshop.
#pragma once

#include <QObject>
#include <QPointer>
#include <QVariant>

#include <memory>
#include <optional>
#include <string>

#include "core/timeline.h"
#include "host/platform/event_bus.h"

namespace drovix::pet {

class ReturnFeedbackLoop;

// A held-still drag stops the run; the next move starts it again.
inline constexpr int kDragQuietMs = 400;

class PetSpriteCue : public QObject {
    Q_OBJECT
public:
    // `bus` may be null: no preview then.
    PetSpriteCue(EventBus* bus, core::Timeline& timeline, QObject* parent = nullptr);
    ~PetSpriteCue() override;

    // The way a drag runs, or none once it ends.
    void setDragRun(std::optional<std::string> run);
    // The window moved under a drag: the run goes on for a while.
    void dragMoved();
    // Forgets the drag run and the preview; tells nobody (the window does).
    void reset();

    // `quiet`: the quiet look keeps the pet still on a rise or fall; a price
    // alert still runs, as its notification still shows.
    std::optional<std::string> action(const ReturnFeedbackLoop* feedback, bool quiet) const;
    QVariant restartToken() const { return token_; }

signals:
    void changed();

private:
    QPointer<EventBus> bus_;
    EventBus::ListenerId listener_ = 0;
    std::optional<std::string> drag_;
    std::optional<std::string> preview_;
    QVariant token_;
    std::unique_ptr<core::Delay> dragQuiet_;
};

}  // namespace drovix::pet
