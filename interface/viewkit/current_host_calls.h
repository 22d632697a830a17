// The host's typed calls as a view-model sees them: those of the dispatcher
// of the context current when the view-model is made.
#pragma once

#include "viewkit/host_calls.h"

namespace drovix {
class Dispatcher;
}

namespace drovix::panels {

// The typed calls of the current context's dispatcher, or of a given one;
// every call empty without one.
HostCalls hostCalls();
HostCalls hostCallsOf(Dispatcher* dispatcher);

}  // namespace drovix::panels
