// Binds fetch_news. The handler shares nothing but the immutable client, so
// the worker pool may run several calls at once.
#pragma once

#include <memory>

#include "host/commands/command_registry.h"
#include "host/market/http.h"

namespace drovix::news {

void registerNewsCommands(CommandRegistry& registry, std::shared_ptr<const net::HttpClient> client);

}  // namespace drovix::news
