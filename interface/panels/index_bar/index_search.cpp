#include "panels/index_bar/index_search.h"

#include "state/portfolio_returns.h"
#include "state/text_util.h"
#include "host/commands/bounded_json.h"

namespace drovix::panels {

std::vector<IndexOption> searchOptionsOf(const std::vector<market::SearchResult>& found) {
    std::vector<IndexOption> options;
    for (const auto& result : found) {
        const std::string upper = core::text::normalizedSymbol(result.symbol);
        // A fund's net value moves once a day: nothing for a bar of live levels.
        if (upper.empty() || core::isOffExchangeFund(upper)) continue;
        options.push_back({upper, result.name.empty() ? upper : result.name});
    }
    return options;
}

IndexSearch::IndexSearch(SearchCall search, std::function<core::EpochMs()> clock, QObject* parent)
    : QObject(parent), search_(std::move(search)), clock_(std::move(clock)) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &IndexSearch::runDue);
}

IndexSearch::~IndexSearch() { *alive_ = false; }

void IndexSearch::setText(const std::string& text) {
    ++generation_;
    timer_.stop();
    const std::string query = core::text::trim(text);
    if (query.empty()) {
        pending_ = false;
        if (!results_.empty()) {
            results_.clear();
            emit resultsChanged();
        }
        setSearching(false);
        return;
    }
    pending_ = true;
    pendingQuery_ = query;
    dueAt_ = clock_() + kIndexSearchDelayMs;
    timer_.start(kIndexSearchDelayMs);
}

void IndexSearch::runDue() {
    if (!pending_) return;
    const core::EpochMs now = clock_();
    if (now < dueAt_) {
        timer_.start(static_cast<int>(dueAt_ - now));
        return;
    }
    pending_ = false;
    setSearching(true);
    const std::uint64_t asked = generation_;
    auto answer = [this, asked, alive = alive_](Result<std::vector<market::SearchResult>> result) {
        if (!*alive || asked != generation_) return;
        results_ = result.ok() ? searchOptionsOf(result.value()) : std::vector<IndexOption>{};
        emit resultsChanged();
        setSearching(false);
    };
    if (!search_) {
        answer(fail("no host"));
        return;
    }
    search_(pendingQuery_, std::move(answer));
}

void IndexSearch::setSearching(bool searching) {
    if (searching_ == searching) return;
    searching_ = searching;
    emit searchingChanged();
}

}  // namespace drovix::panels
