// The user's Alpaca key pair in the system's secret store: the three
// commands of the credential form and the read the market services use.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "host/local/secret_store.h"
#include "host/market/alpaca.h"
#include "host/commands/result.h"

namespace drovix {
class CommandRegistry;
}

namespace drovix::local {

inline constexpr const char* kMarketDataService = "cn.quillmoor.drovix.market-data";
inline constexpr const char* kApiKeyUser = "alpaca-api-key";
inline constexpr const char* kApiSecretUser = "alpaca-api-secret";
inline constexpr const char* kIncompleteCredentialsText = "请完整填写 API Key 和 Secret Key";

// Stores both halves trimmed; a blank half writes nothing. If the secret
// cannot be written the key already written stays.
Status saveAlpacaCredentials(const SecretStore& store, std::string_view apiKey, std::string_view apiSecret);

// Deletes the key entry, then the secret entry; missing entries are fine.
Status clearAlpacaCredentials(const SecretStore& store);

// Both texts as stored, or nothing on any trouble or a blank half. Never
// throws; safe from worker threads.
std::optional<market::AlpacaCredentials> readAlpacaCredentials(const SecretStore& store) noexcept;

void registerCredentialCommands(CommandRegistry& registry, std::shared_ptr<const SecretStore> store);

}  // namespace drovix::local
