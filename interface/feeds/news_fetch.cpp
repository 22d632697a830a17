#include "feeds/news_fetch.h"

#include <algorithm>

#include "host/commands/bounded_json.h"

namespace drovix::pet {

nlohmann::json NewsFetch::requestArgs(const core::AppState& state) {
    const auto& preferences = state.preferences;
    nlohmann::json queries = nlohmann::json::array();
    const auto& providers = preferences.newsProviders;
    // Only Eastmoney's article search reads the holdings.
    if (preferences.newsHoldingsOnly && std::find(providers.begin(), providers.end(), "eastMoney") != providers.end()) {
        for (const auto& query : rotation_.next(holdingNewsQueries(state.positions)))
            queries.push_back({{"stock", query.stock}, {"query", query.query}});
    }
    return {{"providers", providers}, {"holdingQueries", std::move(queries)}};
}

void NewsFetch::run(const core::AppState& state, const CommandInvoker& invoke, Done done) {
    if (!invoke) {
        done(std::vector<core::NewsItem>{});
        return;
    }
    const bool holdingsOnly = state.preferences.newsHoldingsOnly;
    invoke("fetch_news", requestArgs(state),
           [holdingsOnly, positions = state.positions, done = std::move(done)](Result<std::string> answer) {
               if (!answer) {
                   done(fail(answer.error()));
                   return;
               }
               try {
                   done(arrangeFetchedNews(readFetchedNews(parseBoundedJson(answer.value())), holdingsOnly,
                                           positions));
               } catch (const nlohmann::json::exception& e) {
                   done(fail(std::string("unreadable news: ") + e.what()));
               }
           });
}

}  // namespace drovix::pet
