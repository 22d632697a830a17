// Landlock, the kernel's sandbox for unprivileged processes: which files a
// process may still open once it reads untrusted input. Kernels differ in
// what they offer (the ABI version); each right is asked for only where the
// kernel knows it.
#pragma once

#include <filesystem>
#include <vector>

#include "host/commands/result.h"

namespace drovix::local {

// The Landlock ABI this kernel offers; 0 when it has none (not built in, or
// not enabled at boot). Fails only on an answer that is neither.
Result<int> landlockAbi();

// Restricts this thread, and everything it starts from here on, to reading
// files and listing folders beneath `readableFolders`: nothing is written,
// created, removed, renamed or run anywhere; from ABI 4 no TCP bind or
// connect, from ABI 6 no signal or abstract socket reaches a process outside
// the sandbox. Landlock also keeps the sandbox from tracing, or opening the
// memory of, any process outside it. A folder that does not exist is left
// out. `abi` is landlockAbi()'s answer, at least 1.
Status restrictToReadingFolders(int abi, const std::vector<std::filesystem::path>& readableFolders);

}  // namespace drovix::local
