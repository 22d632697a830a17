// A host whose answers the test gives one by one: every typed call a
// view-model or loop sends is kept with its completion until the test
// answers it. Test code only.
#pragma once

#include <algorithm>
#include <any>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <type_traits>
#include <string>

#include "host/commands/command_registry.h"
#include "viewkit/host_calls.h"

namespace drovix::panels::test_support {

struct FakeHost {
    struct Call {
        std::string command;  // the command the call stands for
        std::any request;     // the call's request
        std::any completion;  // the call's Completion<T>

        // The request of a typed call, as the caller made it.
        template <class Request>
        const Request& requestOf() const {
            return std::any_cast<const Request&>(request);
        }
        // Answers a typed call; T must be the call's answer type.
        template <class T>
        void reply(Result<T> result) const {
            std::any_cast<const Completion<T>&>(completion)(std::move(result));
        }
    };
    std::deque<Call> calls;
    std::size_t sent = 0;

    // Every typed call, each kept under the name of the command it stands for.
    HostCalls hostCalls() {
        HostCalls out;
        eachHostCall(out, [this]<class Request, class T, class Job>(HostCall<Request, T>& call, const char* command,
                                                                     Job ServiceCalls::*) {
            call = typed<Request, T>(command);
        });
        return out;
    }
    // The oldest open call, taken off the list unanswered.
    Call next() {
        Call call = std::move(calls.front());
        calls.pop_front();
        return call;
    }
    // Answers the oldest open call, a call answering T.
    template <class T>
    Call answerWith(Result<T> result) {
        Call call = next();
        call.reply(std::move(result));
        return call;
    }
    // Open calls of `command`.
    int count(const std::string& command) const {
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const Call& c) { return c.command == command; }));
    }
    // Takes every open call off the list and hands each to `answer`, which
    // answers it through Call::reply.
    void answerEach(const std::function<void(const Call&)>& answer) {
        auto open = std::move(calls);
        calls.clear();
        for (auto& call : open) answer(call);
    }

private:
    template <class Request, class T>
    HostCall<Request, T> typed(const char* command) {
        return [this, command](Request request, Completion<T> done) {
            ++sent;
            calls.push_back({command, std::move(request), std::move(done)});
        };
    }
};

// The calls of a real registry, each answered at once on the calling thread.
inline HostCalls callsOver(std::shared_ptr<const CommandRegistry> registry) {
    HostCalls out;
    eachHostCall(out, [&]<class Request, class T, class Job>(HostCall<Request, T>& call, const char*,
                                                              Job ServiceCalls::*job) {
        call = [registry, job](Request request, Completion<T> done) {
            const auto& bound = registry->calls().*job;
            if constexpr (std::is_same_v<Request, Ok>)
                done(bound());
            else
                done(bound(request));
        };
    });
    return out;
}

}  // namespace drovix::panels::test_support
