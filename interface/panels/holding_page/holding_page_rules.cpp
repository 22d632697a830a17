/*
 * Turns holdings, quotes, trades and host answers into the strings, colours and chart series the
 * page displays. The functions keep no state: each result follows from the arguments, including
 * the clock time passed in for the header. Host answers are first filtered into drawable candles
 * and minutes, and the read-outs later index into such series by bar or minute. Prices share one
 * rule for decimals, so header, rows, legend and read-outs agree, and they pass through the
 * caller's look, which can mask them. Volumes and dates do not.
 */
#include "holding_page_rules.h"

#include <cmath>

#include "state/app_state_codec.h"
#include "holdings_rules.h"

namespace drovix::panels {
namespace {

std::string plainColor() { return core::kNeutralTone; }

// "+2.00": a change written with the decimals of the price it moved, so
// 3.912 moving by 0.012 keeps three and 1,700 moving by 17 keeps two.
std::string signedChange(double change, double level, bool fund, const core::FigureLook& look) {
    // The decimals are counted from the level's own text: "1,700.00" has 8 characters with the
    // point at index 5, giving 8 - 5 - 1 = 2. A level that is not finite reads "--", has no point
    // and gives 0.
    const std::string digits = pagePriceText(level, fund);
    const auto point = digits.find('.');
    const int decimals = point == std::string::npos ? 0 : static_cast<int>(digits.size() - point - 1);
    // The sign is chosen here and the number formatted from its absolute value, so a minus cannot
    // appear twice. No change counts as a rise. Sign and digits are masked together.
    const char* sign = look.quiet() ? (change >= 0 ? "▲" : "▼") : (change >= 0 ? "+" : "-");
    return look.money(sign + core::formatDecimal(std::abs(change), decimals, decimals, true));
}

std::string quantityText(double quantity, bool fund) {
    // The tolerance lets a sum such as 99.9999999999 count as whole and read "100"; 12.5 reads
    // "12.50".
    const bool whole = std::abs(quantity - std::round(quantity)) < 1e-9;
    return core::formatDecimal(quantity, whole ? 0 : 2, whole ? 0 : 2, true) + (fund ? " 份" : " 股");
}

}  // namespace

std::vector<PageTabInfo> pageTabs(bool fund) {
    if (fund) return {{PageTab::Day, "day", "净值走势"}};
    return {{PageTab::Intraday, "intraday", "分时"},
            {PageTab::Day, "day", "日K"},
            {PageTab::Week, "week", "周K"},
            {PageTab::Month, "month", "月K"}};
}

std::optional<PageTab> pageTabOf(std::string_view key) {
    // Searches the full list, of which a fund's single key is a part. A key found here may
    // therefore name a tab a fund lacks, such as "intraday"; the caller has to check that.
    for (const auto& info : pageTabs(false))
        if (info.key == key) return info.tab;
    return std::nullopt;
}

market::KlinePeriod klinePeriodFor(PageTab tab) {
    using market::KlinePeriod;
    // Intraday also falls through to the daily period.
    return tab == PageTab::Week ? KlinePeriod::Week : tab == PageTab::Month ? KlinePeriod::Month : KlinePeriod::Day;
}

// The snapshot may be null: the price then reads "--" and the change shows the percentage alone. A
// fund's label comes from its quote, any other holding's from the market phase at `now`.
PageHeader pageHeader(const core::Position& position, const core::MarketSnapshot* snapshot,
                      const core::FigureLook& look, core::EpochMs now) {
    PageHeader header;
    header.name = position.name;
    header.symbol = position.symbol;
    const bool fund = core::isOffExchangeFund(position.symbol);
    if (fund) {
        auto tag = fundTag(snapshot);
        header.sessionLabel = tag.tag.label;
        header.sessionColor = tag.tag.color;
        header.fundBadge = tag.badge;
    } else {
        auto tag = phaseTag(position.symbol, now);
        header.sessionLabel = tag.label;
        header.sessionColor = tag.color;
    }
    const auto price = snapshot ? snapshot->currentPrice : std::nullopt;
    header.price = look.money(price && std::isfinite(*price) ? pagePriceText(*price, fund) : "--");
    const double percent = core::dayChange(position, snapshot);
    const auto amount = snapshot ? snapshot->changeAmount : std::nullopt;
    std::string change;
    // The amount takes its decimals from the price, so 17 on 1700 gives "+17.00  " before the
    // percentage. Without a price the level is 0, which for a share means three decimals.
    if (amount && std::isfinite(*amount)) change = signedChange(*amount, price.value_or(0), fund, look) + "  ";
    header.change = change + look.signedPercent(percent);
    // The tone follows the percentage, not the amount, so it is set even when the quote carries no
    // amount.
    header.changeColor = look.color(percent);
    return header;
}

std::optional<FundEstimateMark> fundEstimateMark(const core::MarketSnapshot* snapshot, const core::FigureLook& look) {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // prices.
    if (!snapshot || !snapshot->currentPrice || !(*snapshot->currentPrice > 0)) return std::nullopt;
    const bool estimate = snapshot->fundFigure == core::kFundFigureEstimate;
    if (!estimate && snapshot->fundFigure != core::kFundFigurePending) return std::nullopt;
    const std::string& time = snapshot->fundFigureTime;
    // "2026-12-15 14:35" has 16 characters, and the five from index 11 are "14:35". The length is
    // tested first because substr throws when it starts past the end; a shorter time reads "盘中".
    const std::string when = estimate ? (time.size() >= 16 ? time.substr(11, 5) : "盘中") : "净值待更新";
    return FundEstimateMark{*snapshot->currentPrice,
                            "估 " + look.money(pagePriceText(*snapshot->currentPrice, true)) + " · " + when};
}

std::string pagePriceText(double price, bool fund) {
    if (!std::isfinite(price)) return "--";
    if (fund) return core::formatDecimal(price, 4, 4, true);
    // The band is chosen before rounding and by size, so a negative price gets the same decimals
    // as a positive one. At the boundary 9.9996 is still below 10 and reads "10.000".
    const double size = std::abs(price);
    if (size >= 10'000) return core::formatDecimal(price, 1, 1, true);
    if (size < 10) return core::formatDecimal(price, 3, 3, true);
    return core::formatDecimal(price, 2, 2, true);
}

std::string volumeText(double volume) {
    if (!std::isfinite(volume) || volume < 0) return "--";
    // Units are also chosen before rounding: 123,456,789 reads "1.23亿" and 23,456 reads "2.35万",
    // while 99,999,999 still counts in 万.
    if (volume >= 1e8) return core::formatDecimal(volume / 1e8, 2, 2, false) + "亿";
    if (volume >= 1e4) return core::formatDecimal(volume / 1e4, 2, 2, false) + "万";
    return core::formatDecimal(volume, 0, 0, false);
}

std::string volumeUnit(std::string_view symbol) { return core::marketOfSymbol(symbol) == "cn" ? "手" : "股"; }

// Gives seven rows in a fixed order, plus an eighth for the sum when it has a part to add. The
// tests read some rows by position, so a new row shifts what they see. Null snapshots and missing
// quantities or costs are accepted.
std::vector<EarningsRow> earningsRows(const core::Position& position, const core::MarketSnapshot* snapshot,
                                      const std::vector<core::Trade>& trades, const core::FxRates& rates,
                                      const core::FigureLook& look) {
    const bool fund = core::isOffExchangeFund(position.symbol);
    const core::Currency currency = core::currencyOfSymbol(position.symbol);
    const auto cnyRate = core::cnyRateOf(position.symbol, rates);
    const bool foreign = currency != core::Currency::Cny;
    // The CNY figure under a foreign one: only where a rate is known, never a
    // raw number passed off as yuan.
    auto inCny = [&](double value, bool signedFigure) -> std::string {
        // A CNY holding has nothing to convert and gets an empty string too. At a rate of 0.92,
        // HK$96,000 becomes 88,320 and reads "≈ ¥8.83万".
        if (!foreign || !cnyRate) return {};
        const double cny = value * *cnyRate;
        return "≈ " + (signedFigure ? look.signedMoney(cny) : look.money(core::formatMoney(cny)));
    };
    std::vector<EarningsRow> rows;
    const std::string dash = "--";
    const std::string muted = core::kMutedTextColor;

    rows.push_back({"持有数量", position.quantity ? look.money(quantityText(*position.quantity, fund)) : dash, {},
                    position.quantity ? plainColor() : muted, {}});
    rows.push_back({"成本价", position.costPrice ? look.money(pagePriceText(*position.costPrice, fund)) : dash, {},
                    position.costPrice ? plainColor() : muted, {}});
    const double value = core::marketValue(position, snapshot);
    rows.push_back({"持仓市值", look.money(core::formatMoney(std::isfinite(value) ? value : 0, currency)),
                    inCny(value, false), plainColor(), {}});

    // Has a value when the profit can be worked out: 200 shares bought at 400 and now at 480 give
    // 16,000, a return of 20%. Otherwise this row and the next show a muted "--", and the note
    // asks for the figures needed.
    const auto held = core::holdingReturn(position, snapshot);
    rows.push_back({"持仓盈亏", held ? look.signedMoney(held->profit, currency) : dash,
                    held ? inCny(held->profit, true) : std::string(), held ? look.color(held->profit) : muted,
                    held ? std::string() : "填写数量和成本价后计算"});
    rows.push_back({"持仓收益率", held ? look.signedPercent(held->returnPercent) : dash, {},
                    held ? look.color(held->returnPercent) : muted, {}});

    const double today = core::dayProfit(position, snapshot);
    rows.push_back({"今日盈亏", look.signedMoney(today, currency), inCny(today, true), look.color(today), {}});

    // tradesOf picks out this symbol's trades and puts them oldest first. The order matters
    // because each sell is measured against the average cost of the buys before it.
    const auto realised = realisedByMovingAverage(tradesOf(trades, position.symbol));
    const bool anySell = realised.sells > 0;
    std::string realisedNote = anySell ? "按移动平均成本 · " + std::to_string(realised.sells) + " 笔卖出"
                                       : "交易记录中暂无卖出";
    // Sold quantity with no recorded buy behind it has no cost, so it is left out of the profit
    // and the note says so.
    if (realised.unmatchedQuantity > 0) realisedNote += " · 部分卖出早于记录的买入，未计";
    rows.push_back({"已实现盈亏", anySell ? look.signedMoney(realised.profit, currency) : dash,
                    anySell ? inCny(realised.profit, true) : std::string(),
                    anySell ? look.color(realised.profit) : muted, realisedNote});

    if (held || anySell) {
        // Either part may be missing and then counts 0; with both missing the row is left out. In
        // HK$, 16,000 held and 10,000 realised make 26,000, or 23,920 in yuan at 0.92.
        const double total = (held ? held->profit : 0) + (anySell ? realised.profit : 0);
        rows.push_back({"合计盈亏", look.signedMoney(total, currency), inCny(total, true), look.color(total),
                        "持仓盈亏 + 已实现盈亏"});
    }
    return rows;
}

std::vector<LegendItem> averageLegend(const std::vector<std::vector<std::optional<double>>>& averages,
                                      std::size_t bar, bool fund, const core::FigureLook& look) {
    std::vector<LegendItem> items;
    // Line, period and colour are matched by index, so the averages must come in the order of
    // kAveragePeriods. Extra lines are ignored.
    for (std::size_t i = 0; i < averages.size() && i < std::size(kAveragePeriods); ++i) {
        const auto& line = averages[i];
        // A bar past the end of the line, or one too early for the period, has no value and reads
        // "--" without masking.
        const auto value = bar < line.size() ? line[bar] : std::nullopt;
        items.push_back({"MA" + std::to_string(kAveragePeriods[i]) + " " +
                             (value ? look.money(pagePriceText(*value, fund)) : std::string("--")),
                         kAverageColors[i]});
    }
    return items;
}

CandleColors candleColors(const core::FigureLook& look) {
    // Without red and green, the hollow body is what tells a rise from a fall.
    if (look.quiet()) return {core::kNeutralTone, core::kMutedTextColor, true};
    // The arguments are just a sign: the look decides which tone a rise and a fall get.
    return {look.color(1), look.color(-1), false};
}

Readout candleReadout(const std::vector<Candle>& candles, std::size_t bar, std::string_view symbol, bool fund,
                      const core::FigureLook& look) {
    Readout out;
    if (bar >= candles.size()) return out;
    const auto& candle = candles[bar];
    out.title = candle.date;
    // Change is measured from the previous close, so 100 then 102 gives "+2.00 +2.00%". The first
    // loaded bar has no predecessor and uses its own open, so its figures can change once older
    // bars are put in front of it.
    const double base = bar > 0 ? candles[bar - 1].close : candle.open;
    const double change = candle.close - base;
    // A base of zero or less gives 0% and avoids the division.
    const double percent = base > 0 ? change / base * 100 : 0;
    auto price = [&](double v) { return look.money(pagePriceText(v, fund)); };
    if (fund) {
        out.items = {{"净值", price(candle.close)}, {"涨跌", look.signedPercent(percent)}};
    } else {
        out.items = {{"开", price(candle.open)},
                     {"高", price(candle.high)},
                     {"低", price(candle.low)},
                     {"收", price(candle.close)},
                     {"涨跌", signedChange(change, candle.close, false, look) + " " + look.signedPercent(percent)},
                     {"量", volumeText(candle.volume) + volumeUnit(symbol)}};
    }
    out.changeColor = look.color(change);
    return out;
}

Readout intradayReadout(const std::vector<IntradayPoint>& points, std::size_t index, double previousClose,
                        std::string_view symbol, const core::FigureLook& look) {
    Readout out;
    if (index >= points.size()) return out;
    const auto& point = points[index];
    out.title = point.time;
    // Without a previous close both change and percentage read as zero. With 1683 before and 1690
    // now they are +7.00 and +0.42%.
    const double change = previousClose > 0 ? point.price - previousClose : 0;
    const double percent = previousClose > 0 ? change / previousClose * 100 : 0;
    out.items = {{"价格", look.money(pagePriceText(point.price, false))},
                 {"均价", look.money(pagePriceText(point.average, false))},
                 {"涨跌", signedChange(change, point.price, false, look) + " " + look.signedPercent(percent)},
                 {"量", volumeText(point.volume) + volumeUnit(symbol)}};
    out.changeColor = look.color(change);
    return out;
}

std::string tradeMarkText(const TradeLot& lot, std::string_view symbol, const core::FigureLook& look) {
    const bool fund = core::isOffExchangeFund(symbol);
    // Quantity and price are masked separately; the side and the date stay readable.
    return std::string(lot.buy ? "买入 " : "卖出 ") + look.money(quantityText(lot.quantity, fund)) + " @ " +
           look.money(pagePriceText(lot.price, fund)) + " · " + lot.date;
}

std::vector<Candle> candlesOf(std::vector<market::KlineBar> bars) {
    std::vector<Candle> candles;
    candles.reserve(bars.size());
    for (auto& bar : bars) {
        const bool priced = std::isfinite(bar.open) && std::isfinite(bar.high) && std::isfinite(bar.low) &&
                            std::isfinite(bar.close);
        // Runs before the date check, so a bar without prices does not use up its date: a later
        // good bar of the same day is still taken.
        if (bar.date.empty() || !priced) continue;
        if (!std::isfinite(bar.volume)) bar.volume = 0;
        // Compares with the last bar kept, as text, so of two bars with one date the first stays.
        // Input has to be oldest first; given newest first, just the first usable bar would
        // remain.
        if (!candles.empty() && bar.date <= candles.back().date) continue;
        candles.push_back(std::move(bar));
    }
    return candles;
}

IntradayMinutes minutesOf(market::IntradayDay day) {
    IntradayMinutes minutes;
    // Tencent writes the day as "20261214".
    if (day.date.size() == 8) {
        const std::string key = day.date.substr(0, 4) + "-" + day.date.substr(4, 2) + "-" + day.date.substr(6, 2);
        // The digits must also form a real date: "20261340" has the right length but leaves the
        // date empty. The chart axis then uses an ordinary trading day.
        if (core::daysOfDateKey(key)) minutes.date = key;
    }
    minutes.samples.reserve(day.minutes.size());
    for (auto& minute : day.minutes) {
        // A minute without a price cannot be drawn, but a missing volume or turnover costs just
        // that figure. Order and repeated minutes are not checked here; intradayPoints deals with
        // repeats.
        if (!std::isfinite(minute.price)) continue;
        if (!std::isfinite(minute.volume)) minute.volume = 0;
        if (!std::isfinite(minute.amount)) minute.amount = 0;
        minutes.samples.push_back(std::move(minute));
    }
    return minutes;
}

}  // namespace drovix::panels
