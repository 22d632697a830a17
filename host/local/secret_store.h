// The seam between the credential rules and the system's secret store. The
// product uses the Secret Service (GNOME Keyring, KWallet) through libsecret;
// there is deliberately no plaintext fallback when no such service runs.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/commands/result.h"

namespace drovix::local {

// Entries are named by a fixed service and a user name, as the store's
// attributes "service" and "user".
class SecretStore {
public:
    virtual ~SecretStore() = default;
    // Creates or replaces the entry. Errors are the store's own description.
    virtual Status write(std::string_view user, std::string_view secret) const = 0;
    // Nothing when the entry does not exist; an error when the store cannot
    // be asked or the secret is not text.
    virtual Result<std::optional<std::string>> read(std::string_view user) const = 0;
    // A missing entry counts as removed.
    virtual Status remove(std::string_view user) const = 0;
};

class LibsecretStore final : public SecretStore {
public:
    explicit LibsecretStore(std::string service);
    Status write(std::string_view user, std::string_view secret) const override;
    Result<std::optional<std::string>> read(std::string_view user) const override;
    Status remove(std::string_view user) const override;

private:
    std::string service_;
};

}  // namespace drovix::local
