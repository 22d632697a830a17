// The "老板键" shortcut as stored ("Ctrl+Alt+H") and the rules of the key
// recorder: a shortcut needs a modifier, and one the desktop or every program
// already uses is refused with the name of what it does there.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drovix {

struct Shortcut {
    bool ctrl = false;
    bool alt = false;
    bool shift = false;
    bool meta = false;  // the Super / Windows key
    std::string key;    // "H", "7", "F9", "Space", "PageUp", …
    bool operator==(const Shortcut&) const = default;
};

// The keys a shortcut may end in, by their stored names.
const std::vector<std::string_view>& shortcutKeyNames();

// Reads "ctrl+alt+h", "Ctrl + Shift + F9", "Meta+Space"; modifiers in any
// order and case. None for an unknown key, a repeated part or no modifier.
std::optional<Shortcut> parseShortcut(std::string_view text);
// "Ctrl+Alt+Shift+Meta+H" in that order.
std::string shortcutText(const Shortcut& shortcut);
// The stored text made canonical, or "" (off) when it does not read.
std::string repairedShortcutText(std::string_view text);

// What the recorder makes of one key press.
struct RecordedShortcut {
    enum class Outcome { Recorded, Waiting, NeedsModifier, Conflict, Unsupported };
    Outcome outcome = Outcome::Waiting;
    std::string text;     // the shortcut when recorded or in conflict
    std::string message;  // what the settings row shows
};
// `key` is the pressed key's name as in shortcutKeyNames(), "" for a
// modifier pressed alone (the recorder keeps waiting) and "?" for a key
// a shortcut cannot end in.
RecordedShortcut recordShortcut(bool ctrl, bool alt, bool shift, bool meta, std::string_view key);

// The stored name of a Qt key code (Qt::Key_H → "H"): "" for a modifier
// key, "?" for a key a shortcut cannot end in. Defined with the Qt side
// (drovix_platform); everything else here is plain C++.
std::string shortcutKeyNameOfQtKey(int qtKey);

// The common desktop use of a shortcut ("复制", "切换窗口"), if it has one.
std::optional<std::string> knownShortcutUse(const Shortcut& shortcut);

}  // namespace drovix
