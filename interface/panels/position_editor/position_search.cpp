#include "panels/position_editor/position_search.h"

#include "state/text_util.h"

namespace drovix::panels {

PositionSearch::PositionSearch(CommandInvoker invoke, core::Timeline& timeline, QObject* parent)
    : QObject(parent), invoke_(std::move(invoke)), delay_(timeline.makeDelay([this] { send(); })) {}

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
    if (!invoke_) {
        answer(std::string("[]"));
        return;
    }
    invoke_("search_stocks", nlohmann::json{{"query", query_}},
            [this, asked, alive = alive_](Result<std::string> result) {
                if (*alive && asked == generation_) answer(result);
            });
}

void PositionSearch::answer(const Result<std::string>& result) {
    searching_ = false;
    if (!result.ok()) {
        results_.clear();
        message_ = kSearchFailedMessage;
    } else {
        results_ = searchResultsFromJson(result.value());
        message_ = results_.empty() ? kNoSearchResultsMessage : "";
    }
    emit changed();
}

}  // namespace drovix::panels
