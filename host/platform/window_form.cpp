#include "host/platform/window_form.h"

#include <QVariant>
#include <QWindow>

namespace drovix {

void applyWindowForm(QWindow& window, const WindowForm& form) {
    Qt::WindowFlags flags = window.flags();
    flags &= ~(Qt::WindowType_Mask | Qt::WindowStaysOnTopHint);
    // A tool window keeps out of the taskbar on X11 and Wayland alike.
    flags |= form.inTaskbar ? Qt::Window : Qt::Tool;
    if (form.onTop) flags |= Qt::WindowStaysOnTopHint;
    if (flags != window.flags()) window.setFlags(flags);
    window.setMinimumSize(form.minimumSize.isEmpty() ? QSize(0, 0) : form.minimumSize);
    // Frameless windows offer no resize edges; the QML frame draws its own
    // where this says so.
    window.setProperty("resizable", form.resizable);
}

}  // namespace drovix
