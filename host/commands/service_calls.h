// The host's services as plain C++ calls: what the JSON commands of the same
// names run, without the JSON. The program's own windows call these (through
// the dispatcher's pool); the JSON commands, which drovix-invoke, the fuzz
// targets and QML reach, are thin wrappers over the very same functions, so
// both answer alike by construction. Each call runs on the calling thread,
// may block on the network, and may run on several threads at once.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/market/fund_estimates.h"
#include "host/market/fx_rates.h"
#include "host/market/intraday.h"
#include "host/market/kline.h"
#include "host/market/minute_trend.h"
#include "host/market/quotes.h"
#include "host/market/search.h"
#include "host/news/news_aggregation.h"
#include "host/commands/result.h"

namespace drovix {

struct ServiceCalls {
    // fetch_quotes
    std::function<Result<market::QuoteMap>(const market::QuoteRequest&)> quotes;
    // fetch_fund_estimates; an empty trading day is today's (defaultFundTradingDay)
    std::function<Result<market::FundQuoteMap>(const market::FundEstimateRequest&)> fundEstimates;
    // fetch_fx_rates
    std::function<Result<market::FxRateQuotes>()> fxRates;
    // fetch_minute_trend
    std::function<Result<std::vector<double>>(const market::MinuteTrendRequest&)> minuteTrend;
    // fetch_kline (a count above kKlineMaxBars asks for that many)
    std::function<Result<std::vector<market::KlineBar>>(const market::KlineRequest&)> kline;
    // fetch_intraday, by symbol
    std::function<Result<market::IntradayDay>(const std::string&)> intraday;
    // search_stocks, by the query text
    std::function<Result<std::vector<market::SearchResult>>(const std::string&)> searchStocks;
    // fetch_news
    std::function<Result<news::NewsList>(const news::NewsFetchRequest&)> news;
};

}  // namespace drovix
