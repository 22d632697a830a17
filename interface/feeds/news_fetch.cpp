/*
 * Builds a news request from the app state, passes it to the supplied host call and gives the
 * caller one result. A successful answer is normalised first, then filtered and sorted; a failure
 * goes through unchanged. The holdings rotation moves only when a request carries holding queries.
 */
#include "feeds/news_fetch.h"

#include <algorithm>

#include "host/commands/bounded_json.h"

namespace drovix::pet {

news::NewsFetchRequest NewsFetch::requestOf(const core::AppState& state) {
    const auto& preferences = state.preferences;
    news::NewsFetchRequest request{preferences.newsProviders, {}};
    const auto& providers = preferences.newsProviders;
    // Only Eastmoney's article search reads the holdings.
    if (preferences.newsHoldingsOnly && std::find(providers.begin(), providers.end(), "eastMoney") != providers.end()) {
        for (const auto& query : rotation_.next(holdingNewsQueries(state.positions)))
            request.holdingQueries.push_back({query.stock, query.query});
    }
    return request;
}

void NewsFetch::run(const core::AppState& state, const Call& fetch, Done done) {
    if (!fetch) {
        done(std::vector<core::NewsItem>{});
        return;
    }
    const bool holdingsOnly = state.preferences.newsHoldingsOnly;
    // The switch and the positions are copied into the callback, so the answer is filtered by what
    // was asked for, even if the state changes in the meantime.
    fetch(requestOf(state), [holdingsOnly, positions = state.positions, done = std::move(done)](Result<news::NewsList> answer) {
        if (!answer) {
            done(answer.failure());
            return;
        }
        done(arrangeFetchedNews(readFetchedNews(std::move(answer).value()), holdingsOnly, positions));
    });
}

}  // namespace drovix::pet
