// The host's command table and typed calls as a view-model sees them: those of
// the dispatcher of the context current when the view-model is made.
#pragma once

#include "viewkit/host_calls.h"
#include "viewkit/panel_text.h"

namespace drovix {
class Dispatcher;
}

namespace drovix::panels {

// Empty when no host shell is running (tests, previews); callers then treat
// every command as failed.
CommandInvoker hostInvoker();
// The same over a given dispatcher (none: empty).
CommandInvoker invokerOf(Dispatcher* dispatcher);

// The typed calls of the current context's dispatcher, or of a given one;
// every call empty without one.
HostCalls hostCalls();
HostCalls hostCallsOf(Dispatcher* dispatcher);

}  // namespace drovix::panels
