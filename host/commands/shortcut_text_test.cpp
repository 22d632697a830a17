#include "host/commands/shortcut_text.h"

#include <gtest/gtest.h>

namespace drovix {
namespace {

TEST(ShortcutText, ReadsAndWritesTheCanonicalForm) {
    struct Case {
        const char* stored;
        const char* canonical;  // "" when it does not read
    };
    for (const Case& c : {Case{"Ctrl+Alt+H", "Ctrl+Alt+H"},
                          Case{"alt + ctrl + h", "Ctrl+Alt+H"},
                          Case{"Meta+Shift+F9", "Shift+Meta+F9"},
                          Case{"Super+space", "Meta+Space"},
                          Case{"Control+pagedown", "Ctrl+PageDown"},
                          Case{"Ctrl+`", "Ctrl+`"},
                          // No modifier, Shift alone, a modifier alone, unknown keys, repeats, stray pluses.
                          Case{"H", ""}, Case{"Shift+H", ""}, Case{"Ctrl+Alt", ""}, Case{"Ctrl+Enter2", ""},
                          Case{"Ctrl+Ctrl+H", ""}, Case{"Ctrl+H+J", ""}, Case{"Ctrl++H", ""}, Case{"Ctrl+H+", ""},
                          Case{"", ""}, Case{"+", ""}, Case{"Ctrl+中", ""}}) {
        EXPECT_EQ(repairedShortcutText(c.stored), c.canonical) << c.stored;
        if (*c.canonical) EXPECT_EQ(shortcutText(*parseShortcut(c.stored)), c.canonical);
    }
}

TEST(ShortcutRecorder, RefusesWithoutModifierAndNamesConflicts) {
    using Outcome = RecordedShortcut::Outcome;
    struct Case {
        bool ctrl, alt, shift, meta;
        const char* key;
        Outcome outcome;
        const char* text;
        const char* message;
    };
    for (const Case& c : {
             Case{true, true, false, false, "H", Outcome::Recorded, "Ctrl+Alt+H", ""},
             Case{false, false, true, true, "F9", Outcome::Recorded, "Shift+Meta+F9", ""},
             Case{true, false, false, false, "", Outcome::Waiting, "", "请按下组合键…"},
             Case{false, false, false, false, "H", Outcome::NeedsModifier, "", "需要同时按住 Ctrl、Alt 或 Win 键"},
             Case{false, false, true, false, "H", Outcome::NeedsModifier, "", "需要同时按住 Ctrl、Alt 或 Win 键"},
             Case{true, false, false, false, "?", Outcome::Unsupported, "", "不支持这个按键，请换一个"},
             Case{true, false, false, false, "C", Outcome::Conflict, "Ctrl+C", "Ctrl+C 已用于“复制”，请换一个"},
             Case{false, true, false, false, "Tab", Outcome::Unsupported, "", "不支持这个按键，请换一个"},
             Case{false, true, false, false, "F4", Outcome::Conflict, "Alt+F4", "Alt+F4 已用于“关闭窗口”，请换一个"},
             Case{true, true, false, false, "L", Outcome::Conflict, "Ctrl+Alt+L", "Ctrl+Alt+L 已用于“锁定屏幕”，请换一个"},
         }) {
        const RecordedShortcut recorded = recordShortcut(c.ctrl, c.alt, c.shift, c.meta, c.key);
        EXPECT_EQ(recorded.outcome, c.outcome) << c.key;
        EXPECT_EQ(recorded.text, c.text) << c.key;
        EXPECT_EQ(recorded.message, c.message) << c.key;
    }
}

}  // namespace
}  // namespace drovix
