// The holdings panel's figures and texts, computed from the AppState and what
// the pet window passes in: title bar, summary, sync status, the holdings
// rows, and the narrow-layout rules.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app_state.h"
#include "market_calendar.h"

namespace drovix::panels {

inline constexpr int kNarrowMaxWidth = 819;
inline constexpr int kNarrowMaxHeight = 539;
inline constexpr int kHideMoneyColumnsMaxWidth = 599;
inline constexpr int kHideSparklineMaxWidth = 429;

bool isNarrowLayout(double width, double height);

enum class PanelTab { Market, Trades };

enum class TitleAction { AddStock, Refresh, ShareCard, IndexBar, Settings, PetStore, Alpaca, Debug, Pin, Collapse };

struct TitleButton {
    TitleAction action;
    std::string key;      // stable name for the view ("addStock", …)
    std::string tooltip;
    bool visible = true;
    bool active = false;    // pinned
    bool spinning = false;  // refreshing
    bool showsLabel = false;
    // Which picture: the key, except the pin's own "pinned" picture while on.
    std::string icon;
};

// The ten buttons in their order, with what shows in which layout.
std::vector<TitleButton> titleButtons(bool narrow, bool pinned, bool refreshing);

struct TitleTexts {
    std::string title;
    std::string subtitle;  // empty in the narrow layout
};
TitleTexts titleTexts(PanelTab tab, bool narrow, std::size_t positionCount);

struct SummaryView {
    std::string totalLabel;
    std::string totalValue;
    std::string returnLabel;
    std::string returnValue;
    std::string returnColor;
    double portfolioReturn = 0;
};
SummaryView summaryView(const core::AppState& state, bool narrow);

// "09:31:05 更新", or "正在刷新…" / "等待行情" without a readable update time.
std::string refreshStatusText(const std::optional<std::string>& marketUpdatedAt, bool refreshing);

struct SyncStatus {
    std::string headline;  // the error, or "主要指数与持仓分时"
    bool isError = false;
    std::string refreshStatus;
};
SyncStatus syncStatus(const std::optional<std::string>& marketError,
                      const std::optional<std::string>& marketUpdatedAt, bool refreshing);

struct ColumnSet {
    bool sparkline = true;
    bool amount = true;
    bool share = true;
};
ColumnSet visibleColumns(double width, bool narrow);

struct ColumnHead {
    std::string wide;
    std::string narrow;
};
// Name, trend, amount, share, latest price, change, monitor.
const std::vector<ColumnHead>& holdingsColumnHeads();

struct PhaseTag {
    std::string label;
    std::string color;
};
PhaseTag phaseTag(std::string_view symbol, core::EpochMs now);

struct HoldingRow {
    std::string id;
    std::string name;
    std::string symbol;
    PhaseTag phase;
    std::vector<double> trend;
    std::string toneColor;
    std::string amount;
    std::string share;
    std::string latestPrice;
    std::string change;
    bool monitorEnabled = false;
    bool monitored = false;
    std::string monitorLabel;
    std::string monitorTooltip;
    bool operator==(const HoldingRow& other) const = default;
};

double totalHoldingsValue(const std::vector<core::Position>& positions);
// "--" without a finite price; one decimal from 10,000, else two.
std::string latestPriceText(const std::optional<double>& price);

HoldingRow holdingRow(const core::AppState& state, const core::Position& position, double totalValue,
                      core::EpochMs now);
std::vector<HoldingRow> holdingRows(const core::AppState& state, core::EpochMs now);

// The empty-holdings card.
inline constexpr char kEmptyHoldingsTitle[] = "还没有添加股票";
inline constexpr char kEmptyHoldingsHint[] = "搜索股票或 ETF 的名称、代码、拼音首字母";
inline constexpr char kEmptyHoldingsAction[] = "搜索股票";

}  // namespace drovix::panels
