// The holding page's texts and colours, free of any window: its header, its
// tabs, what the holding has earned, the legend and the crosshair's read-out,
// and the host answers the charts draw from.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "state/app_state.h"
#include "state/market_calendar.h"
#include "state/number_format.h"
#include "state/portfolio_returns.h"
#include "chart_math.h"
#include "holding_trades.h"
#include "intraday_series.h"

namespace drovix::panels {

enum class PageTab { Intraday, Day, Week, Month };
struct PageTabInfo {
    PageTab tab;
    std::string key;    // "intraday", "day", "week", "month"
    std::string label;  // "分时", "日K", "周K", "月K"
};
// A fund has no minutes or candles of its own: its tabs are "净值走势" alone.
std::vector<PageTabInfo> pageTabs(bool fund);
std::optional<PageTab> pageTabOf(std::string_view key);
// The K-line period of a tab; a fund's history is the daily one.
market::KlinePeriod klinePeriodFor(PageTab tab);

// Bars asked first, and again each time the left edge is reached (at most
// the service's 640 a call).
inline constexpr std::size_t kFirstBars = 320;
inline constexpr std::size_t kOlderBars = 320;

struct PageHeader {
    std::string name;
    std::string symbol;
    std::string sessionLabel;  // the market's phase, or the fund figure's tag
    std::string sessionColor;
    std::string fundBadge;     // "估" while a fund shows its estimate
    std::string price;
    std::string change;        // "+17.00  +1.01%"
    std::string changeColor;
};
PageHeader pageHeader(const core::Position& position, const core::MarketSnapshot* snapshot,
                      const core::FigureLook& look, core::EpochMs now);

// The day's estimate a fund's value line leads on to, while the quote is one
// ("估 1.8420 · 14:35", "估 1.8420 · 净值待更新"); nothing once the value is published.
struct FundEstimateMark {
    double value = 0;
    std::string label;
};
std::optional<FundEstimateMark> fundEstimateMark(const core::MarketSnapshot* snapshot, const core::FigureLook& look);

// A price as the page writes it: four decimals for a fund's net value, three
// below 10 (an ETF at 3.912), one from 10,000, else two; "--" for nothing.
std::string pagePriceText(double price, bool fund);
// "2.35万", "1.20亿", "980": a volume without its unit.
std::string volumeText(double volume);
// "手" for the A-share markets, whose volumes count lots of 100, else "股".
std::string volumeUnit(std::string_view symbol);

struct EarningsRow {
    std::string label;
    std::string value;  // in the holding's currency
    std::string cny;    // "≈ ¥1,234.00" for a foreign holding when the rate is known, else empty
    std::string color;  // the value's tone, or the plain text colour
    std::string note;   // a line under it ("按移动平均成本 · 2 笔卖出"), may be empty
};
// Quantity, cost price, market value, holding profit and return, today's
// profit, realised profit from the journal's sells, and their sum. Figures
// the holding cannot give show "--".
std::vector<EarningsRow> earningsRows(const core::Position& position, const core::MarketSnapshot* snapshot,
                                      const std::vector<core::Trade>& trades, const core::FxRates& rates,
                                      const core::FigureLook& look);

// The averages' colours in legend order (MA5, MA10, MA20, MA30), whatever the style.
inline constexpr const char* kAverageColors[] = {"#F2C14E", "#69A9FF", "#D67CF0", "#5FD4C4"};

struct LegendItem {
    std::string text;  // "MA5 1,702.35", or "MA5 --" before five bars
    std::string color;
};
std::vector<LegendItem> averageLegend(const std::vector<std::vector<std::optional<double>>>& averages,
                                      std::size_t bar, bool fund, const core::FigureLook& look);

// The candles' colours: a rise and a fall in the user's tones; in the quiet
// look a rise is an outline in the text colour and a fall a grey body.
struct CandleColors {
    std::string rise;
    std::string fall;
    bool hollowRise = false;
};
CandleColors candleColors(const core::FigureLook& look);

// The read-out over the chart at the bar under the pointer.
struct Readout {
    std::string title;  // the date, or the minute "10:31"
    std::vector<std::pair<std::string, std::string>> items;  // ("开", "1,700.00"), …
    std::string changeColor;
};
Readout candleReadout(const std::vector<Candle>& candles, std::size_t bar, std::string_view symbol, bool fund,
                      const core::FigureLook& look);
Readout intradayReadout(const std::vector<IntradayPoint>& points, std::size_t index, double previousClose,
                        std::string_view symbol, const core::FigureLook& look);
// "买入 20 股 @ 1,650.00 · 2026-12-01".
std::string tradeMarkText(const TradeLot& lot, std::string_view symbol, const core::FigureLook& look);

// The host's answers as the charts draw them: K-line bars with a date and
// four finite prices, oldest first, each date once (a volume that is no
// number counts 0); minutes with a finite price (volume and turnover likewise)
// and their day ("2026-12-14"; a day that is no date reads as none).
std::vector<Candle> candlesOf(std::vector<market::KlineBar> bars);
IntradayMinutes minutesOf(market::IntradayDay day);

inline constexpr char kPageLoadingText[] = "正在载入…";
inline constexpr char kPageEmptyText[] = "暂无数据";
inline constexpr char kPageIntradayEmptyText[] = "暂无今日分时，开盘后显示";

}  // namespace drovix::panels
