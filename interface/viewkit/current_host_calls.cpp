#include "viewkit/current_host_calls.h"

#include <QPointer>

#include "host/platform/app_context.h"
#include "host/platform/dispatcher.h"

namespace drovix::panels {
namespace {

Dispatcher* currentDispatcher() {
    auto* context = AppContext::current();
    return context ? context->dispatcher : nullptr;
}

// One typed call over the dispatcher: the registry's call of `command`,
// read when the call is made. A call after the dispatcher went is dropped.
template <class Request, class T, class Job>
HostCall<Request, T> typedCall(QPointer<Dispatcher> host, const char* command, Job ServiceCalls::*job) {
    return [host, command, job](Request request, Completion<T> done) {
        if (!host) return;
        if constexpr (std::is_same_v<Request, Ok>)
            host->serve<T>(command, job, std::move(done));
        else
            host->serve<T>(command, job, std::move(done), std::move(request));
    };
}

}  // namespace

HostCalls hostCalls() { return hostCallsOf(currentDispatcher()); }

HostCalls hostCallsOf(Dispatcher* dispatcher) {
    if (!dispatcher) return {};
    const QPointer<Dispatcher> host = dispatcher;
    HostCalls calls;
    eachHostCall(calls, [&]<class Request, class T, class Job>(HostCall<Request, T>& call, const char* command,
                                                                Job ServiceCalls::*job) {
        call = typedCall<Request, T>(host, command, job);
    });
    return calls;
}

}  // namespace drovix::panels
