// The host's command table as a view-model sees it: the dispatcher of the
// context current when the view-model is made.
#pragma once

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

}  // namespace drovix::panels
