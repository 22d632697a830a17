#include "host/local/secret_store.h"

#include <libsecret/secret.h>

#include <mutex>
#include <utility>

namespace drovix::local {
namespace {

// Owns a GError; move-only so the message is freed exactly once.
class OwnedError {
public:
    OwnedError() = default;
    OwnedError(const OwnedError&) = delete;
    OwnedError& operator=(const OwnedError&) = delete;
    OwnedError(OwnedError&& other) noexcept : error_(std::exchange(other.error_, nullptr)) {}
    OwnedError& operator=(OwnedError&& other) noexcept {
        std::swap(error_, other.error_);
        return *this;
    }
    ~OwnedError() {
        if (error_) g_error_free(error_);
    }

    GError** out() { return &error_; }
    explicit operator bool() const { return error_ != nullptr; }
    std::string message(std::string_view fallback) const {
        return error_ && error_->message ? std::string(error_->message) : std::string(fallback);
    }

private:
    GError* error_ = nullptr;
};

// Owns a secret handed out by libsecret, which wipes it when freed.
class OwnedPassword {
public:
    explicit OwnedPassword(gchar* password) : password_(password) {}
    OwnedPassword(const OwnedPassword&) = delete;
    OwnedPassword& operator=(const OwnedPassword&) = delete;
    OwnedPassword(OwnedPassword&& other) noexcept : password_(std::exchange(other.password_, nullptr)) {}
    OwnedPassword& operator=(OwnedPassword&& other) noexcept {
        std::swap(password_, other.password_);
        return *this;
    }
    ~OwnedPassword() {
        if (password_) secret_password_free(password_);
    }
    const gchar* get() const { return password_; }

private:
    gchar* password_ = nullptr;
};

// Matching ignores the schema name, so an entry written by another tool with
// the same service and user is the same entry.
const SecretSchema* credentialSchema() {
    static const SecretSchema schema = {
        "cn.quillmoor.drovix.Credential",
        SECRET_SCHEMA_DONT_MATCH_NAME,
        {
            {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
    };
    return &schema;
}

// The synchronous calls each spin a private main context; one at a time keeps
// the shared service proxy out of trouble when quote tasks read while the
// settings form writes.
std::mutex& storeMutex() {
    static std::mutex mutex;
    return mutex;
}

constexpr const char* kStoreFailure = "无法访问系统凭据存储";

}  // namespace

LibsecretStore::LibsecretStore(std::string service) : service_(std::move(service)) {}

Status LibsecretStore::write(std::string_view user, std::string_view secret) const {
    // The store keeps text up to the first NUL; a secret that would be cut
    // short is refused rather than silently changed.
    if (secret.find('\0') != std::string_view::npos || !g_utf8_validate(secret.data(), secret.size(), nullptr))
        return fail("凭据包含无法保存的字符");
    const std::string userText(user);
    const std::string secretText(secret);
    const std::string label = "Tazzle " + service_ + " " + userText;
    OwnedError error;
    std::lock_guard lock(storeMutex());
    const gboolean stored = secret_password_store_sync(credentialSchema(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                                                       secretText.c_str(), nullptr, error.out(), "service",
                                                       service_.c_str(), "user", userText.c_str(), nullptr);
    if (!stored || error) return fail(error.message(kStoreFailure));
    return success();
}

Result<std::optional<std::string>> LibsecretStore::read(std::string_view user) const {
    const std::string userText(user);
    OwnedError error;
    std::lock_guard lock(storeMutex());
    OwnedPassword password(secret_password_lookup_sync(credentialSchema(), nullptr, error.out(), "service",
                                                       service_.c_str(), "user", userText.c_str(), nullptr));
    if (error) return fail(error.message(kStoreFailure));
    if (!password.get()) return std::optional<std::string>();
    if (!g_utf8_validate(password.get(), -1, nullptr)) return fail("凭据不是有效文本");
    return std::optional<std::string>(password.get());
}

Status LibsecretStore::remove(std::string_view user) const {
    const std::string userText(user);
    OwnedError error;
    std::lock_guard lock(storeMutex());
    // FALSE without an error means nothing matched, which is fine.
    secret_password_clear_sync(credentialSchema(), nullptr, error.out(), "service", service_.c_str(), "user",
                               userText.c_str(), nullptr);
    if (error) return fail(error.message(kStoreFailure));
    return success();
}

}  // namespace drovix::local
