#include "host/platform/window_hider.h"

namespace drovix {

void WindowHider::hide(const std::vector<QWindow*>& windows) {
    for (QWindow* window : windows) {
        if (!window || !window->isVisible()) continue;
        hidden_.push_back({window, window->geometry()});
        window->hide();
    }
}

void WindowHider::restore() {
    // Shown in the order they were hidden, so the pet (first) is under the
    // panels and dialogs as before.
    for (const Hidden& hidden : hidden_) {
        if (!hidden.window) continue;
        // A window manager may place a window anew when it maps again.
        hidden.window->setGeometry(hidden.geometry);
        hidden.window->show();
        hidden.window->setGeometry(hidden.geometry);
    }
    hidden_.clear();
}

void WindowHider::toggle(const std::vector<QWindow*>& windows) {
    if (hiding()) {
        restore();
    } else {
        hide(windows);
    }
}

}  // namespace drovix
