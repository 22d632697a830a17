/*
 * Turns a day's attribution into the finished texts, colours and bar lengths of the card.
 * attributionCardOf gathers the inputs from the app state, the rates and the returns history, and
 * attributionCard lays them out without reading a clock or any state. Money, percentages and
 * colours go through the FigureLook that is passed in, so they follow the user's preferences.
 * Missing inputs become a fallback text or an empty line.
 */
#include "panels/attribution/attribution_card.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "state/attribution_text.h"
#include "state/market_calendar.h"
#include "state/returns_history.h"

namespace drovix::panels {
namespace {

std::string fourPlaces(double rate) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.4f", rate);
    return buffer;
}

// Anything other than "hk" or "us" is labelled as the mainland market.
std::string marketLabel(std::string_view market) {
    return market == "hk" ? "港股" : market == "us" ? "美股" : "A股";
}

MoverRow moverRow(const core::HoldingContribution& holding, double largest, core::Currency currency,
                  const core::FigureLook& look) {
    MoverRow row;
    row.name = holding.name.empty() ? holding.symbol : holding.name;
    row.points = look.signedPercent(holding.returnPoints);
    row.profit = look.signedMoney(holding.profit, currency);
    row.color = look.color(holding.returnPoints);
    // The bar's length relative to the largest move among the holdings: -0.6 points against a
    // largest of 1.2 gives 0.5. When nothing moved, largest is 0 and the bar is empty, which also
    // avoids a division by zero.
    row.fraction = largest > 0 ? std::min(1.0, std::fabs(holding.returnPoints) / largest) : 0;
    // A resting market takes the note's place before any rate profit, and a rate profit under
    // 0.005 either way gets no note.
    if (holding.marketResting)
        row.note = "今日休市";
    else if (std::fabs(holding.rateProfit) >= 0.005)
        row.note = "含汇率 " + look.signedMoney(holding.rateProfit, currency);
    return row;
}

// Empty when no holding is foreign. When the effect is unknown a sentence says so, so that it is
// not mistaken for a zero effect.
std::string rateLine(const core::DayAttribution& day, const core::FxRates& rates, const core::FigureLook& look) {
    if (!day.anyForeign) return {};
    if (!day.rateEffectKnown) return "汇率影响未知：汇率服务未给出昨收价";
    std::string line = "汇率影响 " + look.signedMoney(day.rateProfit, day.currency());
    std::string pairs;
    auto add = [&](const char* name, const std::optional<double>& previous, const std::optional<double>& now) {
        // A pair needs both ends of its arrow; with one rate missing the pair is left out, while
        // the total before it still shows.
        if (!previous || !now) return;
        if (!pairs.empty()) pairs += " · ";
        pairs += std::string(name) + " " + fourPlaces(*previous) + "→" + fourPlaces(*now);
    };
    // Only currencies that the holdings really use are listed, so a portfolio without Hong Kong
    // shares shows no Hong Kong dollar rate.
    bool usd = false, hkd = false;
    for (const auto& holding : day.holdings) {
        usd = usd || core::currencyOfSymbol(holding.symbol) == core::Currency::Usd;
        hkd = hkd || core::currencyOfSymbol(holding.symbol) == core::Currency::Hkd;
    }
    if (usd) add("美元", rates.usdCnyPreviousClose, rates.usdCny);
    if (hkd) add("港币", rates.hkdCnyPreviousClose, rates.hkdCny);
    if (!pairs.empty()) line += "（" + pairs + "）";
    return line;
}

}  // namespace

AttributionCard attributionCard(const core::DayAttribution& day, const std::optional<double>& benchmarkPercent,
                                const std::optional<core::SpanBenchmark>& month, const core::FxRates& rates,
                                const core::FigureLook& look) {
    AttributionCard card;
    const core::Currency currency = day.currency();
    card.returnText = look.signedPercent(day.returnPercent);
    card.returnColor = look.color(day.returnPercent);
    card.profitText = look.signedMoney(day.profit, currency);
    if (day.holdings.empty()) card.emptyText = "暂无持仓";

    const std::string name = core::kBenchmarkName;
    if (benchmarkPercent)
        card.benchmarkLine = name + " " + look.signedPercent(*benchmarkPercent) + " · " +
                             core::versusBenchmarkText(day.returnPercent, *benchmarkPercent, look);
    else
        card.benchmarkLine = name + " 暂无行情";
    // The month's return stands alone unless both sides of the comparison exist. The difference is
    // worked out from portfolioCompared, not from the compound return shown first, as the two may
    // differ.
    if (month && month->days > 0) {
        card.monthLine = "本月 " + look.signedPercent(month->compoundPercent);
        if (month->benchmarkCompound && month->portfolioCompared)
            card.monthLine += " · " + name + " " + look.signedPercent(*month->benchmarkCompound) + " · " +
                              core::versusBenchmarkText(*month->portfolioCompared, *month->benchmarkCompound, look);
    }

    // Taken over risers and fallers together, so bars in both lists share one scale.
    double largest = 0;
    for (const auto& holding : day.holdings) largest = std::max(largest, std::fabs(holding.returnPoints));
    // Ranked by their part of the return, which is what the card shows first.
    std::vector<const core::HoldingContribution*> ranked;
    for (const auto& holding : day.holdings) ranked.push_back(&holding);
    // Stable, so holdings with equal points keep the order the day gave them. The pointers refer
    // into day.holdings, which must not change while they are in use.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto* a, const auto* b) { return a->returnPoints > b->returnPoints; });
    // With points 0.8, 0.3, 0, -0.2 and -0.5, the risers become 0.8 and 0.3. A holding at exactly
    // 0 appears in neither list.
    for (const auto* holding : ranked) {
        if (holding->returnPoints > 0 && static_cast<int>(card.risers.size()) < kMoversShown)
            card.risers.push_back(moverRow(*holding, largest, currency, look));
    }
    // Walked from the end so that the deepest loss comes first: -0.5, then -0.2 in the same
    // example. The limit therefore cuts off the smallest losses.
    for (auto it = ranked.rbegin(); it != ranked.rend(); ++it) {
        if ((*it)->returnPoints < 0 && static_cast<int>(card.fallers.size()) < kMoversShown)
            card.fallers.push_back(moverRow(**it, largest, currency, look));
    }

    // Markets have a scale of their own, since a market's sum can exceed any single holding's
    // move.
    double largestMarket = 0;
    for (const auto& market : day.markets) largestMarket = std::max(largestMarket, std::fabs(market.returnPoints));
    for (const auto& market : day.markets) {
        MarketBar bar;
        bar.name = std::string(core::attributionMarketName(market.market));
        bar.points = look.signedPercent(market.returnPoints);
        bar.profit = look.signedMoney(market.profit, currency);
        bar.color = look.color(market.returnPoints);
        bar.fraction = largestMarket > 0 ? std::fabs(market.returnPoints) / largestMarket : 0;
        card.markets.push_back(std::move(bar));
    }
    card.rateLine = rateLine(day, rates, look);
    for (const auto& market : day.restingMarkets) {
        if (!card.restingLine.empty()) card.restingLine += "、";
        card.restingLine += marketLabel(market);
    }
    // The ending is added once after the joined names: "hk" and "us" give "港股、美股今日休市，涨跌不计入".
    if (!card.restingLine.empty()) card.restingLine += "今日休市，涨跌不计入";
    return card;
}

AttributionCard attributionCardOf(const core::AppState& state, const core::FxRates& rates,
                                  const core::ReturnsDays& history, core::EpochMs now) {
    const auto day = core::dayAttribution(state, rates, now);
    const auto benchmark = core::benchmarkDayChange(state);
    // The date is the one in Shanghai, even for holdings in other markets, and it serves as both
    // the live day's key and the month's end.
    const std::string today = core::zoneClock(now, core::kShanghaiZone).dateKey;
    std::optional<core::LiveDay> live;
    // Today counts in the month only while a market of the holdings trades today.
    bool trades = false;
    for (const auto& holding : day.holdings)
        trades = trades || core::isTradingDay(core::marketOfSymbol(holding.symbol), now);
    // Stays empty when no holding's market trades today, or when there are no holdings, so the
    // month then rests on the recorded history alone.
    if (trades) live = core::LiveDay{today, day.returnPercent, benchmark};
    // The first eight characters keep the year and month: "2026-05-18" becomes "2026-05-" and,
    // with "01", the first of May.
    const auto month = core::spanBenchmark(history, today.substr(0, 8) + "01", today, live);
    return attributionCard(day, benchmark, month, rates, core::figureLookOf(state.preferences));
}

}  // namespace drovix::panels
