// The host's services as the loops and view-models call them: one typed call
// each, its request and answer the host's own value types (host/service_calls.h),
// no JSON in between. A call runs where its command runs, on the dispatcher's
// pool, and `done` runs later on the caller's thread. Commands that have no
// typed call yet go through the CommandInvoker (panel_text.h).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/commands/result.h"
#include "host/commands/service_calls.h"

namespace drovix::panels {

template <class T>
using Completion = std::function<void(Result<T>)>;
template <class Request, class T>
using HostCall = std::function<void(Request, Completion<T>)>;

// The stock search, which several view-models use on their own.
using SearchCall = HostCall<std::string, std::vector<market::SearchResult>>;

// Every member is empty outside the host shell (tests, previews); a caller
// then does nothing, as it does without a CommandInvoker.
struct HostCalls {
    HostCall<market::QuoteRequest, market::QuoteMap> quotes;
    HostCall<market::FundEstimateRequest, market::FundQuoteMap> fundEstimates;
    HostCall<Ok, market::FxRateQuotes> fxRates;
    HostCall<market::MinuteTrendRequest, std::vector<double>> minuteTrend;
    HostCall<market::KlineRequest, std::vector<market::KlineBar>> kline;
    HostCall<std::string, market::IntradayDay> intraday;
    SearchCall searchStocks;
    HostCall<news::NewsFetchRequest, news::NewsList> news;
};

}  // namespace drovix::panels
