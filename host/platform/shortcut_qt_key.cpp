#include "host/commands/shortcut_text.h"

#include <QtCore/qnamespace.h>

// The one part of the shortcut rules that knows Qt's key codes: the rest is
// plain C++, which the state record's repair rules use outside any window.
namespace drovix {

std::string shortcutKeyNameOfQtKey(int qtKey) {
    switch (qtKey) {
        case Qt::Key_Control: case Qt::Key_Alt: case Qt::Key_Shift: case Qt::Key_Meta: case Qt::Key_Super_L:
        case Qt::Key_Super_R: case Qt::Key_AltGr: case Qt::Key_Hyper_L: case Qt::Key_Hyper_R:
            return "";
        case Qt::Key_Space: return "Space";
        case Qt::Key_Home: return "Home";
        case Qt::Key_End: return "End";
        case Qt::Key_PageUp: return "PageUp";
        case Qt::Key_PageDown: return "PageDown";
        case Qt::Key_Insert: return "Insert";
        case Qt::Key_Delete: return "Delete";
        case Qt::Key_Left: return "Left";
        case Qt::Key_Up: return "Up";
        case Qt::Key_Right: return "Right";
        case Qt::Key_Down: return "Down";
        case Qt::Key_QuoteLeft: return "`";
        default: break;
    }
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return std::string(1, static_cast<char>('A' + (qtKey - Qt::Key_A)));
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return std::string(1, static_cast<char>('0' + (qtKey - Qt::Key_0)));
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return "F" + std::to_string(qtKey - Qt::Key_F1 + 1);
    return "?";
}

}  // namespace drovix
