// The holdings panel's figures and texts, computed from the AppState and what
// the pet window passes in: title bar, summary, sync status, the holdings
// rows, and the narrow-layout rules.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "state/app_state.h"
#include "state/market_calendar.h"
#include "state/portfolio_returns.h"

namespace drovix::panels {

inline constexpr int kNarrowMaxWidth = 819;
inline constexpr int kNarrowMaxHeight = 539;
inline constexpr int kHideMoneyColumnsMaxWidth = 599;
inline constexpr int kHideSparklineMaxWidth = 429;
// The holding-return columns go first when the narrow layout runs short of room.
inline constexpr int kHideHoldingColumnsMaxWidth = 719;

bool isNarrowLayout(double width, double height);

enum class PanelTab { Market, Trades, Calendar };

enum class TitleAction {
    AddStock, Refresh, ShareCard, IndexBar, Settings, PetStore, Alpaca, Debug, ReturnsCalendar, HideAmounts, Pin,
    Collapse
};

struct TitleButton {
    TitleAction action;
    std::string key;      // stable name for the view ("addStock", …)
    std::string tooltip;
    bool visible = true;
    bool active = false;    // pinned, amounts hidden
    bool spinning = false;  // refreshing
    bool showsLabel = false;
    // Which picture: the key, except the pin's own "pinned" picture and the
    // closed eye "amountsHidden" while on.
    std::string icon;
};

// The buttons in their order, with what shows in which layout. The eye
// ("隐藏金额") shows in every layout: it is the one to reach for quickly. The
// narrow layout has no tabs, so the returns calendar is a button there.
std::vector<TitleButton> titleButtons(bool narrow, bool pinned, bool refreshing, bool amountsHidden = false,
                                      bool calendarShown = false);

struct TitleTexts {
    std::string title;
    std::string subtitle;  // empty in the narrow layout
};
// `restText` stands in for the refresh rate while every held market is shut.
TitleTexts titleTexts(PanelTab tab, bool narrow, std::size_t positionCount, const std::string& restText = {});

struct SummaryView {
    std::string totalLabel;
    std::string totalValue;
    std::string returnLabel;
    std::string returnValue;
    std::string returnColor;
    double portfolioReturn = 0;
    // "持有收益" beside the day's return, while any holding has a cost.
    bool showHolding = false;
    std::string holdingLabel;
    std::string holdingValue;
    std::string holdingColor;
    // The rates used, or "未折算汇率" when the sums are raw; the latter also
    // shows in the total's label.
    std::string fxTooltip;
};
// The day's return is the breakdown's (the "今日归因" card opens from it): a
// market of `resting` adds no move today.
SummaryView summaryView(const core::AppState& state, bool narrow, const core::FxRates& rates = {},
                        const std::set<std::string>& resting = {});

// Whether any holding has both a quantity and a cost price.
bool anyHoldingCost(const core::AppState& state);

// "09:31:05 更新", or "正在刷新…" / "等待行情" without a readable update time.
std::string refreshStatusText(const std::optional<std::string>& marketUpdatedAt, bool refreshing);

struct SyncStatus {
    std::string headline;  // the quote error, else a source's notice, else "主要指数与持仓分时"
    bool isError = false;
    std::string refreshStatus;
};
SyncStatus syncStatus(const std::optional<std::string>& marketError,
                      const std::optional<std::string>& marketUpdatedAt, bool refreshing,
                      const std::optional<std::string>& sourceNotice = std::nullopt);

struct ColumnSet {
    bool sparkline = true;
    bool amount = true;
    bool share = true;
    bool holding = false;  // holding profit and return
};
ColumnSet visibleColumns(double width, bool narrow, bool anyCost = false);

struct ColumnHead {
    std::string wide;
    std::string narrow;
};
// Name, trend, amount, share, latest price, change, holding profit, holding return, monitor.
const std::vector<ColumnHead>& holdingsColumnHeads();

struct PhaseTag {
    std::string label;
    std::string color;
};
PhaseTag phaseTag(std::string_view symbol, core::EpochMs now);

// An off-exchange fund's tag says what its figure is instead of the market's
// phase: the estimate's time ("14:35", with the "估" badge), "净值待更新" (badge
// too) or the published value's date ("净值 12-15").
// The badge is "算" when the estimate is the program's own from the fund's
// disclosed holdings; its tooltip says so, with the holdings' period and the
// recent evenings' error, and a fund whose error is large is drawn fainter.
struct FundTag {
    PhaseTag tag;
    std::string badge;  // "估" or "算" while the figure is an estimate, else empty
    std::string tooltip;
    bool faint = false;
};
// "2026-09-30" → "2026年3季度"; another date as it is.
std::string reportPeriodText(std::string_view reportDate);
FundTag fundTag(const core::MarketSnapshot* snapshot);

struct HoldingRow {
    std::string id;
    std::string name;
    std::string symbol;
    PhaseTag phase;
    std::string fundBadge;
    std::string fundTooltip;
    bool fundFaint = false;
    std::vector<double> trend;
    std::string toneColor;
    std::string amount;  // in the holding's own currency: "¥5.10万", "HK$2.88万"
    std::string share;   // of the total, in CNY where the rates are known
    std::string latestPrice;
    std::string change;
    std::string holdingProfit;  // "+HK$4,200.00"; "--" without a cost or a live price
    std::string holdingReturn;
    std::string holdingColor;
    bool monitorEnabled = false;
    bool monitored = false;
    std::string monitorLabel;
    std::string monitorTooltip;
    bool operator==(const HoldingRow& other) const = default;
};

// "--" without a finite price; one decimal from 10,000, else two.
std::string latestPriceText(const std::optional<double>& price);

// `cnyFactor` turns the holding's value into the currency of `totalValue`.
HoldingRow holdingRow(const core::AppState& state, const core::Position& position, double totalValue,
                      core::EpochMs now, double cnyFactor = 1);
std::vector<HoldingRow> holdingRows(const core::AppState& state, core::EpochMs now, const core::FxRates& rates = {});

// The state as the panel shows one account: only that group's holdings (every
// holding for an empty id), so the summary and the rows of a group follow the
// same rules as those of the whole portfolio.
core::AppState groupView(const core::AppState& state, const std::string& groupId);

// Watched symbols: price, change, sparkline, session and the monitor as a
// holding's row; no amount, share or holding figures, which they do not have.
std::vector<HoldingRow> watchedRows(const core::AppState& state, core::EpochMs now);

// The empty-holdings card.
inline constexpr char kEmptyHoldingsTitle[] = "还没有添加股票";
inline constexpr char kEmptyHoldingsHint[] = "搜索股票或 ETF 的名称、代码、拼音首字母";
inline constexpr char kEmptyHoldingsAction[] = "搜索股票";

}  // namespace drovix::panels
