#include "host/local/credentials.h"

#include <string>

#include "host/commands/command_registry.h"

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
    ServiceCalls& calls = registry.calls();
    calls.saveAlpacaCredentials = [store](const market::AlpacaCredentials& pair) {
        return saveAlpacaCredentials(*store, pair.key, pair.secret);
    };
    calls.clearAlpacaCredentials = [store] { return clearAlpacaCredentials(*store); };
    calls.hasAlpacaCredentials = [store]() -> Result<bool> { return readAlpacaCredentials(*store).has_value(); };

    registry.bind("save_alpaca_credentials", [call = calls.saveAlpacaCredentials](const CommandArgs& args) -> CommandResult {
        return commandAnswer(call({args.text("apiKey"), args.text("apiSecret")}));
    });
    registry.bind("clear_alpaca_credentials", [call = calls.clearAlpacaCredentials](const CommandArgs&) -> CommandResult {
        return commandAnswer(call());
    });
    registry.bind("has_alpaca_credentials", [call = calls.hasAlpacaCredentials](const CommandArgs&) -> CommandResult {
        return commandAnswer(call());
    });
}

}  // namespace drovix::local
