// What the market services need from the credential store: the user's Alpaca
// key pair, read afresh for every request that may use it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/market/http.h"

namespace drovix::market {

struct AlpacaCredentials {
    std::string key;
    std::string secret;
};

// Never fails: any trouble with the store reads as no credentials. Called
// from worker threads.
using CredentialReader = std::function<std::optional<AlpacaCredentials>()>;

// The pair to send, or nothing when the reader gives none or either half is
// blank. The reader may be empty (no store wired in).
std::optional<AlpacaCredentials> usableCredentials(const CredentialReader& reader);

// Headers of every Alpaca market-data request, in the order the service
// gets them.
std::vector<net::HttpHeader> alpacaHeaders(const AlpacaCredentials& credentials);

inline constexpr const char* kAlpacaEndpoint = "alpaca-data";
inline constexpr const char* kDrovixUserAgent = "Drovix-Windows/0.4.3";

}  // namespace drovix::market
