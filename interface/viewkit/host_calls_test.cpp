#include "viewkit/current_host_calls.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "host/commands/services.h"
#include "host/platform/dispatcher.h"

namespace drovix::panels {
namespace {

TEST(HostCalls, RunTheRegistrysTypedCallsThroughTheDispatcher) {
    CommandRegistry registry;
    std::optional<market::QuoteRequest> asked;
    bool ranOnGuiThread = true;
    registry.calls().quotes = [&](const market::QuoteRequest& request) -> Result<market::QuoteMap> {
        asked = request;
        ranOnGuiThread = QThread::currentThread() == qApp->thread();
        return market::QuoteMap{{"SH600519", {1500, 10, 0.67, "20270104150003"}}};
    };
    Dispatcher dispatcher(registry);
    const HostCalls calls = hostCallsOf(&dispatcher);

    std::optional<Result<market::QuoteMap>> quotes;
    calls.quotes({{"SH600519"}, {}, {}}, [&](Result<market::QuoteMap> answer) { quotes = std::move(answer); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return quotes.has_value(); }, 5000));
    ASSERT_TRUE(quotes->ok());
    EXPECT_EQ(quotes->value().at("SH600519").tradeTime, "20270104150003");
    EXPECT_EQ(asked->symbols, std::vector<std::string>{"SH600519"});
    EXPECT_FALSE(ranOnGuiThread);

    // A service the registry has not bound answers as a missing command does.
    std::optional<Result<market::FxRateQuotes>> rates;
    calls.fxRates({}, [&](Result<market::FxRateQuotes> answer) { rates = std::move(answer); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return rates.has_value(); }, 5000));
    ASSERT_FALSE(rates->ok());
    EXPECT_EQ(rates->error(), "command fetch_fx_rates not found");
    EXPECT_EQ(rates->errorKind(), ErrorKind::Unavailable);

    // Without a host shell there is nothing to call.
    const HostCalls none = hostCallsOf(nullptr);
    EXPECT_FALSE(none.quotes || none.fundEstimates || none.fxRates || none.minuteTrend || none.news);
}

TEST(HostCalls, EveryCallIsBoundWithTheCommandItStandsFor) {
    CommandRegistry registry;
    registerAllCommands(registry, {});
    HostCalls calls;
    std::vector<std::string> listed;
    eachHostCall(calls, [&]<class Request, class T, class Job>(HostCall<Request, T>&, const char* command,
                                                                Job ServiceCalls::*job) {
        listed.emplace_back(command);
        EXPECT_TRUE(registry.isBound(command)) << command;
        EXPECT_TRUE(static_cast<bool>(registry.calls().*job)) << command;
    });
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(std::adjacent_find(listed.begin(), listed.end()), listed.end()) << "a command listed twice";
    EXPECT_EQ(listed.size(), 25u);
}

}  // namespace
}  // namespace drovix::panels
