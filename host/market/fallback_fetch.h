// Requests of fallback sources, which fail without a trace: any transport
// failure, status outside 2xx or unreadable answer is simply "nothing".
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "host/market/http.h"

namespace drovix::market {

std::optional<std::string> quietBody(const net::HttpClient& client, const net::HttpRequest& request);
std::optional<nlohmann::json> quietJson(const net::HttpClient& client, const net::HttpRequest& request);

}  // namespace drovix::market
