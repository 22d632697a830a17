#include "feeds/history_recorder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "state/returns_history_file.h"
#include "feeds/quote_merge.h"

namespace drovix::pet {
namespace {

core::EpochMs shanghai(const char* date, int hour, int minute) {
    return *core::instantOfLocal(date, hour * 60 + minute, core::kShanghaiZone);
}
core::EpochMs newYork(const char* date, int hour, int minute) {
    return *core::instantOfLocal(date, hour * 60 + minute, core::kNewYorkZone);
}

// A quote whose day change is `amount` per unit at `percent`.
market::Quote quoteOf(double price, double amount, double percent) { return {price, amount, percent, ""}; }

core::Position holding(const char* id, const char* symbol, double quantity) {
    core::Position position{id, id, symbol, 0, std::nullopt};
    position.quantity = quantity;
    return position;
}

// The figures an entry must carry, checked together so a right return with
// a wrong profit or value still fails.
struct Figures {
    double returnPercent;
    double profit;
    double value;
    bool inCny = true;
};
void expectFigures(const core::ReturnsDays& days, const std::string& date, const Figures& want, const char* what) {
    ASSERT_EQ(days.count(date), 1u) << what << ": no entry for " << date;
    const auto& day = days.at(date);
    EXPECT_NEAR(day.returnPercent, want.returnPercent, 1e-4) << what;
    EXPECT_NEAR(day.profit, want.profit, 0.005) << what;
    EXPECT_NEAR(day.value, want.value, 0.005) << what;
    EXPECT_EQ(day.inCny, want.inCny) << what;
}

class HistoryRecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("history-recorder-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        ASSERT_TRUE(book.open(dir / core::kReturnsHistoryFileName));
    }
    void TearDown() override {
        recorder.reset();
        std::filesystem::remove_all(dir);
    }

    // One quote cycle at the timeline's instant, merged by the poll's own step.
    void cycle(const market::QuoteMap& quotes) {
        state = applyCycle(state, state, CycleResult{timeline.now(), quotes});
        if (recorder) recorder->onStateChanged();
    }
    void startAt(core::EpochMs at) {
        recorder.reset();  // a quit: the stored state stays as the last run left it
        timeline.set(at);
        LoopContext context;
        context.state = {[this]() -> const core::AppState& { return state; }, [] { return true; },
                         [this](std::function<core::AppState(core::AppState)> step) { state = step(state); }};
        context.timeline = &timeline;
        recorder = std::make_unique<HistoryRecorder>(context, &book, &rates);
        recorder->start();
        recorder->onHydrated();
    }
    core::ReturnsDays stored() const {
        core::ReturnsHistoryFile file(dir / core::kReturnsHistoryFileName);
        EXPECT_TRUE(file.load());
        return file.days();
    }
    void hkdRate(double rate) {
        core::FxRates known;
        known.hkdCny = rate;
        rates.update(known);
    }
    void usdRate(double rate) {
        core::FxRates known;
        known.usdCny = rate;
        rates.update(known);
    }

    std::filesystem::path dir;
    core::ManualTimeline timeline;
    core::ReturnsHistoryBook book;
    core::FxRateBook rates;
    core::AppState state;
    std::unique_ptr<HistoryRecorder> recorder;
};

TEST_F(HistoryRecorderTest, AFundPublishedAfterTheDaysWindowCorrectsTheDayWrittenFromOurEstimate) {
    state.positions = {core::Position{"f", "易方达蓝筹精选混合", "OF005827", 10000, std::nullopt}};
    core::MarketSnapshot ours;
    ours.changePercent = 1.2;
    ours.fundFigure = core::kFundFigureEstimate;
    ours.fundFigureTime = "2026-12-15 14:59";
    ours.fundEstimate.source = core::kFundEstimateHoldings;
    ours.quotedAt = isoText(shanghai("2026-12-15", 15, 1));  // the day's last estimate, after the close
    state.markets["f"] = ours;
    state.marketUpdatedAt = ours.quotedAt;
    startAt(shanghai("2026-12-15", 15, 1));
    ASSERT_TRUE(book.days().contains("2026-12-15"));
    EXPECT_EQ(book.days().at("2026-12-15").holdings.front().fundEstimate, core::kFundEstimateHoldings);

    // The next morning after the open (the window passed) the value is out.
    timeline.set(shanghai("2026-12-16", 9, 40));
    core::MarketSnapshot published = ours;
    published.changePercent = 0.86;
    published.fundFigure = core::kFundFigurePublished;
    published.fundFigureTime = "2026-12-15";
    published.fundEstimate = {};
    published.quotedAt = isoText(timeline.now());
    state.markets["f"] = published;
    state.marketUpdatedAt = published.quotedAt;
    recorder->onStateChanged();
    const auto& day = book.days().at("2026-12-15");
    EXPECT_NEAR(day.returnPercent, 0.86, 1e-9);
    EXPECT_TRUE(day.holdings.front().fundEstimate.empty());
    EXPECT_FALSE(book.days().contains("2026-12-16"));  // the new day is not written before its close
    timeline.advance(kHistorySaveDelayMs);
    EXPECT_NEAR(stored().at("2026-12-15").returnPercent, 0.86, 1e-9);
}

TEST_F(HistoryRecorderTest, ClockPassingTheCloseWritesTheDayThenLaterQuotesCorrectIt) {
    state.positions = {holding("a", "SH600519", 100)};
    startAt(shanghai("2026-12-15", 14, 50));
    cycle({{"SH600519", quoteOf(100.5, 0.5, 0.5)}});
    timeline.set(shanghai("2026-12-15", 14, 59) + 57'000);
    cycle({{"SH600519", quoteOf(101.5, 1.5, 1.5)}});
    timeline.advance(kHistoryCheckIntervalMs);  // the beat after 15:00: those figures are not the close
    EXPECT_TRUE(book.days().empty());

    cycle({{"SH600519", quoteOf(101.5, 1.5, 1.5)}});  // the first cycle after the close
    expectFigures(stored(), "2026-12-15", {1.5, 150, 10150}, "on disk at once");

    // A close that reaches the quotes a little late corrects the entry,
    // written after a quiet spell rather than at once; the after-hours
    // session's figures leave it alone, during that session and after it.
    timeline.set(shanghai("2026-12-15", 15, 0) + 30'000);
    cycle({{"SH600519", quoteOf(101.6, 1.6, 1.6)}});
    expectFigures(book.days(), "2026-12-15", {1.6, 160, 10160}, "corrected");
    EXPECT_DOUBLE_EQ(stored().at("2026-12-15").returnPercent, 1.5);
    timeline.set(shanghai("2026-12-15", 15, 10));
    cycle({{"SH600519", quoteOf(101.7, 1.7, 1.7)}});
    timeline.set(shanghai("2026-12-15", 15, 40));
    cycle({{"SH600519", quoteOf(101.8, 1.8, 1.8)}});
    expectFigures(book.days(), "2026-12-15", {1.6, 160, 10160}, "after-hours");
    timeline.advance(kHistorySaveDelayMs);
    expectFigures(stored(), "2026-12-15", {1.6, 160, 10160}, "saved after the quiet spell");

    // The next morning's session ends the day's window.
    timeline.set(shanghai("2026-12-16", 9, 20));
    cycle({{"SH600519", quoteOf(98, -3.6, -3)}});
    EXPECT_DOUBLE_EQ(book.days().at("2026-12-15").returnPercent, 1.6);
    EXPECT_EQ(book.days().size(), 1u);
}

// Run at 10:00 and 11:00, quit, start again in the evening: the evening's
// quotes are the close; the morning's figures must neither be recorded nor
// stay on the panel. Without an evening quote nothing vouches for the day.
struct RestartCase {
    const char* name;
    std::optional<market::Quote> eveningQuote;
    std::optional<Figures> recorded;
    double panelChange;
};

TEST_F(HistoryRecorderTest, ARestartAfterTheCloseRecordsTheCloseNotTheMorning) {
    const RestartCase cases[] = {
        {"evening quote says +3 %", quoteOf(103, 3, 3), Figures{3, 300, 10300}, 3},
        {"no quote in the evening", std::nullopt, std::nullopt, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        book.replaceAll({});
        state = {};
        state.positions = {holding("a", "SH600519", 100)};
        startAt(shanghai("2026-12-15", 10, 0));
        cycle({{"SH600519", quoteOf(101, 1, 1)}});
        timeline.set(shanghai("2026-12-15", 11, 0));
        cycle({{"SH600519", quoteOf(102, 2, 2)}});

        startAt(shanghai("2026-12-15", 20, 0));
        cycle(c.eveningQuote ? market::QuoteMap{{"SH600519", *c.eveningQuote}} : market::QuoteMap{});
        timeline.advance(kHistoryCheckIntervalMs);
        if (c.recorded)
            expectFigures(stored(), "2026-12-15", *c.recorded, c.name);
        else
            EXPECT_TRUE(book.days().empty());
        EXPECT_EQ(state.markets.at("a").changePercent, c.panelChange);
    }
}

TEST_F(HistoryRecorderTest, ADayOffIsRecordedOnlyFromQuotesTakenAfterItsClose) {
    state.positions = {holding("a", "SH600519", 100)};
    startAt(shanghai("2026-12-10", 14, 30));
    cycle({{"SH600519", quoteOf(104, 4, 4)}});  // last week
    startAt(shanghai("2026-12-15", 20, 0));
    cycle({});  // the quote service does not answer for it: last week's figures stay
    timeline.advance(kHistoryCheckIntervalMs);
    EXPECT_TRUE(book.days().empty());

    startAt(shanghai("2026-12-15", 21, 0));
    cycle({{"SH600519", quoteOf(99, -1, -1)}});
    expectFigures(stored(), "2026-12-15", {-1, -100, 9900}, "the evening's close");
}

// 2026-10-02: the mainland is shut for National Day, Hong Kong trades. The
// A-share still shows its 09-30 move, which 09-30's entry already holds.
TEST_F(HistoryRecorderTest, AMarketShutOnTheDayAddsNothingToIt) {
    hkdRate(0.91);
    state.positions = {holding("a", "SH600519", 100), holding("b", "HK00700", 1000)};
    startAt(shanghai("2026-09-30", 16, 15));
    cycle({{"SH600519", quoteOf(102, 2, 2)}, {"HK00700", quoteOf(40, 0.5, 1.25)}});
    // 10,200 + 40,000 × 0.91; (2 × 10,200 + 1.25 × 36,400) / 46,600.
    expectFigures(stored(), "2026-09-30", {1.4142, 655, 46600}, "both markets traded");

    startAt(shanghai("2026-10-02", 16, 15));
    cycle({{"SH600519", quoteOf(102, 2, 2)}, {"HK00700", quoteOf(40.4, 0.4, 1)}});
    // Only Hong Kong moved: 1 × 36,764 / 46,964; 0.4 × 1,000 × 0.91.
    expectFigures(stored(), "2026-10-02", {0.7828, 364, 46964}, "mainland shut");
    ASSERT_EQ(stored().at("2026-10-02").holdings.size(), 2u);
    EXPECT_EQ(stored().at("2026-10-02").holdings[0], (core::HoldingDay{"SH600519", "a", 0, 10200}));
}

TEST_F(HistoryRecorderTest, UsAfterHoursAndOvernightDoNotChangeTheDaysClose) {
    usdRate(7);
    state.preferences.includeUSInReturn = true;
    state.positions = {holding("a", "USAAPL", 10)};
    startAt(newYork("2026-12-15", 15, 50));
    cycle({{"USAAPL", quoteOf(201, 1, 0.5)}});
    timeline.set(newYork("2026-12-15", 16, 1));
    cycle({{"USAAPL", quoteOf(202.4, 2.4, 1.2)}});  // the close
    const Figures close{1.2, 168, 14168};
    expectFigures(stored(), "2026-12-15", close, "the close");
    timeline.set(newYork("2026-12-15", 18, 0));
    cycle({{"USAAPL", quoteOf(203, 3, 1.5)}});
    expectFigures(book.days(), "2026-12-15", close, "after-hours");
    timeline.set(newYork("2026-12-15", 21, 0));
    cycle({{"USAAPL", quoteOf(206, 6, 3)}});
    timeline.advance(kHistoryCheckIntervalMs);
    expectFigures(book.days(), "2026-12-15", close, "overnight");

    // A start during the night after a day seen only intraday: the overnight
    // quote is no close either, so the day stays empty.
    timeline.set(newYork("2026-12-16", 15, 0));
    cycle({{"USAAPL", quoteOf(210, 4, 1.94)}});
    startAt(newYork("2026-12-16", 22, 0));
    cycle({{"USAAPL", quoteOf(215, 9, 4.37)}});
    timeline.advance(kHistoryCheckIntervalMs);
    EXPECT_FALSE(book.days().contains("2026-12-16"));
}

// The US evening corrects the mainland day of a cn+us portfolio until the
// mainland opens: its close goes in, its after-hours moves do not, and the
// overnight session before the mainland's opening is the next day's.
TEST_F(HistoryRecorderTest, TheUsCloseCorrectsTheMainlandDayItsNightDoesNot) {
    usdRate(7);
    state.preferences.includeUSInReturn = true;
    state.positions = {holding("a", "SH600519", 100), holding("b", "USAAPL", 10)};
    const auto at = [&](core::EpochMs instant, double usPrice, double usAmount, double usPercent) {
        timeline.set(instant);
        cycle({{"SH600519", quoteOf(102, 2, 2)}, {"USAAPL", quoteOf(usPrice, usAmount, usPercent)}});
    };
    startAt(shanghai("2026-12-15", 15, 1));
    at(shanghai("2026-12-15", 15, 1), 200, 0, 0);
    expectFigures(stored(), "2026-12-15", {2 * 10200 / 24200.0, 200, 24200}, "at the mainland close");
    at(newYork("2026-12-15", 15, 0), 204, 4, 2);  // 04:00 in Shanghai
    // (2 × 10,200 + 2 × 14,280) / 24,480; 200 + 40 × 7.
    expectFigures(book.days(), "2026-12-15", {(2 * 10200 + 2 * 14280) / 24480.0, 480, 24480}, "US session");
    at(newYork("2026-12-15", 16, 1), 205, 5, 2.5);
    const Figures close{(2 * 10200 + 2.5 * 14350) / 24550.0, 550, 24550};
    expectFigures(book.days(), "2026-12-15", close, "US close");
    at(newYork("2026-12-15", 18, 0), 206, 6, 3);
    expectFigures(book.days(), "2026-12-15", close, "after-hours");
    at(newYork("2026-12-15", 20, 5), 209, 9, 4.5);  // 09:05 in Shanghai, overnight
    timeline.advance(kHistoryCheckIntervalMs);
    expectFigures(book.days(), "2026-12-15", close, "overnight");
}

// A cn+hk portfolio started at 16:15, before any exchange rate is known.
TEST_F(HistoryRecorderTest, MixedCurrenciesWaitForTheRates) {
    state.positions = {holding("a", "SH600519", 100), holding("b", "HK00700", 1000)};
    const market::QuoteMap quotes{{"SH600519", quoteOf(102, 2, 2)}, {"HK00700", quoteOf(40, 0.5, 1.25)}};
    startAt(shanghai("2026-12-15", 16, 15));
    cycle(quotes);
    timeline.advance(kHistoryCheckIntervalMs);
    EXPECT_TRUE(book.days().empty());  // 10,200 + 40,000 would be no amount
    timeline.set(shanghai("2026-12-15", 16, 16));
    hkdRate(0.91);
    cycle(quotes);
    expectFigures(stored(), "2026-12-15", {1.4142, 655, 46600}, "in yuan once the rate is known");

    // Rates that stay away: after the wait the day goes in raw and flagged,
    // and the rates correct it as soon as they come, Hong Kong's after-hours
    // session or not.
    rates.clear();
    startAt(shanghai("2026-12-16", 16, 15));
    cycle(quotes);
    for (int beat = 0; beat * kHistoryCheckIntervalMs <= kHistoryRatesWaitMs; ++beat)
        timeline.advance(kHistoryCheckIntervalMs);
    // 10,200 + 40,000; (2 × 10,200 + 1.25 × 40,000) / 50,200; 200 + 500.
    expectFigures(stored(), "2026-12-16", {(20400 + 50000) / 50200.0, 700, 50200, false}, "raw");
    timeline.set(shanghai("2026-12-16", 17, 0));
    hkdRate(0.91);
    cycle(quotes);
    expectFigures(book.days(), "2026-12-16", {1.4142, 655, 46600}, "corrected in after-hours");
}

}  // namespace
}  // namespace drovix::pet
