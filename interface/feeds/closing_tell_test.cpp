/*
 * Checks the closing announcement in two layers. The first test feeds fixed instants to the pure
 * functions, covering the choice of market and both edges of the time window. The second drives
 * the whole loop on a manual timeline with a recording speech engine and a real storage file,
 * through a first evening, a restart and the following day. Its steps build on one another: each
 * continues from the clock, the file and the count of spoken sentences the previous one left.
 */
#include "feeds/closing_tell.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "core/fx_rate_book.h"
#include "feeds/test_instants.h"
#include "speech/recording_speech_engine.h"
#include "speech/speaker.h"

namespace drovix::pet {
namespace {

using namespace std::chrono_literals;
using testing::beijing;
using testing::newYorkWinter;

core::AppState holdings(std::vector<core::Position> positions) {
    core::AppState state;
    state.positions = std::move(positions);
    // US holdings are dropped from the choice of market without this, and the American case below
    // would come out as the mainland.
    state.preferences.includeUSInReturn = true;
    return state;
}

core::Position position(std::string id, std::string name, std::string symbol, double value, double change) {
    return core::Position{std::move(id), std::move(name), std::move(symbol), value, change};
}

TEST(ClosingTellRule, TheMainMarketsCloseOnItsTradingDaysOnly) {
    const auto mainland = holdings({position("a", "贵州茅台", "SH600519", 60'000, 1),
                                    position("b", "腾讯控股", "HK00700", 50'000, -1)});
    const core::FxRates rates{7.2, 0.9, ""};
    EXPECT_EQ(mainMarketOf(mainland, rates), "cn");
    // US$10,000 outweighs ¥60,000 once it is in yuan.
    auto american = mainland;
    // At 7.2 the 10,000 becomes 72,000, past the mainland's 60,000; unconverted it would be the
    // smallest of the three.
    american.positions.push_back(position("c", "苹果", "USAAPL", 10'000, 1));
    EXPECT_EQ(mainMarketOf(american, rates), "us");
    EXPECT_FALSE(mainMarketOf(holdings({}), rates));

    struct Case {
        const char* what;
        core::AppState state;
        core::EpochMs now;
        std::string lastTold;
        std::optional<std::string> due;
    };
    // For a mainland close at 15:00 the window runs from 15:02 to 19:00, so 15:01 is too early,
    // 15:03 fits and 21:00 is too late. The last case is 16:05 in New York, and the expected date
    // is New York's, although it is already the next day in Beijing.
    const Case cases[] = {
        {"before the close", mainland, beijing(2026, 12, 15, 14, 59), "", std::nullopt},
        {"the close not settled yet", mainland, beijing(2026, 12, 15, 15, 1), "", std::nullopt},
        {"just after the close", mainland, beijing(2026, 12, 15, 15, 3), "", "2026-12-15"},
        {"told already", mainland, beijing(2026, 12, 15, 15, 30), "2026-12-15", std::nullopt},
        {"yesterday's told, today's due", mainland, beijing(2026, 12, 15, 16, 0), "2026-12-14", "2026-12-15"},
        {"late in the evening", mainland, beijing(2026, 12, 15, 21, 0), "", std::nullopt},
        {"a Saturday", mainland, beijing(2026, 12, 19, 15, 30), "", std::nullopt},
        {"New Year's Day", mainland, beijing(2026, 1, 1, 15, 30), "", std::nullopt},
        {"the US close by New York's clock", american, newYorkWinter(2026, 12, 15, 16, 5), "", "2026-12-15"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(closingTellDue(c.state, rates, c.now, c.lastTold), c.due);
    }
}

TEST(ClosingTellLoop, OneBubbleAndOneSentenceADayRememberedAcrossRestarts) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The rate book is shared by the whole process, so rates left by another test could otherwise
    // reach this one.
    core::FxRateBook::shared().clear();
    core::AppState state = holdings({position("a", "贵州茅台", "SH600519", 80'800, 1),
                                     position("b", "宁德时代", "SZ300750", 19'800, -1.5)});
    state.preferences.headphonesOnly = false;
    state.indices = {{"sh000300", "沪深300", "SH000300", 3'900, 15, 0.1}};
    core::ManualTimeline timeline(beijing(2026, 12, 15, 14, 58));
    LoopContext context;
    // The lambdas capture the local state by reference, so the preference changes made further
    // down reach the loops without a new context.
    context.state = {[&]() -> const core::AppState& { return state; }, [] { return true; },
                     [&](std::function<core::AppState(core::AppState)> step) { state = step(state); }};
    context.timeline = &timeline;
    speech::RecordingSpeechEngine engine;
    speech::FixedOutputMonitor monitor{{"Speakers", false}};
    speech::Speaker speaker{&engine, &monitor};
    const auto file = std::filesystem::path(dir.path().toStdString()) / "local-storage.json";
    {
        KeyValueStore storage(file, 0ms);
        ClosingTell tell(context, &speaker, &storage);
        tell.start();
        timeline.advance(3 * 60'000);
        EXPECT_TRUE(engine.spoken.isEmpty()) << "not yet settled";
        // The window's lower edge is inclusive, so the beat at exactly 15:02:00 already counts.
        timeline.advance(60'000);  // 15:02, the first beat after the close settled
        ASSERT_EQ(engine.spoken.size(), 1);
        // The figures tie together: 0.80 less the drag of 0.29 gives 0.51, and 0.51 less the
        // index's 0.1 gives the lead of 0.41.
        EXPECT_EQ(engine.spoken[0].toStdString(),
                  "今天收益+0.51%，主要来自贵州茅台+0.80%，宁德时代拖累0.29%，跑赢沪深300 0.41%。");
        ASSERT_TRUE(tell.message());
        // The bubble ends at the exact instant it was given, so advancing by its full length is
        // enough.
        timeline.advance(kClosingBubbleMs);
        EXPECT_FALSE(tell.message()) << "the bubble goes";
        // 15:32 is still well inside the window, so it is the remembered date that keeps the loop
        // quiet here.
        timeline.advance(30 * 60'000);
        EXPECT_EQ(engine.spoken.size(), 1) << "said once";
        storage.saveNow();
    }
    // A restart the same evening, with the amounts hidden now: still nothing.
    state.preferences.hideAmounts = true;
    state.preferences.hidePercentages = true;
    // The file must be loaded before the loop is constructed, since the constructor is where the
    // told day is read.
    KeyValueStore storage(file, 0ms);
    ASSERT_TRUE(storage.load().ok());
    ClosingTell again(context, &speaker, &storage);
    again.start();
    timeline.advance(5 * 60'000);
    EXPECT_EQ(engine.spoken.size(), 1);
    EXPECT_FALSE(again.message());

    // The next day with speech off: the bubble only, figures hidden.
    state.preferences.liveBroadcastEnabled = false;
    // The second loop started at 15:32:09, so its 30-second beats fall at 9 and 39 seconds past
    // the minute. The first one after the settle is 15:02:09, its bubble lasts until 15:02:18, and
    // 15:02:15 lies between the two.
    timeline.advance(beijing(2026, 12, 16, 15, 2) + 15'000 - timeline.now());  // the beat after the settle
    ASSERT_TRUE(again.message());
    EXPECT_EQ(*again.message(), "今天收益上涨，主要来自贵州茅台，宁德时代拖累，跑赢沪深300");
    EXPECT_EQ(engine.spoken.size(), 1);
}

}  // namespace
}  // namespace drovix::pet
