// The index bar editor's search: each change of the text cancels what is
// pending, an empty text clears the results at once, any other text is looked
// up 300 ms after the last change, and only the answer to the latest text is
// shown. A failed search reads as no results.
#pragma once

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "state/market_calendar.h"
#include "panels/index_bar/index_bar_rules.h"
#include "viewkit/host_calls.h"

namespace drovix::panels {

inline constexpr int kIndexSearchDelayMs = 300;

// The options among the securities a search found, symbols upper-cased;
// off-exchange funds are none.
std::vector<IndexOption> searchOptionsOf(const std::vector<market::SearchResult>& found);

class IndexSearch : public QObject {
    Q_OBJECT
public:
    // Without a search call every search answers with no results.
    IndexSearch(SearchCall search, std::function<core::EpochMs()> clock = core::nowEpochMs,
                QObject* parent = nullptr);
    ~IndexSearch() override;

    void setText(const std::string& text);
    // Runs the pending search once its delay has passed; the timer calls it,
    // tests call it with their own clock.
    void runDue();

    const std::vector<IndexOption>& results() const { return results_; }
    bool isSearching() const { return searching_; }

signals:
    void resultsChanged();
    void searchingChanged();

private:
    void setSearching(bool searching);

    SearchCall search_;
    std::function<core::EpochMs()> clock_;
    QTimer timer_;
    std::string pendingQuery_;
    core::EpochMs dueAt_ = 0;
    bool pending_ = false;
    bool searching_ = false;
    // Answers carry the generation they were asked in; a later text makes
    // them stale.
    std::uint64_t generation_ = 0;
    std::vector<IndexOption> results_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace drovix::panels
