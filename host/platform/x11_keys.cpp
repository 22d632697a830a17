#include "host/platform/x11_keys.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace drovix {

std::optional<uint32_t> x11KeysymOf(std::string_view keyName) {
    if (keyName.size() == 1 && keyName[0] >= 'A' && keyName[0] <= 'Z') return uint32_t(keyName[0] - 'A' + 'a');
    if (keyName.size() == 1 && keyName[0] >= '0' && keyName[0] <= '9') return uint32_t(keyName[0]);
    if (keyName.size() >= 2 && keyName[0] == 'F') {
        const int number = std::atoi(std::string(keyName.substr(1)).c_str());
        if (number >= 1 && number <= 12) return uint32_t(0xffbe + number - 1);
    }
    static const std::map<std::string_view, uint32_t> kNamed = {
        {"Space", 0x20},     {"`", 0x60},        {"Home", 0xff50},     {"Left", 0xff51},
        {"Up", 0xff52},      {"Right", 0xff53},  {"Down", 0xff54},     {"PageUp", 0xff55},
        {"PageDown", 0xff56}, {"End", 0xff57},   {"Insert", 0xff63},   {"Delete", 0xffff},
    };
    const auto it = kNamed.find(keyName);
    return it == kNamed.end() ? std::nullopt : std::optional<uint32_t>(it->second);
}

std::optional<xcb_keycode_t> x11KeycodeOf(xcb_connection_t* connection, uint32_t keysym) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const xcb_keycode_t first = setup->min_keycode;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    struct FreeDeleter {
        void operator()(void* p) const { std::free(p); }
    };
    std::unique_ptr<xcb_get_keyboard_mapping_reply_t, FreeDeleter> mapping(xcb_get_keyboard_mapping_reply(
        connection, xcb_get_keyboard_mapping(connection, first, static_cast<uint8_t>(count)), nullptr));
    if (!mapping || mapping->keysyms_per_keycode == 0) return std::nullopt;
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    const int length = xcb_get_keyboard_mapping_keysyms_length(mapping.get());
    for (int i = 0; i < length; ++i) {
        if (keysyms[i] == keysym) return static_cast<xcb_keycode_t>(first + i / mapping->keysyms_per_keycode);
    }
    return std::nullopt;
}

uint16_t x11ModifiersOf(const Shortcut& shortcut) {
    uint16_t mask = 0;
    if (shortcut.ctrl) mask |= XCB_MOD_MASK_CONTROL;
    if (shortcut.shift) mask |= XCB_MOD_MASK_SHIFT;
    if (shortcut.alt) mask |= XCB_MOD_MASK_1;
    if (shortcut.meta) mask |= XCB_MOD_MASK_4;
    return mask;
}

}  // namespace drovix
