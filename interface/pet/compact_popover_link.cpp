#include "pet/compact_popover_link.h"

#include <QGuiApplication>

#include "host/platform/event_names.h"
#include "pet/pet_placement.h"
#include "pet/pet_window_controller.h"

namespace drovix::pet {

CompactPopoverLink::CompactPopoverLink(QWindow& pet, EventBus* bus, core::Timeline& timeline,
                                       WindowFinder findPopover, QObject* parent)
    : QObject(parent), pet_(&pet), bus_(bus), findPopover_(std::move(findPopover)) {
    // A restarted delay is the hide counter: only the latest request can
    // fire, and stopping it cancels every pending one.
    hideDelay_ = timeline.makeDelay([this] { hideUnlessOver(); });
    if (bus_) {
        hoverListener_ = bus_->listen(events::kCompactPopoverHover, [this](const nlohmann::json& payload) {
            onPopoverHover(payload.get<events::CompactPopoverHover>().hovering);
        });
    }
}

CompactPopoverLink::~CompactPopoverLink() {
    if (bus_ && hoverListener_) bus_->unlisten(hoverListener_);
}

void CompactPopoverLink::follow(const PetWindowController& pet) {
    connect(&pet, &PetWindowController::hoveredChanged, this, [this, &pet] {
        if (pet.hovered())
            show(PopoverMode::Positions);
        else
            scheduleHide();
    });
    connect(&pet, &PetWindowController::expandedChanged, this, [this, &pet] {
        if (pet.expanded()) hideNow();
    });
    connect(&pet, &PetWindowController::compactPopoverWanted, this, [this](const QString& mode) {
        if (const auto wanted = popoverModeNamed(mode.toStdString())) show(*wanted);
    });
    connect(&pet, &PetWindowController::compactPopoverHideWanted, this, &CompactPopoverLink::scheduleHide);
}

QWindow* CompactPopoverLink::windowLabelled(const QString& label) {
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->property("label").toString() == label) return window;
    }
    return nullptr;
}

void CompactPopoverLink::show(PopoverMode mode) {
    hideDelay_->stop();
    QWindow* popover = findPopover_ ? findPopover_() : nullptr;
    if (!popover || !pet_) return;
    const PopoverGeometry place =
        placePopover(mode, physicalGeometryOf(*pet_), pet_->devicePixelRatio(), monitorOfWindow(*pet_));
    popover->resize(place.logicalSize);
    setPhysicalPosition(*popover, place.position);
    if (bus_) bus_->emitToAll(events::kCompactPopoverMode, events::CompactPopoverMode{popoverModeName(mode)});
    popover->show();
    popover->raise();
}

void CompactPopoverLink::scheduleHide() { hideDelay_->start(kPopoverHideDelayMs); }

void CompactPopoverLink::hideNow() {
    hideDelay_->stop();
    if (QWindow* popover = findPopover_ ? findPopover_() : nullptr) popover->hide();
}

void CompactPopoverLink::onPopoverHover(bool hovering) {
    overPopover_ = hovering;
    if (hovering)
        hideDelay_->stop();
    else
        scheduleHide();
}

void CompactPopoverLink::hideUnlessOver() {
    if (overPopover_) return;
    if (QWindow* popover = findPopover_ ? findPopover_() : nullptr) popover->hide();
}

}  // namespace drovix::pet
