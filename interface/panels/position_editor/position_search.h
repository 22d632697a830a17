// The editor's security search: each change of the query cancels what is
// pending, an empty query clears everything at once, any other query is sent
// 280 ms after the last change, and only the answer to the latest query is
// used. Earlier results stay on screen while a newer search runs.
#pragma once

#include <QObject>

#include <memory>
#include <string>
#include <vector>

#include "core/timeline.h"
#include "panels/position_editor/name_match.h"
#include "viewkit/host_calls.h"

namespace drovix::panels {

inline constexpr int kPositionSearchDelayMs = 280;
inline constexpr const char* kNoSearchResultsMessage = "没有找到匹配的股票或 ETF，试试证券代码或拼音首字母";
inline constexpr const char* kSearchFailedMessage = "搜索暂时不可用，请稍后重试";

class PositionSearch : public QObject {
    Q_OBJECT
public:
    // Without a search call every search answers with no results.
    PositionSearch(SearchCall search, core::Timeline& timeline, QObject* parent = nullptr);
    ~PositionSearch() override;

    void setQuery(const std::string& query);
    // Empties the query, the results and the message.
    void clear() { setQuery({}); }

    const std::vector<SearchResult>& results() const { return results_; }
    const std::string& message() const { return message_; }
    bool isSearching() const { return searching_; }

signals:
    // Results, message or the searching state changed.
    void changed();

private:
    void send();
    void answer(Result<std::vector<market::SearchResult>> result);

    SearchCall search_;
    std::unique_ptr<core::Delay> delay_;
    std::string query_;
    bool searching_ = false;
    std::string message_;
    std::vector<SearchResult> results_;
    // Answers carry the generation they were asked in; a later query makes
    // them stale.
    std::uint64_t generation_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace drovix::panels
