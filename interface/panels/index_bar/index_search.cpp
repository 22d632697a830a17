#include "panels/index_bar/index_search.h"

#include "state/portfolio_returns.h"
#include "state/text_util.h"
#include "host/commands/bounded_json.h"

namespace drovix::panels {

std::vector<IndexOption> searchOptionsFromJson(const std::string& answer) {
    std::vector<IndexOption> options;
    const auto json = parseBoundedJsonOrDiscarded(answer);
    if (!json.is_array()) return options;
    for (const auto& item : json) {
        if (!item.is_object()) continue;
        const auto symbol = item.find("symbol");
        if (symbol == item.end() || !symbol->is_string()) continue;
        const std::string upper = core::text::normalizedSymbol(symbol->get<std::string>());
        // A fund's net value moves once a day: nothing for a bar of live levels.
        if (upper.empty() || core::isOffExchangeFund(upper)) continue;
        const auto name = item.find("name");
        options.push_back({upper, name != item.end() && name->is_string() ? name->get<std::string>() : upper});
    }
    return options;
}

IndexSearch::IndexSearch(CommandInvoker invoke, std::function<core::EpochMs()> clock, QObject* parent)
    : QObject(parent), invoke_(std::move(invoke)), clock_(std::move(clock)) {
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
    auto answer = [this, asked, alive = alive_](Result<std::string> result) {
        if (!*alive || asked != generation_) return;
        results_ = result.ok() ? searchOptionsFromJson(result.value()) : std::vector<IndexOption>{};
        emit resultsChanged();
        setSearching(false);
    };
    if (!invoke_) {
        answer(fail("no host"));
        return;
    }
    invoke_("search_stocks", nlohmann::json{{"query", pendingQuery_}}, std::move(answer));
}

void IndexSearch::setSearching(bool searching) {
    if (searching_ == searching) return;
    searching_ = searching;
    emit searchingChanged();
}

}  // namespace drovix::panels
