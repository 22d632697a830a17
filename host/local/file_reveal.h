// Shows a saved file in the user's file manager: selected in its folder
// through the freedesktop FileManager1 interface when a file manager offers
// it, else its folder opened with the desktop's default handler. No shell is
// started, and the call waits for nothing: the bus connection, the bus
// queries, the message and the folder handler's start all run later from
// the calling thread's GLib main context (which Qt's event loop runs).
#pragma once

#include <filesystem>

#include "host/commands/result.h"

namespace drovix::local {

inline constexpr const char* kFileManagerBusName = "org.freedesktop.FileManager1";

// `path` must be absolute (else GLib's error text); whether it exists is for
// the file manager to judge. A failure after the call has returned (no
// session bus and no folder handler) can only be logged.
Status revealInFileManager(const std::filesystem::path& path);

// Reveals whose steps have not all run yet. A process that ends right after
// a reveal (drovix-invoke) runs its event loop until none is left.
int revealsUnderWay();

}  // namespace drovix::local
