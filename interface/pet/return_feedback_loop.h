// The return feedback as a loop of the pet window: every 3 seconds it judges
// the shown return (the change bubble, the rise and fall actions), watches
// the price alerts for a newly crossed boundary, and wakes the view when a
// bubble or an action ends. It rests while the window is expanded.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "pet/return_feedback.h"
#include "feeds/window_loop.h"

namespace drovix::pet {

class ReturnFeedbackLoop : public WindowLoop {
    Q_OBJECT
public:
    explicit ReturnFeedbackLoop(LoopContext context, QObject* parent = nullptr);

    void start() override;
    void stop() override;
    void onHydrated() override;
    void onStateChanged() override;

    // Shown again: both reference points start now from the shown return.
    void reset();
    // Off while the pet is not shown; on restarts the beat from now.
    void setActive(bool active);

    std::optional<Bubble> bubble() const { return feedback_.bubble(context().now()); }
    std::optional<std::string> alertAction() const { return feedback_.alertAction(context().now()); }
    std::optional<std::string> returnAction() const { return feedback_.returnAction(context().now()); }

signals:
    // The bubble or an action began or ended.
    void changed();

private:
    void beat();
    void scheduleExpiry();
    double shownReturn() const;

    ReturnFeedback feedback_;
    FeedbackSettings settings_;
    std::string petId_;
    bool active_ = false;
    std::unique_ptr<core::Delay> beat_;
    std::unique_ptr<core::Delay> expiry_;
};

}  // namespace drovix::pet
