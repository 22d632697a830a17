#include "state/day_attribution.h"

#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "state/attribution_text.h"
#include "state/benchmark.h"
#include "core/fx_rate_book.h"
#include "state/returns_history.h"

namespace drovix::core {
namespace {

Position holding(std::string id, std::string symbol, double value, double change) {
    return Position{id, "name-" + id, std::move(symbol), value, change};
}

long long cents(double amount) { return std::llround(amount * 100); }

// Whole cents and hundredths: what the card shows must add up to what the
// summary shows, with no float dust either way.
void expectAddsUp(const DayAttribution& day) {
    long long profit = 0, rate = 0, price = 0, points = 0;
    for (const auto& h : day.holdings) {
        profit += cents(h.profit);
        rate += cents(h.rateProfit);
        price += cents(h.priceProfit);
        points += cents(h.returnPoints);
        EXPECT_EQ(cents(h.priceProfit) + cents(h.rateProfit), cents(h.profit)) << h.positionId;
    }
    EXPECT_EQ(profit, cents(day.profit));
    EXPECT_EQ(rate, cents(day.rateProfit));
    EXPECT_EQ(price + rate, profit);
    EXPECT_EQ(points, cents(day.returnPercent));
    EXPECT_EQ(cents(day.profit), std::llround(day.totals.dayProfit * 100));
    EXPECT_EQ(cents(day.returnPercent), std::llround(day.totals.dailyReturnPercent * 100));
    long long marketProfit = 0, marketPoints = 0;
    for (const auto& m : day.markets) {
        marketProfit += cents(m.profit);
        marketPoints += cents(m.returnPoints);
    }
    EXPECT_EQ(marketProfit, profit);
    EXPECT_EQ(marketPoints, points);
}

const HoldingContribution& byId(const DayAttribution& day, const std::string& id) {
    for (const auto& h : day.holdings)
        if (h.positionId == id) return h;
    throw std::runtime_error("no holding " + id);
}

// ¥10,100 at +1 %, HK$5,100 at +2 %, US$1,010 at +1 %; HKD 0.92 → 0.90 and
// USD 7.10 → 7.20 since the previous close.
std::vector<Position> mixed() {
    return {holding("cn", "SH600519", 10'100, 1), holding("hk", "HK00700", 5'100, 2),
            holding("us", "USAAPL", 1'010, 1)};
}
FxRates movedRates() {
    FxRates rates{7.2, 0.9, "2026-12-15 15:58:03"};
    rates.usdCnyPreviousClose = 7.1;
    rates.hkdCnyPreviousClose = 0.92;
    return rates;
}

TEST(DayAttributionTest, MixedCurrenciesSplitThePriceFromTheRateAndAddUp) {
    const auto day = dayAttribution(mixed(), {}, true, movedRates());
    ASSERT_TRUE(day.totals.inCny);
    expectAddsUp(day);
    // HK: 100 HKD of price at the old rate (92) and 5,100 × −0.02 of rate
    // (−102): the CNY value went from 5,000 × 0.92 to 5,100 × 0.90.
    EXPECT_DOUBLE_EQ(byId(day, "hk").priceProfit, 92);
    EXPECT_DOUBLE_EQ(byId(day, "hk").rateProfit, -102);
    EXPECT_DOUBLE_EQ(byId(day, "hk").profit, 5'100 * 0.9 - 5'000 * 0.92);
    EXPECT_DOUBLE_EQ(byId(day, "us").profit, 172);  // 71 price + 101 rate
    EXPECT_DOUBLE_EQ(byId(day, "cn").rateProfit, 0);
    EXPECT_DOUBLE_EQ(day.profit, 262);
    EXPECT_DOUBLE_EQ(day.rateProfit, -1);
    EXPECT_TRUE(day.rateEffectKnown);
    // Return points: weights 10,100 · 4,590 · 7,272 of 21,962; 1.209 % shows as
    // 1.21 and the points 0.46 + 0.42 + 0.33 add up to it.
    EXPECT_DOUBLE_EQ(day.returnPercent, 1.21);
    EXPECT_DOUBLE_EQ(byId(day, "cn").returnPoints, 0.46);
    EXPECT_DOUBLE_EQ(byId(day, "hk").returnPoints, 0.42);
    EXPECT_DOUBLE_EQ(byId(day, "us").returnPoints, 0.33);
    // Largest first; markets in their fixed order.
    ASSERT_EQ(day.holdings.size(), 3u);
    EXPECT_EQ(day.holdings[0].positionId, "us");
    EXPECT_EQ(day.holdings[2].positionId, "hk");
    ASSERT_EQ(day.markets.size(), 3u);
    EXPECT_EQ(attributionMarketName(day.markets[0].market), "A股");
    EXPECT_EQ(attributionMarketName(day.markets[1].market), "港股");
    EXPECT_DOUBLE_EQ(day.markets[1].rateProfit, -102);
}

TEST(DayAttributionTest, TheTotalsAreThePortfoliosOwn) {
    // The summary, the speech and the share card read portfolioTotals: the
    // breakdown's total is that figure, the rate's move included.
    const auto totals = portfolioTotals(mixed(), {}, true, movedRates());
    EXPECT_NEAR(totals.dayProfit, 262, 1e-9);
    // Without a previous close the profit is the price's at today's rate, as before.
    EXPECT_NEAR(portfolioTotals(mixed(), {}, true, FxRates{7.2, 0.9, ""}).dayProfit, 100 + 90 + 72, 1e-9);
}

TEST(DayAttributionTest, MissingRatesLeaveTheRateEffectUnknownAndStillAddUp) {
    struct Case {
        const char* what;
        FxRates rates;
        bool inCny;
    };
    FxRates noPrevious{7.2, 0.9, ""};
    FxRates usMissing;
    usMissing.hkdCny = 0.9;
    usMissing.hkdCnyPreviousClose = 0.92;
    const Case cases[] = {
        {"rates without a previous close", noPrevious, true},
        {"no USD rate: raw sums", usMissing, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto day = dayAttribution(mixed(), {}, true, c.rates);
        EXPECT_EQ(day.totals.inCny, c.inCny);
        EXPECT_FALSE(day.rateEffectKnown);
        EXPECT_DOUBLE_EQ(day.rateProfit, 0);
        EXPECT_FALSE(byId(day, "us").rateKnown);
        EXPECT_TRUE(byId(day, "cn").rateKnown);
        expectAddsUp(day);
    }
    // Raw sums rank by return points: their profits are in different units.
    const auto raw = dayAttribution(mixed(), {}, true, usMissing);
    // Weights 10,100 · 5,100 · 1,010 as typed: HK's +2 % weighs most.
    EXPECT_EQ(raw.holdings[0].positionId, "hk");
}

TEST(DayAttributionTest, AMarketClosedThatDayAddsNoMove) {
    // 2026-12-25 10:00 in Shanghai: the mainland trades, Hong Kong keeps
    // Christmas; the US figures are of the New York session of the 24th.
    const EpochMs christmas = *instantOfLocal("2026-12-25", 10 * 60, kShanghaiZone);
    AppState state;
    state.positions = mixed();
    state.preferences.includeUSInReturn = true;
    EXPECT_EQ(restingMarketsOf(state, christmas), (std::set<std::string>{"hk"}));
    // A weekend: nothing trades, the last session shows whole.
    EXPECT_TRUE(restingMarketsOf(state, *instantOfLocal("2026-12-27", 10 * 60, kShanghaiZone)).empty());

    const auto day = dayAttribution(mixed(), {}, true, movedRates(), {"hk"});
    expectAddsUp(day);
    const auto& hk = byId(day, "hk");
    EXPECT_TRUE(hk.marketResting);
    EXPECT_DOUBLE_EQ(hk.changePercent, 0);
    EXPECT_DOUBLE_EQ(hk.returnPoints, 0);
    // Its value still moved with the rate: 5,100 × −0.02.
    EXPECT_DOUBLE_EQ(hk.priceProfit, 0);
    EXPECT_DOUBLE_EQ(hk.rateProfit, -102);
    EXPECT_DOUBLE_EQ(day.profit, 100 - 102 + 172);
}

TEST(DayAttributionTest, RoundingToTheCentStillAddsUp) {
    // Three thirds of a yuan: 0.33 + 0.33 + 0.34, never 0.99.
    const std::vector<Position> thirds = {holding("a", "SH600000", 100.0 / 3 * 1.01, 1),
                                          holding("b", "SH600001", 100.0 / 3 * 1.01, 1),
                                          holding("c", "SH600002", 100.0 / 3 * 1.01, 1)};
    const auto day = dayAttribution(thirds, {}, false, {});
    expectAddsUp(day);
    EXPECT_DOUBLE_EQ(day.profit, 1.0);

    struct Case {
        std::vector<double> values;
        std::vector<long long> units;
    };
    const Case cases[] = {
        {{0.333, 0.333, 0.334}, {33, 33, 34}},
        {{-0.005, -0.005}, {0, -1}},
        {{0.29}, {29}},
        {{1.0, NAN, -0.5}, {100, 0, -50}},
        {{}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(roundedToAddUp(c.values, 0.01), c.units);

    // Many holdings of awkward sizes and moves in three currencies.
    std::mt19937 random(44);
    std::uniform_real_distribution<double> value(0, 2e6), change(-12, 12);
    const char* symbols[] = {"SH600519", "HK00700", "USAAPL", "OF161725", "SZ000001"};
    for (int round = 0; round < 200; ++round) {
        std::vector<Position> positions;
        for (int i = 0; i < 1 + round % 17; ++i)
            positions.push_back(holding(std::to_string(i), symbols[i % 5], value(random), change(random)));
        expectAddsUp(dayAttribution(positions, {}, round % 2 == 0, movedRates(), round % 3 ? std::set<std::string>{}
                                                                                              : std::set<std::string>{"us"}));
    }
}

TEST(DayAttributionTest, MarketsAndFunds) {
    EXPECT_EQ(attributionMarketOf("OF161725"), AttributionMarket::Funds);
    EXPECT_EQ(attributionMarketOf("SH510300"), AttributionMarket::AShares);
    EXPECT_EQ(attributionMarketOf("hk00700"), AttributionMarket::HongKong);
    EXPECT_EQ(attributionMarketName(AttributionMarket::Funds), "基金");
    // US holdings left out of the return are left out of the breakdown.
    const auto day = dayAttribution(mixed(), {}, false, movedRates());
    EXPECT_EQ(day.holdings.size(), 2u);
    expectAddsUp(day);
}

TEST(BenchmarkTest, DayTextAndTheIndexBarsQuote) {
    const FigureLook look;
    EXPECT_EQ(versusBenchmarkText(1.2, 0.4, look), "跑赢沪深300 0.80%");
    EXPECT_EQ(versusBenchmarkText(-0.5, 0.3, look), "跑输沪深300 0.80%");
    EXPECT_EQ(versusBenchmarkText(0.301, 0.3, look), "与沪深300持平");
    EXPECT_EQ(versusBenchmarkText(1.2, 0.4, FigureLook{true, true}), "跑赢沪深300");

    AppState state;
    EXPECT_FALSE(benchmarkDayChange(state));
    state.indices = {{"sh000300", "沪深300", "SH000300", 0, 0, 0}};
    EXPECT_FALSE(benchmarkDayChange(state)) << "not quoted yet";
    state.indices[0].price = 3'900;
    state.indices[0].changePercent = 0.4;
    EXPECT_EQ(benchmarkDayChange(state), 0.4);
}

TEST(BenchmarkTest, SpanExcessDrawdownAndLosingRun) {
    ReturnsDays days;
    auto put = [&](const char* date, double r, std::optional<double> b) {
        ReturnsDay day;
        day.date = date;
        day.returnPercent = r;
        day.benchmarkPercent = b;
        days[date] = day;
    };
    put("2026-11-30", 5, 1);  // outside the span
    put("2026-12-01", 10, 1);
    put("2026-12-02", -5, -1);
    put("2026-12-03", -10, std::nullopt);  // an older record without the index
    put("2026-12-04", 2, 0);
    const auto span = spanBenchmark(days, "2026-12-01", "2026-12-31");
    EXPECT_EQ(span.days, 4);
    EXPECT_EQ(span.comparedDays, 3);
    // 1.10 × 0.95 × 1.02 against 1.01 × 0.99 × 1.00.
    EXPECT_NEAR(*span.portfolioCompared, 6.59, 1e-9);
    EXPECT_NEAR(*span.benchmarkCompound, -0.01, 1e-9);
    EXPECT_NEAR(*span.excessPercent, 6.60, 1e-9);
    // From 1.10 down to 1.10 × 0.95 × 0.90: −14.5 %.
    EXPECT_NEAR(span.maxDrawdownPercent, -14.5, 1e-9);
    EXPECT_EQ(span.longestLosingRun, 2);

    // Today, live, stands in for its record.
    const auto live = spanBenchmark(days, "2026-12-01", "2026-12-31", LiveDay{"2026-12-04", -1, -2});
    EXPECT_EQ(live.longestLosingRun, 3);
    EXPECT_EQ(live.days, 4);
    EXPECT_FALSE(spanBenchmark({}, "2026-12-01", "2026-12-31").excessPercent);
}

TEST(BenchmarkTest, TheRecordKeepsTheDaysIndexMove) {
    AppState state;
    state.indices = {{"sh000300", "沪深300", "SH000300", 3'900, 15.6, 0.4}};
    const auto day = returnsDayOf("2026-12-15", state, {});
    EXPECT_EQ(day.benchmarkPercent, 0.4);
    const auto back = returnsHistoryFromJson(returnsHistoryJson({{day.date, day}}));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->at("2026-12-15"), day);
    // Older records have no index figure and still read.
    ReturnsDay old = day;
    old.benchmarkPercent.reset();
    EXPECT_EQ(returnsHistoryFromJson(returnsHistoryJson({{old.date, old}}))->at("2026-12-15"), old);
}

TEST(BenchmarkTest, ClosingSentence) {
    std::vector<Position> day = {holding("a", "SH600519", 80'800, 1), holding("b", "HK00700", 19'800, -1.5)};
    day[0].name = "贵州茅台";
    day[1].name = "腾讯控股";
    FxRates rates{7.2, 1.0, ""};
    const auto attribution = dayAttribution(day, {}, true, rates);
    // 0.8034 − 0.2953 points make 0.5081: shown as 0.51, so the points the
    // sentence names add up to it (0.80 − 0.29), not 0.80 − 0.30.
    EXPECT_EQ(closingSentence(attribution, 0.1, false),
              "今天收益+0.51%，主要来自贵州茅台+0.80%，腾讯控股拖累0.29%，跑赢沪深300 0.41%");
    EXPECT_EQ(closingSentence(attribution, std::nullopt, true), "今天收益上涨，主要来自贵州茅台，腾讯控股拖累");
    // Nothing moved: no holding to name.
    EXPECT_EQ(closingSentence(dayAttribution({holding("a", "SH600519", 100, 0)}, {}, true, {}), 0.0, false),
              "今天收益+0.00%，与沪深300持平");
}

TEST(DayAttributionTest, PreviousClosesComeWithTheirRates) {
    market::FxRateQuotes answer;
    answer.usdCny = market::FxRate{7.117, "2026-12-15 15:58:03", std::nullopt, 7.1245};
    answer.hkdCny = market::FxRate{0.91449, "2026-12-15 15:58:01", std::nullopt, std::nan("")};
    const auto rates = fxRatesFromAnswer(answer);
    ASSERT_TRUE(rates);
    EXPECT_EQ(rates->usdCnyPreviousClose, 7.1245);
    EXPECT_FALSE(rates->hkdCnyPreviousClose);
    FxRateBook book;
    book.update(*rates);
    // A later USD rate without a close is not measured against the old one.
    FxRates later;
    later.usdCny = 7.12;
    book.update(later);
    EXPECT_FALSE(book.rates().usdCnyPreviousClose);
    EXPECT_EQ(book.rates().hkdCny, 0.91449);
}

}  // namespace
}  // namespace drovix::core
