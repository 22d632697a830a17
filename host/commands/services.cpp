#include "host/commands/services.h"

#include "host/local/credentials.h"
#include "host/local/local_commands.h"
#include "host/market/market_commands.h"
#include "host/news/news_commands.h"
#include "host/commands/source_health_commands.h"
#include "host/commands/usage_report.h"

// Each service module adds its own registration call here as it lands.

namespace drovix {

void registerAllCommands(CommandRegistry& registry, const ServiceConfig& config) {
    // The sources' health is kept for the whole run by the one client every
    // command shares.
    auto health = std::make_shared<net::SourceHealthBook>();
    auto http = std::make_shared<const net::CurlHttpClient>(config.endpoints, health);

    auto secrets = std::make_shared<const local::LibsecretStore>(local::kMarketDataService);
    local::registerCredentialCommands(registry, secrets);
    // Read afresh on every use, so a saved or cleared pair counts from the next request.
    market::registerMarketCommands(registry, http, [secrets] { return local::readAlpacaCredentials(*secrets); },
                                   config.dataDir);
    local::registerLocalCommands(registry, {config.dataDir, config.downloadDir, config.recognitionHelper});
    news::registerNewsCommands(registry, http);
    registerUsageCommands(registry, http, config.endpoints);
    registerSourceHealthCommands(registry, http, health);
}

}  // namespace drovix
