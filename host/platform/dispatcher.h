// Runs host commands for the windows and view-models: network commands on a
// worker pool (several at once), every other command on the GUI thread. The
// completion callback always runs later on the dispatcher's (GUI) thread.
// Typed calls (the registry's ServiceCalls) run on the same pool and hand
// their value back as it is, with no JSON in between.
#pragma once

#include <QObject>
#include <QThreadPool>

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "host/commands/command_registry.h"

namespace drovix {

class Dispatcher : public QObject {
    Q_OBJECT
public:
    using Completion = std::function<void(Result<std::string> jsonText)>;

    explicit Dispatcher(const CommandRegistry& registry, QObject* parent = nullptr);
    ~Dispatcher() override;  // waits for running network commands

    // `args` by value: a worker-pool command takes them along without a copy.
    void invoke(const std::string& command, nlohmann::json args, Completion done);

    // Runs `job` on the pool and hands its result to `done` on this thread;
    // an exception the job throws becomes its error text, as a command's
    // does, and never leaves the pool thread. `command` names the call in
    // that text.
    template <class T>
    void call(std::string_view command, std::function<Result<T>()> job, std::function<void(Result<T>)> done);

    const CommandRegistry& registry() const { return registry_; }

private:
    // Runs `work` on the pool; `deliver` later on this thread, unless the
    // dispatcher went meanwhile.
    void onPool(std::function<void()> work);
    void deliverHere(std::function<void()> deliver);

    const CommandRegistry& registry_;
    QThreadPool pool_;
};

template <class T>
void Dispatcher::call(std::string_view command, std::function<Result<T>()> job, std::function<void(Result<T>)> done) {
    onPool([this, name = std::string(command), job = std::move(job), done = std::move(done)]() mutable {
        auto result = [&]() -> Result<T> {
            try {
                return job();
            } catch (const std::exception& e) {
                return fail(e.what());
            } catch (...) {
                return fail("unknown failure in command " + name);
            }
        }();
        // Shared so the delivery stays copyable, as a queued call's functor must be.
        auto answer = std::make_shared<Result<T>>(std::move(result));
        deliverHere([done = std::move(done), answer]() mutable { done(std::move(*answer)); });
    });
}

}  // namespace drovix
