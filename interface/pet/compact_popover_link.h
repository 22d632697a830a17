// The pet window's side of the compact popover: places the popover window
// beside the pet, tells it its mode, shows it, and hides it 240 ms after the
// pointer leaves the pet unless the pointer went onto the popover meanwhile.
// The popover says where the pointer is through its hover event; the pet
// window says it through its controller's hover and form.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWindow>

#include <functional>
#include <memory>

#include "core/timeline.h"
#include "host/platform/event_bus.h"
#include "pet/popover_placement.h"

namespace drovix::pet {

inline constexpr int kPopoverHideDelayMs = 240;

class PetWindowController;

class CompactPopoverLink : public QObject {
    Q_OBJECT
public:
    // Looked up at each use: the popover may be made after the pet.
    using WindowFinder = std::function<QWindow*()>;

    // `bus` may be null (no other windows to tell).
    CompactPopoverLink(QWindow& pet, EventBus* bus, core::Timeline& timeline, WindowFinder findPopover,
                       QObject* parent = nullptr);
    ~CompactPopoverLink() override;

    // From now on: the positions show while the pointer is on the pet and
    // hide after the delay once it leaves, the popover goes at once when the
    // pet expands, and the controller's compactPopoverWanted and
    // compactPopoverHideWanted (the news action, scripted sessions) show and
    // hide it.
    void follow(const PetWindowController& pet);

    // The shell's window of that label (its root carries the label as a property).
    static QWindow* windowLabelled(const QString& label);

    // Cancels pending hides, then places, sizes, tells and shows the popover.
    void show(PopoverMode mode);
    // Hides after the delay unless something cancels it first.
    void scheduleHide();
    void hideNow();

    bool pointerOverPopover() const { return overPopover_; }
    bool hidePending() const { return hideDelay_->pending(); }

private:
    void onPopoverHover(bool hovering);
    void hideUnlessOver();

    QPointer<QWindow> pet_;
    QPointer<EventBus> bus_;
    WindowFinder findPopover_;
    std::unique_ptr<core::Delay> hideDelay_;
    EventBus::ListenerId hoverListener_ = 0;
    bool overPopover_ = false;
};

}  // namespace drovix::pet
