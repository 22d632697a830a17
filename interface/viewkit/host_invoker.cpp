#include "viewkit/host_invoker.h"

#include <QPointer>

#include "host/platform/app_context.h"
#include "host/platform/dispatcher.h"

namespace drovix::panels {

CommandInvoker hostInvoker() {
    auto* context = AppContext::current();
    return invokerOf(context ? context->dispatcher : nullptr);
}

CommandInvoker invokerOf(Dispatcher* dispatcher) {
    if (!dispatcher) return {};
    // The dispatcher may go before a late caller: a call after that is dropped.
    QPointer<Dispatcher> host = dispatcher;
    return [host](const std::string& command, nlohmann::json args, std::function<void(Result<std::string>)> done) {
        if (host) host->invoke(command, std::move(args), std::move(done));
    };
}

}  // namespace drovix::panels
