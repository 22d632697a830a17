#include "host/market/alpaca.h"

#include "host/market/text.h"

namespace drovix::market {

std::optional<AlpacaCredentials> usableCredentials(const CredentialReader& reader) {
    if (!reader) return std::nullopt;
    std::optional<AlpacaCredentials> credentials;
    try {
        credentials = reader();
    } catch (...) {
        // A failing store must not fail a quote or trend request.
        return std::nullopt;
    }
    if (!credentials || text::trim(credentials->key).empty() || text::trim(credentials->secret).empty())
        return std::nullopt;
    return credentials;
}

std::vector<net::HttpHeader> alpacaHeaders(const AlpacaCredentials& credentials) {
    return {
        {"APCA-API-KEY-ID", credentials.key},
        {"APCA-API-SECRET-KEY", credentials.secret},
        {"Accept", "application/json"},
        {"User-Agent", kDrovixUserAgent},
    };
}

}  // namespace drovix::market
