#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "host/platform/dispatcher.h"

namespace drovix {
namespace {

using nlohmann::json;

json quoteArgs(const std::string& symbol) {
    return {{"symbols", {symbol}}, {"overnightSymbols", json::array()}, {"activeUsSymbols", json::array()}};
}

TEST(Dispatcher, NetworkCommandsRunTogetherOnWorkersAndAnswerOnTheGuiThread) {
    // Each fetch waits until two fetches are inside the handler at once: this
    // only finishes if the two calls of the same command really overlap.
    std::mutex mutex;
    std::condition_variable bothInside;
    int inside = 0;
    std::atomic<bool> ranOnGuiThread{false};
    CommandRegistry registry;
    registry.bind("fetch_quotes", [&](const CommandArgs& args) -> CommandResult {
        if (QThread::currentThread() == qApp->thread()) ranOnGuiThread = true;
        std::unique_lock lock(mutex);
        ++inside;
        bothInside.notify_all();
        if (!bothInside.wait_for(lock, std::chrono::seconds(10), [&] { return inside >= 2; }))
            return fail("calls did not overlap");
        return nlohmann::ordered_json{{"symbol", args.textList("symbols").front()}};
    });
    Dispatcher dispatcher(registry);
    std::vector<std::string> answers;
    bool answeredOffGuiThread = false;
    for (const char* symbol : {"SH600519", "USQQQ"}) {
        dispatcher.invoke("fetch_quotes", quoteArgs(symbol), [&](Result<std::string> r) {
            answeredOffGuiThread |= QThread::currentThread() != qApp->thread();
            answers.push_back(r ? r.value() : r.error());
        });
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.size() == 2; }, 15000));
    std::sort(answers.begin(), answers.end());
    EXPECT_EQ(answers, (std::vector<std::string>{R"({"symbol":"SH600519"})", R"({"symbol":"USQQQ"})"}));
    EXPECT_FALSE(ranOnGuiThread);
    EXPECT_FALSE(answeredOffGuiThread);
}

TEST(Dispatcher, OtherCommandsRunOnTheGuiThreadAndAnswerLater) {
    CommandRegistry registry;
    bool onGui = false;
    registry.bind("has_alpaca_credentials", [&](const CommandArgs&) -> CommandResult {
        onGui = QThread::currentThread() == qApp->thread();
        return nlohmann::ordered_json(false);
    });
    Dispatcher dispatcher(registry);
    std::optional<std::string> answer;
    dispatcher.invoke("has_alpaca_credentials", json::object(), [&](Result<std::string> r) { answer = r.value(); });
    EXPECT_FALSE(answer.has_value());  // answered from the event loop, like any other call
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 2000));
    EXPECT_EQ(*answer, "false");
    EXPECT_TRUE(onGui);

    std::optional<std::string> error;
    dispatcher.invoke("no_such_command", json::object(), [&](Result<std::string> r) { error = r.error(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return error.has_value(); }, 2000));
    EXPECT_EQ(*error, "command no_such_command not found");
}

}  // namespace
}  // namespace drovix
