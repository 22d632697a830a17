#include "panels/position_editor/position_search.h"

#include "state/text_util.h"

namespace drovix::panels {

PositionSearch::PositionSearch(SearchCall search, core::Timeline& timeline, QObject* parent)
    : QObject(parent), search_(std::move(search)), delay_(timeline.makeDelay([this] { send(); })) {}

PositionSearch::~PositionSearch() { *alive_ = false; }

void PositionSearch::setQuery(const std::string& query) {
    ++generation_;
    delay_->stop();
    query_ = core::text::trim(query);
    if (!query_.empty()) {
        delay_->start(kPositionSearchDelayMs);
        return;
    }
    if (results_.empty() && message_.empty() && !searching_) return;
    results_.clear();
    message_.clear();
    searching_ = false;
    emit changed();
}

void PositionSearch::send() {
    searching_ = true;
    message_.clear();
    emit changed();
    const std::uint64_t asked = generation_;
    if (!search_) {
        answer(std::vector<market::SearchResult>{});
        return;
    }
    search_(query_, [this, asked, alive = alive_](Result<std::vector<market::SearchResult>> result) {
        if (*alive && asked == generation_) answer(std::move(result));
    });
}

void PositionSearch::answer(Result<std::vector<market::SearchResult>> result) {
    searching_ = false;
    if (!result.ok()) {
        results_.clear();
        message_ = kSearchFailedMessage;
    } else {
        results_ = searchResultsOf(std::move(result).value());
        message_ = results_.empty() ? kNoSearchResultsMessage : "";
    }
    emit changed();
}

}  // namespace drovix::panels
