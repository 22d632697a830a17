#include "host/commands/usage_report.h"

namespace drovix {

void registerUsageCommands(CommandRegistry& registry, std::shared_ptr<const net::HttpClient> client,
                           const net::EndpointTable& endpoints) {
    registry.bind("report_app_open", [client](const CommandArgs& args) -> CommandResult {
        const std::string& version = args.text("appVersion");
        const nlohmann::ordered_json body = {
            {"installation_id", args.text("installationId")},
            {"app_version", version},
            {"build", version},
            {"os_version", args.text("osVersion")},
            {"locale", args.text("locale")},
        };
        net::HttpRequest request{"usage", kAppOpenPath, {{"Content-Type", "application/json"}}};
        request.method = "POST";
        request.body = body.dump();
        const auto answer = net::fetchBody(*client, request, kUsageStatusPrefix);
        if (!answer) return fail(answer.error());
        return nlohmann::ordered_json(nullptr);
    });
    // The addresses are fixed at start-up, so the answer holds for the run.
    const bool configured = endpoints.base("usage").has_value();
    registry.bind("has_usage_service", [configured](const CommandArgs&) -> CommandResult {
        return nlohmann::ordered_json(configured);
    });
}

}  // namespace drovix
