#include "host/platform/app_context.h"

#include <atomic>

namespace drovix {
namespace {
std::atomic<AppContext*> g_current{nullptr};
}

AppContext* AppContext::current() { return g_current.load(); }
void AppContext::install(AppContext* context) { g_current.store(context); }

AppContext::Installation::Installation(AppContext& context) : previous_(g_current.exchange(&context)) {}
AppContext::Installation::~Installation() { g_current.store(previous_); }

}  // namespace drovix
