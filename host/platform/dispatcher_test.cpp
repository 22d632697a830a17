/*
 * Exercises the dispatcher with real worker threads and a real event loop, checking where work
 * runs, where its answer arrives and how failures are worded. Handlers and jobs record the thread
 * they ran on, and the test thread, which is the GUI thread here, pumps events until the
 * completions have filled in local variables. Both routes are covered: JSON commands through
 * invoke, and typed calls through call and serve.
 */
#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <stdexcept>
#include <condition_variable>
#include <mutex>

#include "host/platform/dispatcher.h"

namespace drovix {
namespace {

using nlohmann::json;

// The inner braces around the symbol make a JSON array of one string, which the handler below
// reads back with textList.
json quoteArgs(const std::string& symbol) {
    return {{"symbols", {symbol}}, {"overnightSymbols", json::array()}, {"activeUsSymbols", json::array()}};
}

TEST(Dispatcher, NetworkCommandsRunTogetherOnWorkersAndAnswerOnTheGuiThread) {
    // Each fetch waits until two fetches are inside the handler at once: this
    // only finishes if the two calls of the same command really overlap.
    std::mutex mutex;
    // Handlers meet here: the first to enter waits, which releases the mutex so that the second
    // can get in, raise the count to 2 and wake it. The count never goes down, so the first still
    // sees 2 however late it wakes.
    std::condition_variable bothInside;
    int inside = 0;
    std::atomic<bool> ranOnGuiThread{false};
    CommandRegistry registry;
    registry.bind("fetch_quotes", [&](const CommandArgs& args) -> CommandResult {
        // Only ever raised, so one handler on a worker cannot hide another that ran on the GUI
        // thread; atomic because two workers may get here together.
        if (QThread::currentThread() == qApp->thread()) ranOnGuiThread = true;
        std::unique_lock lock(mutex);
        ++inside;
        bothInside.notify_all();
        if (!bothInside.wait_for(lock, std::chrono::seconds(10), [&] { return inside >= 2; }))
            return fail("calls did not overlap");
        return nlohmann::ordered_json{{"symbol", args.textList("symbols").front()}};
    });
    // Declared after the registry and the state the handler captures, so it is destroyed first and
    // its destructor waits for the workers while those still exist.
    Dispatcher dispatcher(registry);
    std::vector<std::string> answers;
    bool answeredOffGuiThread = false;
    for (const char* symbol : {"SH600519", "USQQQ"}) {
        dispatcher.invoke("fetch_quotes", quoteArgs(symbol), [&](Result<std::string> r) {
            answeredOffGuiThread |= QThread::currentThread() != qApp->thread();
            answers.push_back(r ? r.value() : r.error());
        });
    }
    // Longer than the handler's own 10 seconds, so calls that fail to overlap show up as error
    // texts in the comparison below rather than as a bare timeout.
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.size() == 2; }, 15000));
    // The two workers may finish in either order.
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
    // Only bound commands go to the pool, so this name is answered by the registry on the calling
    // thread, and its error still travels through the event queue.
    dispatcher.invoke("no_such_command", json::object(), [&](Result<std::string> r) { error = r.error(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return error.has_value(); }, 2000));
    EXPECT_EQ(*error, "command no_such_command not found");
}

TEST(Dispatcher, TypedCallsRunOnWorkersAndHandTheirValueBackOnTheGuiThread) {
    CommandRegistry registry;
    Dispatcher dispatcher(registry);
    std::atomic<bool> ranOnGuiThread{false};
    std::optional<Result<std::vector<double>>> answer;
    bool answeredOffGuiThread = false;
    // Nothing is bound in this registry: call uses the command name only to choose the thread and
    // to word an unknown failure, and runs the job it is given.
    dispatcher.call<std::vector<double>>(
        "fetch_minute_trend",
        [&]() -> Result<std::vector<double>> {
            ranOnGuiThread = QThread::currentThread() == qApp->thread();
            return std::vector<double>{1, 2, 3};
        },
        [&](Result<std::vector<double>> r) {
            answeredOffGuiThread = QThread::currentThread() != qApp->thread();
            answer = std::move(r);
        });
    // Holds even if the worker has already finished, because the answer waits in this thread's
    // event queue until the loop runs.
    EXPECT_FALSE(answer.has_value());
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 5000));
    ASSERT_TRUE(answer->ok());
    EXPECT_EQ(answer->value(), (std::vector<double>{1, 2, 3}));
    EXPECT_FALSE(ranOnGuiThread);
    EXPECT_FALSE(answeredOffGuiThread);

    // A job that throws answers with the exception's text, as a command does;
    // nothing leaves the worker.
    std::vector<std::string> errors;
    dispatcher.call<int>("fetch_quotes", []() -> Result<int> { throw std::runtime_error("bad answer"); },
                         [&](Result<int> r) { errors.push_back(r.error()); });
    // An int is no std::exception, so it reaches the catch-all branch, whose text carries the
    // command name instead of a message.
    dispatcher.call<int>("fetch_quotes", []() -> Result<int> { throw 7; },
                         [&](Result<int> r) { errors.push_back(r.error()); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return errors.size() == 2; }, 5000));
    std::sort(errors.begin(), errors.end());
    EXPECT_EQ(errors, (std::vector<std::string>{"bad answer", "unknown failure in command fetch_quotes"}));
}

TEST(Dispatcher, TypedCallsOfGuiThreadCommandsRunAtOnceAndAnswerLater) {
    CommandRegistry registry;
    // The call returns its own thread check as its value, so one result proves both where it ran
    // and that the value came back.
    registry.calls().hasUsageService = [] { return Result<bool>(QThread::currentThread() == qApp->thread()); };
    Dispatcher dispatcher(registry);
    std::optional<Result<bool>> onGuiThread;
    dispatcher.serve<bool>("has_usage_service", &ServiceCalls::hasUsageService, [&](Result<bool> r) { onGuiThread = r; });
    // Run already, yet answered only from the event loop, as a command is.
    EXPECT_FALSE(onGuiThread.has_value());
    // One pass is enough without waiting: the job ran inside serve, so its delivery was already
    // queued.
    QCoreApplication::processEvents();
    ASSERT_TRUE(onGuiThread.has_value());
    ASSERT_TRUE(onGuiThread->ok());
    EXPECT_TRUE(onGuiThread->value());

    // A call the registry did not bind fails as a missing command does.
    std::optional<Result<std::string>> sheet;
    // The member is empty, so serve never uses the "cat" request and queues an error built from
    // the command name.
    dispatcher.serve<std::string>("load_imported_pet_sheet", &ServiceCalls::importedPetSheet,
                                  [&](Result<std::string> r) { sheet = std::move(r); }, std::string("cat"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.has_value(); }, 2000));
    EXPECT_EQ(sheet->error(), "command load_imported_pet_sheet not found");
    EXPECT_EQ(sheet->errorKind(), ErrorKind::Unavailable);
}

TEST(Dispatcher, ATypedCallStillRunningWhenTheDispatcherGoesIsDropped) {
    CommandRegistry registry;
    bool answered = false;
    {
        Dispatcher dispatcher(registry);
        // The sleep keeps the job running when the scope ends. Its delivery is then posted to the
        // dispatcher during destruction, and Qt discards events still pending for a destroyed
        // object.
        dispatcher.call<int>("fetch_quotes", [] { QThread::msleep(50); return Result<int>(1); },
                             [&](Result<int>) { answered = true; });
    }  // waits for the job; its answer is never delivered
    // Gives a delivery that had survived the chance to run, without which the check below would
    // prove nothing.
    QCoreApplication::processEvents();
    EXPECT_FALSE(answered);
}

}  // namespace
}  // namespace drovix
