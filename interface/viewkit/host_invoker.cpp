#include "viewkit/host_invoker.h"

#include <QPointer>

#include "host/app_context.h"
#include "host/dispatcher.h"

namespace drovix::panels {

CommandInvoker hostInvoker() {
    auto* context = AppContext::current();
    if (!context || !context->dispatcher) return {};
    // The dispatcher may go before a late caller: a call after that is dropped.
    QPointer<Dispatcher> dispatcher = context->dispatcher;
    return [dispatcher](const std::string& command, nlohmann::json args,
                        std::function<void(Result<std::string>)> done) {
        if (dispatcher) dispatcher->invoke(command, std::move(args), std::move(done));
    };
}

}  // namespace drovix::panels
