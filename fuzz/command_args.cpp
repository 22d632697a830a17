// The command-argument decoder over every command's argument table.
#include <nlohmann/json.hpp>

#include "fuzz/fuzz_input.h"
#include "host/commands/bounded_json.h"
#include "host/commands/command_args.h"
#include "host/commands/command_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto args = drovix::parseBoundedJsonOrDiscarded(drovix::fuzz::asText(data, size));
    if (args.is_discarded()) return 0;
    for (const auto& command : drovix::commandTable()) (void)drovix::decodeArgs(command.name, command.args, args);
    return 0;
}
