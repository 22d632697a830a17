#include "host/news/news_aggregation.h"

#include <algorithm>
#include <future>
#include <unordered_set>

#include "host/news/news_text.h"
#include "host/news/providers.h"

namespace drovix::news {
namespace {

// Runs one task per input at the same time and answers the results in input
// order, whatever order they finish in. A task's exception becomes its error
// text, so one failing source never takes the others down.
template <class Input, class Task>
std::vector<Result<NewsList>> runTogether(const std::vector<Input>& inputs, Task task) {
    std::vector<std::future<Result<NewsList>>> running;
    running.reserve(inputs.size());
    for (const auto& input : inputs) {
        running.push_back(std::async(std::launch::async, [&task, &input]() -> Result<NewsList> {
            try {
                return task(input);
            } catch (const std::exception& e) {
                return fail(e.what());
            }
        }));
    }
    std::vector<Result<NewsList>> results;
    results.reserve(inputs.size());
    for (auto& future : running) results.push_back(future.get());
    return results;
}

void collect(std::vector<Result<NewsList>> results, NewsList& merged, std::vector<std::string>& errors) {
    for (auto& result : results) {
        if (!result) {
            errors.push_back(result.error());
            continue;
        }
        auto& items = result.value();
        merged.insert(merged.end(), std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
    }
}

std::string joined(const std::vector<std::string>& texts) {
    std::string out;
    for (const auto& text : texts) {
        if (!out.empty()) out += "；";
        out += text;
    }
    return out;
}

}  // namespace

NewsList withoutRepeatedTitles(NewsList items) {
    std::unordered_set<std::string> seen;
    NewsList kept;
    kept.reserve(items.size());
    for (auto& item : items) {
        if (seen.insert(lowerCase(item.title)).second) kept.push_back(std::move(item));
    }
    return kept;
}

Result<NewsList> fetchNews(const net::HttpClient& client, const std::vector<std::string>& providers,
                           const std::vector<HoldingQuery>& holdingQueries, const EpochMillisClock& clock) {
    const bool withHoldings = std::find(providers.begin(), providers.end(), kEastMoney) != providers.end();

    NewsList merged;
    std::vector<std::string> errors;
    collect(runTogether(providers, [&client, &clock](const std::string& id) { return fetchProvider(client, id, clock); }),
            merged, errors);
    if (withHoldings) {
        collect(runTogether(holdingQueries,
                            [&client, &clock](const HoldingQuery& query) {
                                return searchHoldingNews(client, query, clock);
                            }),
                merged, errors);
    }

    merged = withoutRepeatedTitles(std::move(merged));
    if (!merged.empty() || errors.empty()) return merged;
    return fail(joined(errors));
}

}  // namespace drovix::news
