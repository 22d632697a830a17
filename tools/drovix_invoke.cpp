// drovix-invoke [--endpoint NAME=URL]... COMMAND [JSON-ARGS]
//
// Runs one host command through the same registry and argument decoding as
// the program. Prints the JSON result and exits 0, or prints the command's
// error text alone on stderr and exits 1; its own usage errors exit 2.
#include <QCoreApplication>

#include <cstdio>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "data_paths.h"
#include "services.h"

namespace {

constexpr char kUsage[] =
    "usage: drovix-invoke [--endpoint NAME=URL]... COMMAND [JSON-ARGS]\n"
    "  COMMAND    a host command, e.g. fetch_quotes\n"
    "  JSON-ARGS  one JSON object of arguments (default {})\n"
    "  --endpoint replaces a service's base address; names:";

int usage(const std::string& problem) {
    if (!problem.empty()) std::fprintf(stderr, "drovix-invoke: %s\n", problem.c_str());
    std::fputs(kUsage, stderr);
    for (const auto& name : drovix::net::EndpointTable::knownNames()) std::fprintf(stderr, " %s", name.c_str());
    std::fputs("\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);  // for the XDG folder look-ups
    drovix::ServiceConfig config;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            usage("");
            return 0;
        }
        if (arg == "--endpoint") {
            if (i + 1 >= argc) return usage("--endpoint needs NAME=URL");
            if (auto applied = config.endpoints.applyOverride(argv[++i]); !applied) return usage(applied.error());
            continue;
        }
        if (arg.rfind("--endpoint=", 0) == 0) {
            if (auto applied = config.endpoints.applyOverride(arg.substr(11)); !applied) return usage(applied.error());
            continue;
        }
        if (arg.rfind("--", 0) == 0) return usage("unknown option " + std::string(arg));
        break;
    }
    if (i >= argc) return usage("missing COMMAND");
    const std::string command = argv[i++];
    nlohmann::json args = nlohmann::json::object();
    if (i < argc) {
        try {
            args = nlohmann::json::parse(argv[i++]);
        } catch (const nlohmann::json::exception& e) {
            return usage(std::string("JSON-ARGS is not valid JSON: ") + e.what());
        }
    }
    if (i < argc) return usage("unexpected argument " + std::string(argv[i]));

    config.dataDir = drovix::paths::dataDir();
    config.downloadDir = drovix::paths::downloadDir();
    drovix::CommandRegistry registry;
    drovix::registerAllCommands(registry, config);

    auto result = registry.invoke(command, args);
    if (!result) {
        std::fprintf(stderr, "%s\n", result.error().c_str());
        return 1;
    }
    std::fprintf(stdout, "%s\n", result.value().c_str());
    return 0;
}
