// The X11 names of the shortcut keys: keysyms by the stored key names, the
// keycode the server's keyboard map gives a keysym, the modifier mask of a
// shortcut. Shared by the key grab and the tests that press keys with XTest.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "host/commands/shortcut_text.h"

namespace drovix {

std::optional<uint32_t> x11KeysymOf(std::string_view keyName);
std::optional<xcb_keycode_t> x11KeycodeOf(xcb_connection_t* connection, uint32_t keysym);
uint16_t x11ModifiersOf(const Shortcut& shortcut);

}  // namespace drovix
