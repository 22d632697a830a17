// Shows a saved file in the user's file manager: selected in its folder
// through the freedesktop FileManager1 interface when a file manager offers
// it, else its folder opened with the desktop's default handler. No shell is
// started and the call never waits for the file manager.
#pragma once

#include <filesystem>

#include "result.h"

namespace drovix::local {

inline constexpr const char* kFileManagerBusName = "org.freedesktop.FileManager1";

// `path` must be absolute; whether it exists is for the file manager to
// judge. Errors are GLib's texts (no session bus and no folder handler, a
// relative path).
Status revealInFileManager(const std::filesystem::path& path);

}  // namespace drovix::local
