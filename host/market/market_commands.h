// Binds fetch_quotes, fetch_fx_rates, fetch_fund_estimates, fetch_minute_trend, fetch_intraday, fetch_kline and
// search_stocks. The handlers share nothing but the immutable client and the
// fund estimates' record (which locks), so the worker pool may run any number
// of them at once.
#pragma once

#include <filesystem>
#include <memory>

#include "host/commands/command_registry.h"
#include "host/market/alpaca.h"
#include "host/market/http.h"

namespace drovix::market {

void registerMarketCommands(CommandRegistry& registry, std::shared_ptr<const net::HttpClient> client,
                            CredentialReader credentials, const std::filesystem::path& dataDir = {});

// Beside the store in the data folder: the funds' holdings and calibration.
inline constexpr const char* kFundEstimatesFile = "fund-estimates.json";

}  // namespace drovix::market
