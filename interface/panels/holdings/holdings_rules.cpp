/*
 * Turns the application state, a clock time and the exchange rates into finished texts, colours
 * and flags for the holdings panel, so the view only has to place them. The state is taken as
 * const throughout: groupView narrows a copy, and that copy can go through summaryView and
 * holdingRows like the whole portfolio. holdingRows works out one total and hands it to holdingRow
 * with a factor per position; watchedRows reuses holdingRow and then blanks what a watched symbol
 * lacks. Figures pass through a FigureLook made from the preferences, which is where hidden
 * amounts and the colour style take effect.
 */
#include "panels/holdings/holdings_rules.h"

#include <algorithm>
#include <cmath>

#include "state/account_groups.h"
#include "state/day_attribution.h"
#include "core/fx_rate_book.h"
#include "state/number_format.h"
#include "state/portfolio_returns.h"
#include "state/tone_colors.h"
#include "panels/price_monitor/price_monitor_rules.h"
#include "viewkit/panel_text.h"

namespace drovix::panels {
namespace {

// Fund tags borrow these colours too, so green marks an open market on a stock and a running
// estimate on a fund.
constexpr const char* kPhaseAmber = core::kPhasePausedColor;
constexpr const char* kPhaseGreen = core::kPhaseOpenColor;
constexpr const char* kPhaseBlue = core::kPhaseOvernightColor;

}  // namespace

// One short side is enough, and both limits are inclusive: 820 × 540 is the smallest wide layout.
bool isNarrowLayout(double width, double height) { return width <= kNarrowMaxWidth || height <= kNarrowMaxHeight; }

std::vector<TitleButton> titleButtons(bool narrow, bool pinned, bool refreshing, bool amountsHidden,
                                      bool calendarShown) {
    // The values are positional: visible, active, spinning, showsLabel after the tooltip. A new
    // field in the middle of TitleButton would shift them silently, since they are all bool.
    // Buttons that a layout leaves out stay in the list with visible false, so an index means the
    // same button in both layouts.
    std::vector<TitleButton> buttons = {
        {TitleAction::AddStock, "addStock", "添加股票", true, false, false, !narrow},
        {TitleAction::Refresh, "refresh", "刷新行情", narrow, false, refreshing, false},
        {TitleAction::ShareCard, "shareCard", "晒收益", true, false, false, false},
        {TitleAction::IndexBar, "indexBar", "自定义指数栏", !narrow, false, false, false},
        {TitleAction::Settings, "settings", "设置", !narrow, false, false, false},
        {TitleAction::PetStore, "petStore", "宠物商城", !narrow, false, false, false},
        {TitleAction::Alpaca, "alpaca", "美股夜盘设置", true, false, false, false},
        {TitleAction::Debug, "debug", "素材调试", !narrow, false, false, false},
        {TitleAction::ReturnsCalendar, "returnsCalendar", "收益日历", narrow, calendarShown, false, false},
        {TitleAction::HideAmounts, "hideAmounts", amountsHidden ? "显示金额" : "隐藏金额", true, amountsHidden, false,
         false},
        {TitleAction::Pin, "pin", "窗口置顶", true, pinned, false, false},
        {TitleAction::Collapse, "collapse", "收起为桌宠", true, false, false, false},
    };
    // The icon is left out of the table and filled here. Only the picture changes with the state;
    // the key stays the same, so the view can go on finding the button by it.
    for (auto& button : buttons) {
        button.icon = button.key;
        if (button.action == TitleAction::Pin && pinned) button.icon = "pinned";
        if (button.action == TitleAction::HideAmounts && amountsHidden) button.icon = "amountsHidden";
    }
    return buttons;
}

// The narrow test comes first, so there the tab makes no difference to the title. restText reaches
// the Market tab of the wide layout only.
TitleTexts titleTexts(PanelTab tab, bool narrow, std::size_t positionCount, const std::string& restText) {
    if (narrow) return {"持仓设置", ""};
    if (tab == PanelTab::Trades) return {"交易记录", "本地记录 · 手动维护"};
    if (tab == PanelTab::Calendar) return {"收益日历", "每个交易日收盘后记录 · 仅存本机"};
    return {"持仓行情", std::to_string(positionCount) + " 只持仓 · " + (restText.empty() ? "每 3 秒刷新" : restText)};
}


// Prices play no part, so the holding figure already has its place, as "--", while quotes are
// still missing.
bool anyHoldingCost(const core::AppState& state) {
    return std::any_of(state.positions.begin(), state.positions.end(),
                       [](const core::Position& p) { return p.quantity && p.costPrice; });
}

SummaryView summaryView(const core::AppState& state, bool narrow, const core::FxRates& rates,
                        const std::set<std::string>& resting) {
    SummaryView view;
    // The totals come from the day attribution because that is where resting markets are taken out
    // of the day's move. The rows use portfolioTotals instead, so both need the same rates for the
    // shares to fit the total shown.
    const auto totals =
        core::dayAttribution(state.positions, state.markets, state.preferences.includeUSInReturn, rates, resting)
            .totals;
    const double ret = totals.dailyReturnPercent;
    const core::FigureLook look = core::figureLookOf(state.preferences);
    // A return that is not finite is shown as 0, which reads "+0.00%" in the colour of a rise.
    view.portfolioReturn = std::isfinite(ret) ? ret : 0;
    view.totalLabel = narrow ? "持仓市值" : "持仓总市值";
    // Without the rates it needs, the total adds different currencies as plain numbers; the label
    // has to say so, because the figure then carries no currency sign.
    if (!totals.inCny) view.totalLabel += std::string(" · ") + core::kNoFxRateText;
    view.totalValue = look.money(core::formatMoney(totals.value, totals.currency()));
    view.returnLabel = narrow ? "今日收益" : "今日收益率";
    view.returnValue = look.signedPercent(view.portfolioReturn);
    view.returnColor = look.color(view.portfolioReturn);
    view.showHolding = anyHoldingCost(state);
    view.holdingLabel = "持有收益";
    // Profit and percentage are tested apart: a profit without a usable percentage is still shown,
    // and the label then stays plain "持有收益".
    if (totals.holdingProfit && std::isfinite(*totals.holdingProfit)) {
        view.holdingValue = look.signedMoney(*totals.holdingProfit, totals.currency());
        if (totals.holdingReturnPercent && std::isfinite(*totals.holdingReturnPercent))
            view.holdingLabel += " " + look.signedPercent(*totals.holdingReturnPercent);
        view.holdingColor = look.color(*totals.holdingProfit);
    } else {
        // Costs are set but no live price yet.
        view.holdingValue = "--";
        view.holdingColor = look.color(0);
    }
    view.fxTooltip = core::fxRatesLine(rates, totals.inCny);
    return view;
}

std::string refreshStatusText(const std::optional<std::string>& marketUpdatedAt, bool refreshing) {
    if (marketUpdatedAt) {
        // A readable time wins even during a refresh. An unreadable one falls through and gives
        // the same texts as none at all.
        if (auto clock = localClockText(*marketUpdatedAt)) return *clock + " 更新";
    }
    return refreshing ? "正在刷新…" : "等待行情";
}

SyncStatus syncStatus(const std::optional<std::string>& marketError,
                      const std::optional<std::string>& marketUpdatedAt, bool refreshing,
                      const std::optional<std::string>& sourceNotice) {
    SyncStatus status;
    // The quote failure matters most: it is the figures on screen.
    const auto& shown = marketError && !marketError->empty() ? marketError : sourceNotice;
    // A source's notice counts as an error as well. An empty string counts as no message, and this
    // flag also guards the dereference on the next line.
    status.isError = shown && !shown->empty();
    status.headline = status.isError ? *shown : "主要指数与持仓分时";
    status.refreshStatus = refreshStatusText(marketUpdatedAt, refreshing);
    return status;
}

// The wide layout ignores the width. In the narrow one columns leave in steps: at 719 the holding
// pair, at 599 amount and share, at 429 the sparkline.
ColumnSet visibleColumns(double width, bool narrow, bool anyCost) {
    ColumnSet columns;
    columns.holding = anyCost && (!narrow || width > kHideHoldingColumnsMaxWidth);
    if (!narrow) return columns;
    columns.amount = columns.share = width > kHideMoneyColumnsMaxWidth;
    columns.sparkline = width > kHideSparklineMaxWidth;
    return columns;
}

const std::vector<ColumnHead>& holdingsColumnHeads() {
    // The order is the contract, as nothing else ties a head to its column; entries 6 and 7 are
    // the pair that ColumnSet::holding switches. Built once, so the returned reference stays
    // valid.
    static const std::vector<ColumnHead> heads = {
        {"名称 / 代码", "股票"}, {"当日分时", "分时"}, {"持仓金额", "仓位资金"}, {"仓位占比", "占比"},
        {"最新价", "最新"},      {"当日涨跌", "涨跌"}, {"持有收益", "持有"},  {"持有收益率", "收益率"},
        {"价格监控", "监控"},
    };
    return heads;
}

PhaseTag phaseTag(std::string_view symbol, core::EpochMs now) {
    const core::Session session = core::marketSession(core::marketOfSymbol(symbol), now, true);
    // Every session other than regular and overnight is amber, whether the market is closed or in
    // pre-market trading.
    const char* color = session == core::Session::Regular     ? kPhaseGreen
                        : session == core::Session::Overnight ? kPhaseBlue
                                                              : kPhaseAmber;
    return {std::string(core::sessionLabel(session)), color};
}

std::string reportPeriodText(std::string_view reportDate) {
    // The length test must come before substr(5), which throws on a text shorter than five
    // characters.
    if (reportDate.size() != 10) return std::string(reportDate);
    const std::string_view monthDay = reportDate.substr(5);
    const char* quarter = monthDay == "03-31" ? "1" : monthDay == "06-30" ? "2" : monthDay == "09-30" ? "3"
                          : monthDay == "12-31" ? "4" : nullptr;
    if (!quarter) return std::string(reportDate);
    return std::string(reportDate.substr(0, 4)) + "年" + quarter + "季度";
}

FundTag fundTag(const core::MarketSnapshot* snapshot) {
    const std::string figure = snapshot ? snapshot->fundFigure : std::string();
    // Without a snapshot this refers to the empty figure above, which therefore has to be a named
    // variable that outlives it.
    const std::string& time = snapshot ? snapshot->fundFigureTime : figure;
    const bool estimated = snapshot && core::showsFundEstimate(*snapshot);
    FundTag out;
    // The time is cut by position: "2026-03-02 09:59" has 16 characters and gives "09:59" from
    // offset 11, and a date gives "03-02" from offset 5. The size tests keep substr in range and
    // choose a plain word for shorter texts.
    if (figure == core::kFundFigureEstimate) out.tag = {time.size() >= 16 ? time.substr(11, 5) : "盘中", kPhaseGreen};
    else if (figure == core::kFundFigurePending) out.tag = {"净值待更新", kPhaseAmber};
    else if (figure == core::kFundFigurePublished || figure == core::kFundFigurePrevious)
        out.tag = {time.size() >= 10 ? "净值 " + time.substr(5, 5) : "净值", kPhaseBlue};
    else out.tag = {"场外基金", kPhaseAmber};
    // The badge does not follow from the tag: a pending figure may or may not be an estimate.
    // Returning here leaves badge and tooltip empty and the row at full strength.
    if (!estimated) return out;
    out.badge = core::fundEstimateBadge(snapshot);
    const core::FundEstimateNote& note = snapshot->fundEstimate;
    // Any source but the holdings estimate gets the platform's text, and skips the report period
    // and the error, which belong to the holdings estimate.
    if (note.source != core::kFundEstimateHoldings) {
        out.tooltip = "基金平台的盘中估值";
        return out;
    }
    out.tooltip = "按" + (note.reportDate.empty() ? std::string("最近") : reportPeriodText(note.reportDate)) +
                  "披露的前十大持仓估算，非官方数据";
    // An error is quoted only with a positive number of days behind it. The faint flag below is
    // set from largeError alone, even if this line is left out.
    if (note.errorPercent && note.errorDays > 0) {
        out.tooltip += "\n近" + std::to_string(note.errorDays) + "日估算误差 " +
                       core::formatDecimal(*note.errorPercent, 2, 2, false) + "%";
        if (note.largeError) out.tooltip += "，误差较大";
    }
    out.faint = note.largeError;
    return out;
}

std::string latestPriceText(const std::optional<double>& price) {
    if (!price || !std::isfinite(*price)) return "--";
    // The unrounded price picks the format: 12345.67 becomes "12345.7" and 1448 becomes "1448.00".
    return *price >= 10'000 ? core::formatDecimal(*price, 1, 1, false) : core::formatDecimal(*price, 2, 2, false);
}

HoldingRow holdingRow(const core::AppState& state, const core::Position& position, double totalValue,
                      core::EpochMs now, double cnyFactor) {
    const auto it = state.markets.find(position.id);
    const core::MarketSnapshot* snapshot = it == state.markets.end() ? nullptr : &it->second;
    double change = core::dayChange(position, snapshot);
    // Done before the first use, since the trend, the tone colour and the percentage all take this
    // value.
    if (!std::isfinite(change)) change = 0;
    const core::FigureLook look = core::figureLookOf(state.preferences);

    HoldingRow row;
    row.id = position.id;
    row.name = position.name;
    row.symbol = position.symbol;
    if (core::isOffExchangeFund(position.symbol)) {
        auto fund = fundTag(snapshot);
        row.phase = std::move(fund.tag);
        row.fundBadge = std::move(fund.badge);
        row.fundTooltip = std::move(fund.tooltip);
        row.fundFaint = fund.faint;
    } else {
        row.phase = phaseTag(position.symbol, now);
    }
    // Two equal points give a flat line when there is no snapshot to draw from.
    row.trend = snapshot ? snapshot->trend : std::vector<double>{change, change};
    row.toneColor = look.color(change);
    // The row's own amounts in the holding's currency; only the share, like
    // the total it is a part of, is worked out in CNY.
    const core::Currency currency = core::currencyOfSymbol(position.symbol);
    const double value = core::marketValue(position, snapshot);
    row.amount = look.money(core::formatMoney(std::isfinite(value) ? value : 0, currency));
    // A total of 0 gives a share of 0 instead of a division by zero; watchedRows relies on that.
    // For HK$28,800 at 0.9 in a total of 186,372 the share is 25,920 / 186,372, or 13.9%.
    const double share = totalValue > 0 && std::isfinite(value) ? value * cnyFactor / totalValue * 100 : 0;
    row.share = look.percent(core::formatDecimal(share, 1, 1, false) + "%");
    row.latestPrice = look.money(latestPriceText(snapshot ? snapshot->currentPrice : std::nullopt));
    // Net values are published to four decimals; two would hide most of a day's move.
    if (core::isOffExchangeFund(position.symbol) && snapshot && snapshot->currentPrice &&
        std::isfinite(*snapshot->currentPrice))
        row.latestPrice = look.money(core::formatDecimal(*snapshot->currentPrice, 4, 4, false));
    row.change = look.signedPercent(change);
    const auto held = core::holdingReturn(position, snapshot);
    row.holdingProfit = held ? look.signedMoney(held->profit, currency) : "--";
    row.holdingReturn = held ? look.signedPercent(held->returnPercent) : "--";
    row.holdingColor = held ? look.color(held->profit) : std::string(core::kMutedTextColor);
    // A price of 0 is shown in the row but cannot be monitored. The tooltip tests this first, so a
    // monitored holding without a price also says it is waiting.
    row.monitorEnabled = currentPriceOf(state, position.id) > 0;
    row.monitored = isMonitored(state, position.id);
    row.monitorLabel = row.monitored ? "已监控" : "监控";
    row.monitorTooltip = !row.monitorEnabled ? "等待最新价后可设置监控"
                         : row.monitored     ? "修改价格监控"
                                             : "设置价格监控";
    return row;
}

std::vector<HoldingRow> holdingRows(const core::AppState& state, core::EpochMs now, const core::FxRates& rates) {
    const auto totals =
        core::portfolioTotals(state.positions, state.markets, state.preferences.includeUSInReturn, rates);
    // Chosen once for the whole list, so that each row's factor and the total agree on whether
    // amounts are converted or raw.
    const core::CnyConversion conversion = core::cnyConversionFor(state.positions, rates);
    std::vector<HoldingRow> rows;
    rows.reserve(state.positions.size());
    for (const auto& position : state.positions)
        rows.push_back(holdingRow(state, position, totals.value, now, conversion.factor(position)));
    return rows;
}

core::AppState groupView(const core::AppState& state, const std::string& groupId) {
    if (groupId.empty()) return state;
    // Quotes, preferences and alerts stay in the copy because rows look them up by position id.
    // Only the positions change, so shares become parts of the group's total, while the watchlist
    // stays whole.
    core::AppState view = state;
    view.positions = core::positionsInGroup(state, groupId);
    return view;
}

std::vector<HoldingRow> watchedRows(const core::AppState& state, core::EpochMs now) {
    std::vector<HoldingRow> rows;
    rows.reserve(state.watchlist.size());
    for (const auto& watched : state.watchlist) {
        HoldingRow row = holdingRow(state, watched, 0, now);
        // holdingRow has filled these with figures for a holding, so they must be overwritten
        // after the call.
        row.amount = row.share = row.holdingProfit = row.holdingReturn = "--";
        row.holdingColor = core::kMutedTextColor;
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace drovix::panels
