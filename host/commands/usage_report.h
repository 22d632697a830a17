// Binds report_app_open: the once-a-day note to the maker's usage service
// that the program was opened. The host owns every outgoing request, so the
// interface hands over the report's values and the host writes the body.
// The `usage` endpoint has no address by default: the product never sends it,
// and has_usage_service tells the settings window so.
#pragma once

#include <memory>
#include <string>

#include "host/commands/result.h"
#include "host/market/endpoints.h"
#include "host/market/http.h"

namespace drovix {

class CommandRegistry;

inline constexpr char kAppOpenPath[] = "/api/drovix/events/app-open";
inline constexpr char kUsageStatusPrefix[] = "使用统计服务返回 HTTP ";

// What the report says: an anonymous installation id, the version, the
// system's description and its language ("zh-CN").
struct AppOpenReport {
    std::string installationId;
    std::string appVersion;
    std::string osVersion;
    std::string locale;
};

// Sends one report; an answer other than 2xx is its failure.
Status reportAppOpen(const net::HttpClient& client, const AppOpenReport& report);

void registerUsageCommands(CommandRegistry& registry, std::shared_ptr<const net::HttpClient> client,
                           const net::EndpointTable& endpoints);

}  // namespace drovix
