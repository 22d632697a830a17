// The host's command table: every command's name, its arguments in decoding
// order and whether it runs on the worker pool (network, text recognition) or
// the GUI thread.
#pragma once

#include <string_view>
#include <vector>

#include "host/commands/command_args.h"

namespace drovix {

struct CommandSpec {
    std::string_view name;
    std::vector<ArgSpec> args;
    bool runsOnWorkerPool;
};

const std::vector<CommandSpec>& commandTable();
const CommandSpec* findCommandSpec(std::string_view name);

}  // namespace drovix
