// A window's form: whether it stays on top, shows in the taskbar, how small
// it may get and whether its frame offers resize edges. One function applies
// it, for the shell's windows at creation and the pet window on every switch.
#pragma once

#include <QSize>

class QWindow;

namespace drovix {

struct WindowForm {
    bool onTop = false;
    bool inTaskbar = true;
    QSize minimumSize;  // empty: none
    bool resizable = false;
};

// Keeps the window's other flags (frameless, no shadow). Changing the flags of
// a shown window re-creates it on some platforms, so unchanged flags are left.
void applyWindowForm(QWindow& window, const WindowForm& form);

}  // namespace drovix
