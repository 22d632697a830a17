#include "host/commands/usage_report.h"

#include "host/commands/command_registry.h"

namespace drovix {

Status reportAppOpen(const net::HttpClient& client, const AppOpenReport& report) {
    const nlohmann::ordered_json body = {
        {"installation_id", report.installationId},
        {"app_version", report.appVersion},
        {"build", report.appVersion},
        {"os_version", report.osVersion},
        {"locale", report.locale},
    };
    net::HttpRequest request{"usage", kAppOpenPath, {{"Content-Type", "application/json"}}};
    request.method = "POST";
    request.body = body.dump();
    const auto answer = net::fetchBody(client, request, kUsageStatusPrefix);
    if (!answer) return fail(answer.error());
    return success();
}

void registerUsageCommands(CommandRegistry& registry, std::shared_ptr<const net::HttpClient> client,
                           const net::EndpointTable& endpoints) {
    ServiceCalls& calls = registry.calls();
    calls.reportAppOpen = [client](const AppOpenReport& report) { return reportAppOpen(*client, report); };
    // The addresses are fixed at start-up, so the answer holds for the run.
    const bool configured = endpoints.base("usage").has_value();
    calls.hasUsageService = [configured]() -> Result<bool> { return configured; };

    registry.bind("report_app_open", [call = calls.reportAppOpen](const CommandArgs& args) -> CommandResult {
        return commandAnswer(call({args.text("installationId"), args.text("appVersion"), args.text("osVersion"),
                                   args.text("locale")}));
    });
    registry.bind("has_usage_service", [call = calls.hasUsageService](const CommandArgs&) -> CommandResult {
        return commandAnswer(call());
    });
}

}  // namespace drovix
