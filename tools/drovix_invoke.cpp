// drovix-invoke [--endpoint NAME=URL]... COMMAND [JSON-ARGS | @PATH | -]
//
// Runs one host command through the same registry and argument decoding as
// the program. Prints the JSON result and exits 0, or prints the command's
// error text alone on stderr and exits 1; its own usage errors exit 2.
// Arguments too large for the command line (a screenshot's bytes) come from
// a file (@PATH) or standard input (-).
#include <QCoreApplication>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "host/commands/bounded_json.h"
#include "host/platform/data_paths.h"
#include "host/local/file_reveal.h"
#include "host/local/recognition_helper.h"
#include "host/commands/services.h"

namespace {

constexpr char kUsage[] =
    "usage: drovix-invoke [--endpoint NAME=URL]... COMMAND [JSON-ARGS | @PATH | -]\n"
    "  COMMAND    a host command, e.g. fetch_quotes\n"
    "  JSON-ARGS  one JSON object of arguments (default {})\n"
    "  @PATH      the JSON object read from the file PATH\n"
    "  -          the JSON object read from standard input\n"
    "  --endpoint replaces a service's base address; names:";

int usage(const std::string& problem) {
    if (!problem.empty()) std::fprintf(stderr, "drovix-invoke: %s\n", problem.c_str());
    std::fputs(kUsage, stderr);
    for (const auto& name : drovix::net::EndpointTable::knownNames()) std::fprintf(stderr, " %s", name.c_str());
    std::fputs("\n", stderr);
    return 2;
}

// The text of JSON-ARGS itself, of the file it names, or of standard input.
std::optional<std::string> argumentText(std::string_view arg, std::string& problem) {
    if (arg == "-") {
        return std::string(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    }
    if (arg.rfind('@', 0) == 0) {
        const std::string path(arg.substr(1));
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            problem = "cannot read JSON-ARGS from " + path;
            return std::nullopt;
        }
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return std::string(arg);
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
        std::string problem;
        const auto text = argumentText(argv[i++], problem);
        if (!text) return usage(problem);
        try {
            args = drovix::parseBoundedJson(*text);
        } catch (const nlohmann::json::exception& e) {
            return usage(std::string("JSON-ARGS is not valid JSON: ") + e.what());
        }
    }
    if (i < argc) return usage("unexpected argument " + std::string(argv[i]));

    config.dataDir = drovix::paths::dataDir();
    config.downloadDir = drovix::paths::downloadDir();
    config.recognitionHelper = drovix::paths::helperProgram(drovix::local::kRecognitionHelperName);
    drovix::CommandRegistry registry;
    drovix::registerAllCommands(registry, config);

    auto result = registry.invoke(command, args);
    // A reveal's bus calls finish from the event loop, after it has answered.
    while (drovix::local::revealsUnderWay() > 0) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (!result) {
        std::fprintf(stderr, "%s\n", result.error().c_str());
        return 1;
    }
    std::fprintf(stdout, "%s\n", result.value().c_str());
    return 0;
}
