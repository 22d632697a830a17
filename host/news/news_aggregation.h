// fetch_news: the chosen sources read at the same time, merged in argument
// order, then the holdings searches (only with Eastmoney among the sources),
// and repeated headlines dropped.
#pragma once

#include <string>
#include <vector>

#include "host/commands/command_args.h"
#include "host/market/http.h"
#include "host/news/holdings_search.h"
#include "host/news/news_item.h"
#include "host/commands/result.h"

namespace drovix::news {

// What fetch_news asks: the sources by name and the holdings to search.
struct NewsFetchRequest {
    std::vector<std::string> providers;
    std::vector<HoldingQuery> holdingQueries;
};

// Fails only when no source delivered an item and at least one failed: then
// with every error text joined by "；" in argument order.
Result<NewsList> fetchNews(const net::HttpClient& client, const std::vector<std::string>& providers,
                           const std::vector<HoldingQuery>& holdingQueries,
                           const EpochMillisClock& clock = systemEpochMillis);

// Keeps the first entry of every headline, compared in lower case.
NewsList withoutRepeatedTitles(NewsList items);

}  // namespace drovix::news
