// Runs against a real Secret Service: start the suite through
// tools/test-session.sh (a throwaway D-Bus session and keyring).
#include "host/local/credentials.h"

#include <libsecret/secret.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "host/commands/services.h"

extern char** environ;

namespace drovix::local {
namespace {

// Reads an entry the way any other Secret Service client would, by the
// attributes alone, to show what really lands in the store.
std::optional<std::string> lookupByAttributes(const char* user) {
    static const SecretSchema anySchema = {"org.freedesktop.Secret.Generic",
                                           SECRET_SCHEMA_DONT_MATCH_NAME,
                                           {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                            {"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}}};
    GError* error = nullptr;
    gchar* found = secret_password_lookup_sync(&anySchema, nullptr, &error, "service", kMarketDataService, "user",
                                               user, nullptr);
    if (error) {
        ADD_FAILURE() << error->message;
        g_error_free(error);
    }
    if (!found) return std::nullopt;
    std::string text(found);
    secret_password_free(found);
    return text;
}

class CredentialsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DBUS_SESSION_BUS_ADDRESS"))
            GTEST_FAIL() << "needs a Secret Service; run through tools/test-session.sh";
        ASSERT_TRUE(clearAlpacaCredentials(*store).ok());
        registerCredentialCommands(registry, store);
    }

    std::string invoke(const char* command, const nlohmann::json& args = nlohmann::json::object()) {
        const auto answer = registry.invoke(command, args);
        return answer.ok() ? *answer : "error: " + answer.error();
    }

    std::shared_ptr<const SecretStore> store = std::make_shared<LibsecretStore>(kMarketDataService);
    CommandRegistry registry;
};

TEST_F(CredentialsTest, SaveStoresTrimmedTextsUnderServiceAndUser) {
    EXPECT_EQ(invoke("has_alpaca_credentials"), "false");
    EXPECT_EQ(invoke("save_alpaca_credentials", {{"apiKey", "  PKAB12 \t"}, {"apiSecret", "\nsecret-1 "}}), "null");
    EXPECT_EQ(invoke("has_alpaca_credentials"), "true");
    EXPECT_EQ(lookupByAttributes("alpaca-api-key"), "PKAB12");
    EXPECT_EQ(lookupByAttributes("alpaca-api-secret"), "secret-1");

    // Saving again overwrites rather than adding a second entry.
    EXPECT_EQ(invoke("save_alpaca_credentials", {{"apiKey", "PKNEW"}, {"apiSecret", "secret-2"}}), "null");
    const auto read = readAlpacaCredentials(*store);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->key, "PKNEW");
    EXPECT_EQ(read->secret, "secret-2");
}

TEST_F(CredentialsTest, BlankHalfFailsAndLeavesEarlierEntries) {
    ASSERT_EQ(invoke("save_alpaca_credentials", {{"apiKey", "PKOLD"}, {"apiSecret", "old"}}), "null");
    for (const auto& [key, secret] : {std::pair{"PKNEW", ""}, std::pair{" ", "new"}, std::pair{"PKNEW", " \u3000 "}}) {
        EXPECT_EQ(invoke("save_alpaca_credentials", {{"apiKey", key}, {"apiSecret", secret}}),
                  "error: 请完整填写 API Key 和 Secret Key");
    }
    EXPECT_EQ(lookupByAttributes("alpaca-api-key"), "PKOLD");
    EXPECT_EQ(lookupByAttributes("alpaca-api-secret"), "old");
}

TEST_F(CredentialsTest, ClearRemovesBothAndMayRunTwice) {
    ASSERT_EQ(invoke("save_alpaca_credentials", {{"apiKey", "PK"}, {"apiSecret", "s"}}), "null");
    EXPECT_EQ(invoke("clear_alpaca_credentials"), "null");
    EXPECT_EQ(invoke("clear_alpaca_credentials"), "null");
    EXPECT_EQ(invoke("has_alpaca_credentials"), "false");
    EXPECT_EQ(lookupByAttributes("alpaca-api-key"), std::nullopt);
    EXPECT_EQ(lookupByAttributes("alpaca-api-secret"), std::nullopt);
}

TEST_F(CredentialsTest, HalfAPairOrABlankSecretIsNoCredentials) {
    ASSERT_TRUE(store->write(kApiKeyUser, "PK").ok());
    EXPECT_FALSE(readAlpacaCredentials(*store).has_value());
    ASSERT_TRUE(store->write(kApiSecretUser, "   ").ok());
    EXPECT_EQ(invoke("has_alpaca_credentials"), "false");
    ASSERT_TRUE(store->write(kApiSecretUser, "s").ok());
    EXPECT_EQ(invoke("has_alpaca_credentials"), "true");
    ASSERT_TRUE(store->remove(kApiKeyUser).ok());
    EXPECT_EQ(invoke("has_alpaca_credentials"), "false");
}

// Delegates to the real store but refuses one entry, as a full or locked
// keyring would.
class RefusingStore final : public SecretStore {
public:
    RefusingStore(std::shared_ptr<const SecretStore> real, std::string refusedUser)
        : real_(std::move(real)), refused_(std::move(refusedUser)) {}
    Status write(std::string_view user, std::string_view secret) const override {
        if (user == refused_) return fail("keyring refused");
        return real_->write(user, secret);
    }
    Result<std::optional<std::string>> read(std::string_view user) const override {
        if (user == refused_) return fail("keyring refused");
        return real_->read(user);
    }
    Status remove(std::string_view user) const override {
        if (user == refused_) return fail("keyring refused");
        return real_->remove(user);
    }

private:
    std::shared_ptr<const SecretStore> real_;
    std::string refused_;
};

TEST_F(CredentialsTest, StoreFailuresAreTheStoresTextAndStopThere) {
    ASSERT_EQ(invoke("save_alpaca_credentials", {{"apiKey", "PKOLD"}, {"apiSecret", "old"}}), "null");
    const RefusingStore secretRefused(store, kApiSecretUser);
    const auto saved = saveAlpacaCredentials(secretRefused, "PKNEW", "new");
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error(), "keyring refused");
    EXPECT_EQ(lookupByAttributes("alpaca-api-key"), "PKNEW");  // the key written first stays
    EXPECT_EQ(lookupByAttributes("alpaca-api-secret"), "old");
    EXPECT_FALSE(readAlpacaCredentials(secretRefused).has_value());

    const RefusingStore keyRefused(store, kApiKeyUser);
    const auto cleared = clearAlpacaCredentials(keyRefused);
    ASSERT_FALSE(cleared.ok());
    EXPECT_EQ(cleared.error(), "keyring refused");
    EXPECT_EQ(lookupByAttributes("alpaca-api-secret"), "old");  // the later entry is not touched
}

TEST_F(CredentialsTest, TextTheStoreCannotKeepIsRefused) {
    const auto saved = saveAlpacaCredentials(*store, "PK", std::string("se\0cret", 7));
    EXPECT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().find("cret"), std::string::npos);  // never echoes the secret
}

TEST_F(CredentialsTest, ReadsFromWorkerThreadsWhileTheFormSaves) {
    ASSERT_EQ(invoke("save_alpaca_credentials", {{"apiKey", "PK0"}, {"apiSecret", "S0"}}), "null");
    std::atomic<bool> done{false};
    std::atomic<int> absent{0};
    std::vector<std::thread> readers;
    for (int i = 0; i < 4; ++i) {
        readers.emplace_back([&] {
            while (!done) {
                const auto read = readAlpacaCredentials(*store);
                if (!read) ++absent;
            }
        });
    }
    for (int i = 1; i <= 10; ++i) {
        const std::string n = std::to_string(i);
        ASSERT_EQ(invoke("save_alpaca_credentials", {{"apiKey", "PK" + n}, {"apiSecret", "S" + n}}), "null");
    }
    done = true;
    for (auto& t : readers) t.join();
    EXPECT_EQ(absent, 0);
    const auto last = readAlpacaCredentials(*store);
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(last->key, "PK10");
}

TEST_F(CredentialsTest, AllServicesBindTheMarketAndCredentialCommands) {
    CommandRegistry all;
    registerAllCommands(all, ServiceConfig{});
    for (const char* name : {"fetch_quotes", "fetch_minute_trend", "search_stocks", "save_alpaca_credentials",
                             "clear_alpaca_credentials", "has_alpaca_credentials"})
        EXPECT_TRUE(all.isBound(name)) << name;
    EXPECT_EQ(all.invoke("has_alpaca_credentials", nlohmann::json::object()).value(), "false");
}

// libsecret keeps its connection for the life of the process, so the case
// without a Secret Service runs in a child whose session bus leads nowhere.
constexpr const char* kDeadBusChild = "DROVIX_CREDENTIALS_DEAD_BUS_CHILD";

TEST(NoSecretServiceTest, SaveAndClearFailWithTheStoresTextAndHasIsFalse) {
    if (std::getenv(kDeadBusChild)) {
        auto store = std::make_shared<LibsecretStore>(kMarketDataService);
        CommandRegistry registry;
        registerCredentialCommands(registry, store);
        const auto saved = registry.invoke("save_alpaca_credentials", {{"apiKey", "PKSECRETKEY"}, {"apiSecret", "topsecret"}});
        ASSERT_FALSE(saved.ok());
        EXPECT_FALSE(saved.error().empty());
        EXPECT_EQ(saved.error().find("topsecret"), std::string::npos);
        EXPECT_EQ(saved.error().find("PKSECRETKEY"), std::string::npos);
        const auto cleared = registry.invoke("clear_alpaca_credentials", nlohmann::json::object());
        ASSERT_FALSE(cleared.ok());
        EXPECT_FALSE(cleared.error().empty());
        EXPECT_EQ(registry.invoke("has_alpaca_credentials", nlohmann::json::object()).value(), "false");
        return;
    }

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "DBUS_SESSION_BUS_ADDRESS=", 25) != 0) env.emplace_back(*e);
    env.emplace_back("DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/drovix-no-bus");
    env.emplace_back(std::string(kDeadBusChild) + "=1");
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string self = "/proc/self/exe";
    std::string filter = "--gtest_filter=NoSecretServiceTest.*";
    char* argv[] = {self.data(), filter.data(), nullptr};

    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, envp.data()), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child's failures are printed above";
}

}  // namespace
}  // namespace drovix::local
