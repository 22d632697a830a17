// Runs host commands for the windows and view-models: network commands on a
// worker pool (several at once), every other command on the GUI thread. The
// completion callback always runs later on the dispatcher's (GUI) thread.
// Typed calls (the registry's ServiceCalls) run where their commands run and
// hand their value back as it is, with no JSON in between.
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

    // Runs `job` where `command` runs (on the pool for a network command,
    // else at once on this thread) and hands its result to `done` later on
    // this thread; an exception the job throws becomes its error text, as a
    // command's does, and never leaves the thread it ran on. `command` names
    // the call in that text.
    template <class T>
    void call(std::string_view command, std::function<Result<T>()> job, std::function<void(Result<T>)> done);

    // Runs the registry's typed call `member` (that of `command`) with
    // `request`, as `call` runs a job. A call the registry did not bind
    // answers as the command table does for a command it lacks.
    template <class T, class Member, class... Request>
    void serve(std::string_view command, Member ServiceCalls::*member, std::function<void(Result<T>)> done,
               Request... request);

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
    auto run = [name = std::string(command), job = std::move(job)]() -> Result<T> {
        try {
            return job();
        } catch (const std::exception& e) {
            return fail(e.what());
        } catch (...) {
            return fail("unknown failure in command " + name);
        }
    };
    if (!registry_.runsOnWorkerPool(command)) {
        deliverHere([done = std::move(done), answer = std::make_shared<Result<T>>(run())]() mutable {
            done(std::move(*answer));
        });
        return;
    }
    onPool([this, run = std::move(run), done = std::move(done)]() mutable {
        // Shared so the delivery stays copyable, as a queued call's functor must be.
        auto answer = std::make_shared<Result<T>>(run());
        deliverHere([done = std::move(done), answer]() mutable { done(std::move(*answer)); });
    });
}

template <class T, class Member, class... Request>
void Dispatcher::serve(std::string_view command, Member ServiceCalls::*member, std::function<void(Result<T>)> done,
                       Request... request) {
    const auto& bound = registry_.calls().*member;
    if (!bound) {
        call<T>(command, [name = std::string(command)]() -> Result<T> {
            return fail(CommandRegistry::unknownCommandText(name), ErrorKind::Unavailable);
        }, std::move(done));
        return;
    }
    call<T>(command, [bound, ... request = std::move(request)]() -> Result<T> { return bound(request...); },
            std::move(done));
}

}  // namespace drovix
