#include "viewkit/host_invoker.h"

#include <QPointer>

#include "host/platform/app_context.h"
#include "host/platform/dispatcher.h"

namespace drovix::panels {
namespace {

Dispatcher* currentDispatcher() {
    auto* context = AppContext::current();
    return context ? context->dispatcher : nullptr;
}

// One typed call over the dispatcher: the registry's job of `command`, read
// when the call is made, run on the pool. A registry that did not bind it
// answers as the command table does for a command it lacks.
template <class Request, class T, class Job>
HostCall<Request, T> typedCall(QPointer<Dispatcher> host, const char* command, Job ServiceCalls::*job) {
    return [host, command, job](Request request, Completion<T> done) {
        if (!host) return;
        const auto& bound = host->registry().calls().*job;
        if (!bound) {
            host->call<T>(command, [command]() -> Result<T> {
                return fail(CommandRegistry::unknownCommandText(command), ErrorKind::Unavailable);
            }, std::move(done));
            return;
        }
        host->call<T>(command, [bound, request = std::move(request)]() -> Result<T> {
            if constexpr (std::is_same_v<Request, Ok>)
                return bound();
            else
                return bound(request);
        }, std::move(done));
    };
}

}  // namespace

CommandInvoker hostInvoker() { return invokerOf(currentDispatcher()); }

CommandInvoker invokerOf(Dispatcher* dispatcher) {
    if (!dispatcher) return {};
    // The dispatcher may go before a late caller: a call after that is dropped.
    QPointer<Dispatcher> host = dispatcher;
    return [host](const std::string& command, nlohmann::json args, std::function<void(Result<std::string>)> done) {
        if (host) host->invoke(command, std::move(args), std::move(done));
    };
}

HostCalls hostCalls() { return hostCallsOf(currentDispatcher()); }

HostCalls hostCallsOf(Dispatcher* dispatcher) {
    if (!dispatcher) return {};
    const QPointer<Dispatcher> host = dispatcher;
    HostCalls calls;
    calls.quotes = typedCall<market::QuoteRequest, market::QuoteMap>(host, "fetch_quotes", &ServiceCalls::quotes);
    calls.fundEstimates = typedCall<market::FundEstimateRequest, market::FundQuoteMap>(host, "fetch_fund_estimates",
                                                                                       &ServiceCalls::fundEstimates);
    calls.fxRates = typedCall<Ok, market::FxRateQuotes>(host, "fetch_fx_rates", &ServiceCalls::fxRates);
    calls.minuteTrend =
        typedCall<market::MinuteTrendRequest, std::vector<double>>(host, "fetch_minute_trend", &ServiceCalls::minuteTrend);
    calls.kline = typedCall<market::KlineRequest, std::vector<market::KlineBar>>(host, "fetch_kline", &ServiceCalls::kline);
    calls.intraday = typedCall<std::string, market::IntradayDay>(host, "fetch_intraday", &ServiceCalls::intraday);
    calls.searchStocks = typedCall<std::string, std::vector<market::SearchResult>>(host, "search_stocks",
                                                                                   &ServiceCalls::searchStocks);
    calls.news = typedCall<news::NewsFetchRequest, news::NewsList>(host, "fetch_news", &ServiceCalls::news);
    return calls;
}

}  // namespace drovix::panels
