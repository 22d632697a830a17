#include "pet/usage_ping.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>

#include "state/text_util.h"
#include "core/timeline.h"
#include "host/platform/dispatcher.h"
#include "host/commands/services.h"
#include "host/testing/loopback_server.h"
#include "viewkit/current_host_calls.h"
#include "feeds/test_instants.h"

namespace drovix::pet {
namespace {

using namespace std::chrono_literals;
using testing::beijing;

bool waitFor(const std::function<bool()>& condition, int ms = 10000) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// The ping through the host's real command and request layer, against a
// usage service on loopback.
class UsagePingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        server.http().Post(kPath, [this](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard lock(mutex);
                bodies.push_back(req.body);
            }
            res.status = status.load();
            res.set_content("{}", "application/json");
        });
        ServiceConfig config;
        ASSERT_TRUE(config.endpoints.set("usage", server.baseUrl()).ok());
        config.dataDir = dir.path().toStdString();
        config.downloadDir = dir.path().toStdString();
        registerAllCommands(registry, config);
        dispatcher = std::make_unique<Dispatcher>(registry);
        openStorage();
    }

    void openStorage() {
        storage = std::make_unique<KeyValueStore>(std::filesystem::path(dir.path().toStdString()) / "local-storage.json", 10ms);
        ASSERT_TRUE(storage->load().ok());
    }

    // One start of the pet window at `now`; true when a report went out and
    // was answered.
    bool startWindowAt(core::EpochMs now, bool insideHost = true) {
        time.set(now);
        LoopContext context;
        context.timeline = &time;
        bool sent = false;
        if (insideHost) {
            context.calls.reportAppOpen = [report = panels::hostCallsOf(dispatcher.get()).reportAppOpen, &sent](
                                              AppOpenReport values, panels::Completion<Ok> done) {
                sent = true;
                report(std::move(values), std::move(done));
            };
        }
        UsagePing ping(context, storage.get());
        ping.setSystem({"0.4.3", "Debian GNU/Linux 12 (bookworm); linux 6.1; x86_64", "zh-CN"});
        bool answered = false;
        QObject::connect(&ping, &UsagePing::reported, [&](bool) { answered = true; });
        ping.start();
        return sent && waitFor([&] { return answered; });
    }

    std::string stored(const char* key) const {
        const auto value = storage->get(key);
        return value && value->is_string() ? value->get<std::string>() : std::string("<none>");
    }

    static constexpr char kPath[] = "/api/drovix/events/app-open";
    QTemporaryDir dir;
    drovix::testing::LoopbackServer server;
    std::atomic<int> status{204};
    std::mutex mutex;
    std::vector<std::string> bodies;  // as the service read them

    std::string body(std::size_t i) {
        std::lock_guard lock(mutex);
        return i < bodies.size() ? bodies[i] : std::string();
    }
    CommandRegistry registry;
    std::unique_ptr<Dispatcher> dispatcher;
    std::unique_ptr<KeyValueStore> storage;
    core::ManualTimeline time;
};

TEST_F(UsagePingTest, ReportsOncePerBeijingDay) {
    ASSERT_TRUE(startWindowAt(beijing(2026, 5, 1, 9, 0)));
    ASSERT_EQ(server.requests().size(), 1u);
    const auto request = server.requests()[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, kPath);
    const auto contentType = std::find_if(request.headers.begin(), request.headers.end(),
                                          [](const auto& h) { return h.first == "Content-Type"; });
    ASSERT_NE(contentType, request.headers.end());
    EXPECT_EQ(contentType->second, "application/json");

    const std::string id = stored(kInstallationIdKey);
    EXPECT_TRUE(isValidInstallationId(id)) << id;
    EXPECT_EQ(id, core::text::asciiLower(id));
    EXPECT_EQ(nlohmann::json::parse(body(0)), nlohmann::json({{"installation_id", id},
                                    {"app_version", "0.4.3"},
                                    {"build", "0.4.3"},
                                    {"os_version", "Debian GNU/Linux 12 (bookworm); linux 6.1; x86_64"},
                                    {"locale", "zh-CN"}}));
    EXPECT_EQ(stored(kLastReportedDayKey), "2026-05-01");

    // Later the same Beijing day: nothing is sent.
    EXPECT_FALSE(startWindowAt(beijing(2026, 5, 1, 23, 59)));
    EXPECT_EQ(server.requests().size(), 1u);
    // One minute after Beijing midnight is a new day (still April 30 in UTC).
    ASSERT_TRUE(startWindowAt(beijing(2026, 5, 2, 0, 1)));
    ASSERT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(stored(kLastReportedDayKey), "2026-05-02");
    EXPECT_EQ(nlohmann::json::parse(body(1))["installation_id"], id);
}

TEST_F(UsagePingTest, TheHostSaysWhetherAUsageServiceIsConfigured) {
    EXPECT_EQ(registry.invoke("has_usage_service", nlohmann::json::object()).value(), "true");
    ServiceConfig defaults;  // the product's addresses: none for usage
    defaults.dataDir = defaults.downloadDir = dir.path().toStdString();
    CommandRegistry product;
    registerAllCommands(product, defaults);
    EXPECT_EQ(product.invoke("has_usage_service", nlohmann::json::object()).value(), "false");
}

TEST_F(UsagePingTest, AFailedReportIsTriedAgainOnTheNextStart) {
    status = 500;
    ASSERT_TRUE(startWindowAt(beijing(2026, 5, 1, 9, 0)));
    EXPECT_EQ(stored(kLastReportedDayKey), "<none>");
    status = 200;
    ASSERT_TRUE(startWindowAt(beijing(2026, 5, 1, 10, 0)));
    EXPECT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(stored(kLastReportedDayKey), "2026-05-01");
}

TEST_F(UsagePingTest, InvalidStoredIdsAreReplacedAndTheNewOneKept) {
    for (const char* bad : {"abc", "zzzzzzzz-0000-4000-8000-000000000000", "01234567_0000-4000-8000-000000000000",
                            "01234567-0000-4000-8000-00000000000", ""}) {
        storage->set(kInstallationIdKey, bad);
        const std::string fresh = installationId(*storage);
        EXPECT_NE(fresh, bad);
        EXPECT_TRUE(isValidInstallationId(fresh)) << fresh;
        EXPECT_EQ(fresh, core::text::asciiLower(fresh));
        EXPECT_EQ(installationId(*storage), fresh);  // kept
    }
    storage->set(kInstallationIdKey, 42);
    EXPECT_TRUE(isValidInstallationId(installationId(*storage)));
    // A valid id in capitals or with hyphens in odd places is kept as it is.
    for (const char* good : {"0123ABCD-EF00-4000-8000-000000000000", "0123abcd----------------------------"}) {
        storage->set(kInstallationIdKey, good);
        EXPECT_EQ(installationId(*storage), good);
    }
}

TEST_F(UsagePingTest, NothingIsSentOutsideTheHostAndAClosedWindowRecordsNothing) {
    EXPECT_FALSE(startWindowAt(beijing(2026, 5, 1, 9, 0), false));
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(stored(kInstallationIdKey), "<none>");

    LoopContext context;
    context.timeline = &time;
    context.calls = panels::hostCallsOf(dispatcher.get());
    {
        UsagePing ping(context, storage.get());
        bool answered = false;
        QObject::connect(&ping, &UsagePing::reported, [&](bool) { answered = true; });
        ping.start();
        ping.stop();  // the window closes while the report is out
        ASSERT_TRUE(waitFor([&] { return !server.requests().empty(); }));
        waitFor([] { return false; }, 300);
        EXPECT_FALSE(answered);
    }
    EXPECT_EQ(stored(kLastReportedDayKey), "<none>");
}

}  // namespace
}  // namespace drovix::pet
