#include "host/local/credentials.h"

#include <string>

#include "host/market/text.h"

namespace drovix::local {

Status saveAlpacaCredentials(const SecretStore& store, std::string_view apiKey, std::string_view apiSecret) {
    const auto key = text::trim(apiKey);
    const auto secret = text::trim(apiSecret);
    if (key.empty() || secret.empty()) return fail(kIncompleteCredentialsText);
    if (auto written = store.write(kApiKeyUser, key); !written) return written;
    return store.write(kApiSecretUser, secret);
}

Status clearAlpacaCredentials(const SecretStore& store) {
    for (const char* user : {kApiKeyUser, kApiSecretUser}) {
        if (auto removed = store.remove(user); !removed) return removed;
    }
    return success();
}

std::optional<market::AlpacaCredentials> readAlpacaCredentials(const SecretStore& store) noexcept {
    try {
        auto key = store.read(kApiKeyUser);
        if (!key || !key->has_value()) return std::nullopt;
        auto secret = store.read(kApiSecretUser);
        if (!secret || !secret->has_value()) return std::nullopt;
        if (text::trim(**key).empty() || text::trim(**secret).empty()) return std::nullopt;
        return market::AlpacaCredentials{std::move(**key), std::move(**secret)};
    } catch (...) {
        return std::nullopt;
    }
}

void registerCredentialCommands(CommandRegistry& registry, std::shared_ptr<const SecretStore> store) {
    registry.bind("save_alpaca_credentials", [store](const CommandArgs& args) -> CommandResult {
        auto saved = saveAlpacaCredentials(*store, args.text("apiKey"), args.text("apiSecret"));
        if (!saved) return fail(saved.error());
        return nlohmann::ordered_json(nullptr);
    });
    registry.bind("clear_alpaca_credentials", [store](const CommandArgs&) -> CommandResult {
        auto cleared = clearAlpacaCredentials(*store);
        if (!cleared) return fail(cleared.error());
        return nlohmann::ordered_json(nullptr);
    });
    registry.bind("has_alpaca_credentials", [store](const CommandArgs&) -> CommandResult {
        return nlohmann::ordered_json(readAlpacaCredentials(*store).has_value());
    });
}

}  // namespace drovix::local
