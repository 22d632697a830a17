// Binds the handler of every command that is built so far. The same registry
// serves the program, the end-to-end launcher and drovix-invoke.
#pragma once

#include <filesystem>
#include <memory>

#include "host/commands/command_registry.h"
#include "host/market/endpoints.h"
#include "host/market/http.h"

namespace drovix {

struct ServiceConfig {
    net::EndpointTable endpoints = net::EndpointTable::defaults();
    std::filesystem::path dataDir;      // $XDG_DATA_HOME/cn.quillmoor.drovix
    std::filesystem::path downloadDir;  // the XDG download folder
    std::filesystem::path recognitionHelper;  // drovix-ocr, which reads screenshots
};

void registerAllCommands(CommandRegistry& registry, const ServiceConfig& config);

}  // namespace drovix
