#include "pet/pointer_gesture.h"

#include <cmath>
#include <cstdlib>

namespace drovix::pet {

void PointerGesture::press(QPointF point, bool primaryButton, bool onButton) {
    if (!primaryButton || onButton) return;
    pressPoint_ = point;
    dragging_ = false;
}

std::optional<std::string> PointerGesture::move(QPointF point) {
    if (!pressPoint_ || dragging_) return std::nullopt;
    const QPointF delta = point - *pressPoint_;
    if (std::hypot(delta.x(), delta.y()) < kDragThreshold) return std::nullopt;
    dragging_ = true;
    return std::string(point.x() >= pressPoint_->x() ? "runright" : "runleft");
}

bool PointerGesture::release(bool primaryButton, bool onButton) {
    const bool click = primaryButton && pressPoint_ && !dragging_ && !onButton;
    pressPoint_.reset();
    return click;
}

void PointerGesture::dragEnded() {
    dragging_ = false;
    lastWindowX_.reset();
    pressPoint_.reset();
}

std::optional<std::string> PointerGesture::windowMoved(int x) {
    // Only a drag makes the pet run: a move of our own (placement, a scale
    // change) must not leave it running with nothing to stop it.
    if (!dragging_) return std::nullopt;
    if (!lastWindowX_) {
        lastWindowX_ = x;
        return std::nullopt;
    }
    // Slow drags creep by a pixel per event; keeping the old x lets them add up.
    if (std::abs(x - *lastWindowX_) < kRunDirectionThreshold) return std::nullopt;
    const bool right = x > *lastWindowX_;
    lastWindowX_ = x;
    return std::string(right ? "runright" : "runleft");
}

}  // namespace drovix::pet
