// Binds the local file commands: imported pets, saved files and their
// reveal, and the screenshot recognition.
#pragma once

#include <filesystem>

#include "host/commands/command_registry.h"

namespace drovix::local {

struct LocalFolders {
    std::filesystem::path dataDir;      // imported pets live below it
    std::filesystem::path downloadDir;  // saved files go here
    std::filesystem::path recognitionHelper;  // drovix-ocr
};

void registerLocalCommands(CommandRegistry& registry, const LocalFolders& folders);

}  // namespace drovix::local
