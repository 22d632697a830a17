// Binds report_app_open: the once-a-day note to the maker's usage service
// that the program was opened. The host owns every outgoing request, so the
// interface hands over the report's values and the host writes the body.
// The `usage` endpoint has no address by default: the product never sends it,
// and has_usage_service tells the settings window so.
#pragma once

#include <memory>

#include "host/commands/command_registry.h"
#include "host/market/endpoints.h"
#include "host/market/http.h"

namespace drovix {

inline constexpr char kAppOpenPath[] = "/api/drovix/events/app-open";
inline constexpr char kUsageStatusPrefix[] = "使用统计服务返回 HTTP ";

void registerUsageCommands(CommandRegistry& registry, std::shared_ptr<const net::HttpClient> client,
                           const net::EndpointTable& endpoints);

}  // namespace drovix
