// The outside sources' health as the host reports it, and what the views
// make of it: each source's state line for the "数据源状态" list, and the one
// status-line notice when a source the user relies on has been failing for
// ten minutes of its market's trading time.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "state/app_state.h"
#include "host/commands/source_health_report.h"
#include "state/market_calendar.h"

namespace drovix::core {

// One source as the host reports it (recorded_source_health, source_health).
using SourceHealth = drovix::SourceHealth;

// "正常 · 3 秒前", "失败 · HTTP 404 · 连续 12 次", "失败 · 连接失败 · 连续 2 次",
// "格式可能已变更" or "尚未使用".
std::string sourceStateText(const SourceHealth& health, EpochMs now);

// Whether the list shows the source as a problem (its line in the warning colour).
bool sourceLooksBroken(const SourceHealth& health);

// The sources the user's choices depend on: the quote service while there is
// anything to quote, and every chosen news source (the holdings search only
// with Eastmoney chosen and holdings-only news).
std::set<std::string> reliedOnSources(const AppState& state);

inline constexpr EpochMs kSourceOutageNoticeMs = 10 * 60 * 1000;

// Adds up, per source, the trading time during which it has been failing,
// from one look at the report to the next; a success starts it afresh.
class SourceOutageWatch {
public:
    // Looks at a fresh report at `now`. Answers the notice the status line
    // shows ("财联社电报暂时无法获取"), or nothing while every relied-on source
    // is well or has not failed for long enough in trading time. The notice
    // names the first such source in report order and stays until it recovers.
    std::optional<std::string> look(const std::vector<SourceHealth>& report, const std::set<std::string>& reliedOn,
                                    EpochMs now);

    EpochMs failingTradingMs(const std::string& source) const;

private:
    struct Outage {
        EpochMs counted = 0;  // trading time while failing
        EpochMs lastLook = 0;
    };
    std::map<std::string, Outage> outages_;
};

}  // namespace drovix::core
