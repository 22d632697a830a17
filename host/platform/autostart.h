// Start at login: a desktop entry in $XDG_CONFIG_HOME/autostart that the
// session starts when the user logs in (GNOME, KDE and every desktop that
// follows the freedesktop autostart rules).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "host/commands/result.h"

namespace drovix::autostart {

inline constexpr const char* kEntryName = "cn.quillmoor.drovix.desktop";

// $XDG_CONFIG_HOME/autostart/cn.quillmoor.drovix.desktop (~/.config when unset).
std::filesystem::path entryPath();

// The entry's text, running `program` (an absolute path) with no arguments.
std::string entryText(const std::filesystem::path& program);

// Writes the entry (atomically) when `enabled`, else removes it; removing an
// entry that is not there is no error.
Status apply(bool enabled, const std::filesystem::path& entry, const std::filesystem::path& program);

}  // namespace drovix::autostart
