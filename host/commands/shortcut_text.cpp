/*
 * Turns shortcut texts into Shortcut values and back, and judges key presses recorded for a new
 * shortcut. Parsing accepts loose spelling, while shortcutText writes one fixed form, and the
 * lookup of combinations already in use relies on that form. Both parsing and recording take key
 * names from shortcutKeyNames, and both demand Ctrl, Alt or Meta.
 */
#include "host/commands/shortcut_text.h"

#include <algorithm>
#include <map>

#include "host/commands/ascii_case.h"

namespace drovix {
namespace {

// Strips spaces and tabs at both ends only; a text of nothing else becomes empty, which
// parseShortcut rejects.
std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

// Compares without regard to ASCII case and returns the list's own spelling, so "pageup" becomes
// "PageUp".
std::optional<std::string> canonicalKey(std::string_view name) {
    const std::string upper = text::asciiUpper(name);
    for (std::string_view key : shortcutKeyNames()) {
        if (text::asciiUpper(key) == upper) return std::string(key);
    }
    return std::nullopt;
}

}  // namespace

// The views point at string literals, so they stay valid for the whole run. A key missing from
// this list can be neither parsed nor recorded.
const std::vector<std::string_view>& shortcutKeyNames() {
    static const std::vector<std::string_view> names = [] {
        static const char* const kLetters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                               "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
        static const char* const kOthers[] = {"0",  "1",  "2",  "3",   "4",   "5",   "6",     "7",      "8",
                                              "9",  "F1", "F2", "F3",  "F4",  "F5",  "F6",    "F7",     "F8",
                                              "F9", "F10", "F11", "F12", "Space", "Home", "End", "PageUp",
                                              "PageDown", "Insert", "Delete", "Left", "Up", "Right", "Down", "`"};
        std::vector<std::string_view> out(std::begin(kLetters), std::end(kLetters));
        out.insert(out.end(), std::begin(kOthers), std::end(kOthers));
        return out;
    }();
    return names;
}

// Reads parts between plus signs: any modifiers in any order, then exactly one key. " control + a"
// gives ctrl with key "A", while "A+Ctrl" fails because a part follows the key.
std::optional<Shortcut> parseShortcut(std::string_view text) {
    Shortcut shortcut;
    std::size_t start = 0;
    bool keySeen = false;
    while (start <= text.size()) {
        const std::size_t plus = text.find('+', start);
        const std::string part = trimmed(text.substr(start, plus == std::string_view::npos ? text.npos : plus - start));
        // After the last part, start moves past the end and stops the loop. A trailing plus, as in
        // "Ctrl+", leaves start equal to the size instead, so one more pass finds an empty part
        // and rejects the text.
        start = plus == std::string_view::npos ? text.size() + 1 : plus + 1;
        if (part.empty() || keySeen) return std::nullopt;  // the key ends the text
        const std::string upper = text::asciiUpper(part);
        bool* modifier = upper == "CTRL" || upper == "CONTROL"                    ? &shortcut.ctrl
                         : upper == "ALT"                                         ? &shortcut.alt
                         : upper == "SHIFT"                                       ? &shortcut.shift
                         : upper == "META" || upper == "SUPER" || upper == "WIN" ? &shortcut.meta
                                                                                  : nullptr;
        if (modifier) {
            // Refuses a repeated modifier, also under another name: "Ctrl+Control+A" sets the same
            // flag twice.
            if (*modifier) return std::nullopt;
            *modifier = true;
            continue;
        }
        auto key = canonicalKey(part);
        if (!key) return std::nullopt;
        shortcut.key = std::move(*key);
        keySeen = true;
    }
    if (!keySeen || !(shortcut.ctrl || shortcut.alt || shortcut.shift || shortcut.meta)) return std::nullopt;
    // Shift alone changes what a key types; it is not a shortcut anyone expects.
    if (!(shortcut.ctrl || shortcut.alt || shortcut.meta)) return std::nullopt;
    return shortcut;
}

// The modifier order is fixed, so equal shortcuts give equal texts; the keys of kUses are written
// in this order and must stay so.
std::string shortcutText(const Shortcut& shortcut) {
    std::string out;
    if (shortcut.ctrl) out += "Ctrl+";
    if (shortcut.alt) out += "Alt+";
    if (shortcut.shift) out += "Shift+";
    if (shortcut.meta) out += "Meta+";
    return out + shortcut.key;
}

// Rewrites a valid text in the fixed form, "shift+ctrl+a" as "Ctrl+Shift+A", and gives an empty
// string for one that does not parse.
std::string repairedShortcutText(std::string_view text) {
    const auto shortcut = parseShortcut(text);
    return shortcut ? shortcutText(*shortcut) : std::string();
}

// Matches the whole combination, so Ctrl+Shift+C is not caught by the entry for Ctrl+C.
std::optional<std::string> knownShortcutUse(const Shortcut& shortcut) {
    static const std::map<std::string, std::string> kUses = {
        {"Ctrl+C", "复制"},           {"Ctrl+V", "粘贴"},           {"Ctrl+X", "剪切"},
        {"Ctrl+Z", "撤销"},           {"Ctrl+A", "全选"},           {"Ctrl+S", "保存"},
        {"Ctrl+F", "查找"},           {"Ctrl+W", "关闭标签页"},     {"Ctrl+Q", "退出程序"},
        {"Ctrl+T", "新建标签页"},     {"Ctrl+N", "新建窗口"},       {"Ctrl+P", "打印"},
        {"Alt+F4", "关闭窗口"},       {"Alt+Tab", "切换窗口"},      {"Ctrl+Alt+Delete", "注销"},
        {"Ctrl+Alt+T", "打开终端"},   {"Ctrl+Alt+L", "锁定屏幕"},   {"Meta+L", "锁定屏幕"},
        {"Meta+D", "显示桌面"},       {"Meta+E", "打开文件管理器"}, {"Ctrl+Alt+Left", "切换工作区"},
        {"Ctrl+Alt+Right", "切换工作区"}, {"Ctrl+Alt+Up", "切换工作区"}, {"Ctrl+Alt+Down", "切换工作区"},
        {"Alt+F2", "运行命令"},       {"Meta+Space", "切换输入法"}, {"Ctrl+Space", "切换输入法"},
        {"Ctrl+Shift+Space", "切换输入法"},
    };
    const auto it = kUses.find(shortcutText(shortcut));
    return it == kUses.end() ? std::nullopt : std::optional<std::string>(it->second);
}

// The order of checks decides the answer: an unsupported key is reported before a missing
// modifier. Ctrl with "c" becomes "Ctrl+C" and ends as a Conflict, which still carries the text;
// Shift with "c" ends as NeedsModifier with no text.
RecordedShortcut recordShortcut(bool ctrl, bool alt, bool shift, bool meta, std::string_view key) {
    using Outcome = RecordedShortcut::Outcome;
    if (key.empty()) return {Outcome::Waiting, {}, "请按下组合键…"};
    if (key == "?") return {Outcome::Unsupported, {}, "不支持这个按键，请换一个"};
    const auto known = canonicalKey(key);
    if (!known) return {Outcome::Unsupported, {}, "不支持这个按键，请换一个"};
    const Shortcut shortcut{ctrl, alt, shift, meta, *known};
    if (!(ctrl || alt || meta)) return {Outcome::NeedsModifier, {}, "需要同时按住 Ctrl、Alt 或 Win 键"};
    const std::string text = shortcutText(shortcut);
    if (auto use = knownShortcutUse(shortcut)) return {Outcome::Conflict, text, text + " 已用于“" + *use + "”，请换一个"};
    return {Outcome::Recorded, text, {}};
}

}  // namespace drovix
