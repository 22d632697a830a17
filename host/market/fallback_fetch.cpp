#include "host/market/fallback_fetch.h"

#include <utility>

#include "host/market/json_lookup.h"

namespace drovix::market {

std::optional<std::string> quietBody(const net::HttpClient& client, const net::HttpRequest& request) {
    auto response = client.send(request);
    if (!response || !response->ok()) return std::nullopt;
    return std::move(response).value().body;
}

std::optional<nlohmann::json> quietJson(const net::HttpClient& client, const net::HttpRequest& request) {
    const auto body = quietBody(client, request);
    if (!body) return std::nullopt;
    return parseJson(*body);
}

}  // namespace drovix::market
