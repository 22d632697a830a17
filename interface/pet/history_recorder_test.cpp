#include "pet/history_recorder.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <filesystem>

#include "core/returns_history_file.h"

namespace drovix::pet {
namespace {

core::EpochMs shanghai(const char* date, int hour, int minute) {
    return *core::instantOfLocal(date, hour * 60 + minute, core::kShanghaiZone);
}
core::EpochMs newYork(const char* date, int hour, int minute) {
    return *core::instantOfLocal(date, hour * 60 + minute, core::kNewYorkZone);
}
std::string iso(core::EpochMs at) {
    return QDateTime::fromMSecsSinceEpoch(at, Qt::UTC).toString(Qt::ISODateWithMs).toStdString();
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

    void holding(const std::string& symbol, double change) {
        state.positions = {core::Position{"a", "持仓", symbol, 10000, std::nullopt}};
        quote(change, std::nullopt);
    }
    // A quote cycle merged at the timeline's instant, as the quote poll does.
    void quote(double change, std::optional<core::EpochMs> at = {}) {
        core::MarketSnapshot snapshot;
        snapshot.changePercent = change;
        state.markets[state.positions.front().id] = snapshot;
        state.marketUpdatedAt = iso(at.value_or(timeline.now()));
        if (recorder) recorder->onStateChanged();
    }
    void startAt(core::EpochMs at) {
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
    state.markets["f"] = ours;
    state.marketUpdatedAt = iso(shanghai("2026-12-15", 14, 59));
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
    state.markets["f"] = published;
    state.marketUpdatedAt = iso(timeline.now());
    recorder->onStateChanged();
    const auto& day = book.days().at("2026-12-15");
    EXPECT_NEAR(day.returnPercent, 0.86, 1e-9);
    EXPECT_TRUE(day.holdings.front().fundEstimate.empty());
    EXPECT_FALSE(book.days().contains("2026-12-16"));  // the new day is not written before its close
    timeline.advance(kHistorySaveDelayMs);
    EXPECT_NEAR(stored().at("2026-12-15").returnPercent, 0.86, 1e-9);
}

TEST_F(HistoryRecorderTest, ClockPassingTheCloseWritesTheDayThenLaterQuotesCorrectIt) {
    holding("SH600519", 0.5);
    startAt(shanghai("2026-12-15", 14, 50));
    EXPECT_TRUE(book.days().empty());

    timeline.set(shanghai("2026-12-15", 14, 59) + 57'000);
    quote(1.5);
    EXPECT_TRUE(book.days().empty());  // still trading

    timeline.advance(kHistoryCheckIntervalMs);  // the beat after 15:00
    ASSERT_EQ(stored().count("2026-12-15"), 1u);  // the first entry is on disk at once
    EXPECT_DOUBLE_EQ(stored().at("2026-12-15").returnPercent, 1.5);

    // The after-hours session leaves the close alone; a late quote after it
    // corrects the entry, written after a quiet spell rather than at once.
    timeline.set(shanghai("2026-12-15", 15, 10));
    quote(1.7);
    EXPECT_DOUBLE_EQ(book.days().at("2026-12-15").returnPercent, 1.5);
    timeline.set(shanghai("2026-12-15", 15, 40));
    quote(1.6);
    EXPECT_DOUBLE_EQ(book.days().at("2026-12-15").returnPercent, 1.6);
    EXPECT_DOUBLE_EQ(stored().at("2026-12-15").returnPercent, 1.5);
    timeline.advance(kHistorySaveDelayMs);
    EXPECT_DOUBLE_EQ(stored().at("2026-12-15").returnPercent, 1.6);

    // The next morning's session ends the day's window.
    timeline.set(shanghai("2026-12-16", 9, 20));
    quote(-3);
    EXPECT_DOUBLE_EQ(book.days().at("2026-12-15").returnPercent, 1.6);
    EXPECT_EQ(book.days().size(), 1u);
}

TEST_F(HistoryRecorderTest, StartedAfterTheCloseRecordsFromTheDaysStoredQuotes) {
    holding("SH600519", 2.25);
    state.marketUpdatedAt = iso(shanghai("2026-12-15", 14, 30));  // the earlier run saw the day trade
    startAt(shanghai("2026-12-15", 20, 0));
    quote(2.25);  // the evening's cycle keeps the day's figures
    ASSERT_EQ(book.days().count("2026-12-15"), 1u);
    EXPECT_DOUBLE_EQ(book.days().at("2026-12-15").returnPercent, 2.25);

    // A restart the same evening finds the entry and changes nothing.
    recorder.reset();
    startAt(shanghai("2026-12-15", 21, 0));
    EXPECT_EQ(book.days().size(), 1u);
}

TEST_F(HistoryRecorderTest, ADayOffStaysEmptyEvenWhenTheProgramRunsThatEvening) {
    holding("SH600519", 4);
    state.marketUpdatedAt = iso(shanghai("2026-12-10", 14, 30));  // stored last week
    startAt(shanghai("2026-12-15", 20, 0));
    quote(4);  // merged after the close: last week's figures, kept by the merge
    timeline.advance(kHistoryCheckIntervalMs);
    EXPECT_TRUE(book.days().empty());

    // The evening's cycle stamped the stored quotes with its own time; a
    // restart must not take that for quotes of the day.
    recorder.reset();
    startAt(shanghai("2026-12-15", 21, 0));
    quote(4);
    EXPECT_TRUE(book.days().empty());
}

TEST_F(HistoryRecorderTest, UsAfterHoursDoesNotChangeTheDaysClose) {
    holding("usAAPL", 0.8);
    state.preferences.includeUSInReturn = true;
    startAt(newYork("2026-12-15", 15, 50));
    quote(1.0);
    timeline.set(newYork("2026-12-15", 16, 1));
    quote(1.2);  // the close
    ASSERT_EQ(book.days().count("2026-12-15"), 1u);
    timeline.set(newYork("2026-12-15", 18, 0));
    quote(3.0);
    EXPECT_DOUBLE_EQ(book.days().at("2026-12-15").returnPercent, 1.2);
}

}  // namespace
}  // namespace drovix::pet
