#include "services.h"

// Each service module adds its own registration call here as it lands.

namespace drovix {

void registerAllCommands(CommandRegistry& registry, const ServiceConfig& config) {
    auto http = std::make_shared<const net::CurlHttpClient>(config.endpoints);
    (void)registry;
    (void)http;
}

}  // namespace drovix
