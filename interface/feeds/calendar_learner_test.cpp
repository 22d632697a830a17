#include "feeds/calendar_learner.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <memory>

#include "state/learned_days_file.h"
#include "core/timeline.h"
#include "host/commands/command_registry.h"
#include "host/market/endpoints.h"
#include "host/market/http.h"
#include "host/market/market_commands.h"
#include "host/testing/loopback_server.h"
#include "feeds/quote_poll.h"
#include "feeds/test_instants.h"

namespace drovix::pet {
namespace {

using testing::beijing;

core::Position holding(std::string id, std::string symbol) { return {std::move(id), "name", std::move(symbol), 100, {}}; }

// Two Hong Kong holdings and the default mainland index bar.
core::AppState hongKongHolder() {
    core::AppState state;
    state.positions = {holding("a", "HK00700"), holding("b", "HK09988")};
    state.indices = {{"sh000001", "上证指数", "SH000001", 0, 0, 0}};
    return state;
}

class LearnerTest : public ::testing::Test {
protected:
    void TearDown() override { core::setLearnedDays({}); }

    // One poll: what it learned is handed to the calendar, as the poll does.
    bool poll(const core::AppState& state, const TradeTimes& times, core::EpochMs now) {
        auto next = learnFromQuotes(core::learnedDays(), state, times, now);
        if (next) core::setLearnedDays(*next);
        return next.has_value();
    }
};

TEST_F(LearnerTest, StaleStampsHalfAnHourAfterTheOpenCloseTheDayAndASecondPollConfirmsIt) {
    // Thursday 2027-07-22, an ordinary day: a typhoon keeps Hong Kong shut.
    const TradeTimes yesterday = {{"HK00700", "20270721160818"}, {"HK09988", "20270721160810"}};
    EXPECT_FALSE(poll(hongKongHolder(), yesterday, beijing(2027, 7, 22, 9, 55)));  // too early to tell
    EXPECT_TRUE(poll(hongKongHolder(), yesterday, beijing(2027, 7, 22, 10, 30)));
    EXPECT_FALSE(core::isTradingDay("hk", beijing(2027, 7, 22, 11, 0)));
    EXPECT_EQ(core::calendarDay("hk", "2027-07-22")->source, core::DaySource::Learned);
    EXPECT_EQ(core::learnedDays().at(0).signs, 1);
    EXPECT_FALSE(poll(hongKongHolder(), yesterday, beijing(2027, 7, 22, 10, 35)));  // same sign, too soon
    EXPECT_TRUE(poll(hongKongHolder(), yesterday, beijing(2027, 7, 22, 10, 41)));
    EXPECT_EQ(core::learnedDays().at(0).signs, 2);
    // The afternoon session opens after all: the lesson goes.
    EXPECT_TRUE(poll(hongKongHolder(), {{"HK00700", "20270722140001"}}, beijing(2027, 7, 22, 14, 5)));
    EXPECT_TRUE(core::learnedDays().empty());
    EXPECT_TRUE(core::isTradingDay("hk", beijing(2027, 7, 22, 14, 5)));
}

TEST_F(LearnerTest, ASingleSuspendedHoldingOrAWeekendTeachesNothing) {
    core::AppState one = hongKongHolder();
    one.positions.pop_back();
    EXPECT_FALSE(poll(one, {{"HK00700", "20270721160818"}}, beijing(2027, 7, 22, 11, 0)));
    EXPECT_FALSE(poll(hongKongHolder(), {{"HK00700", "20270724100000"}, {"HK09988", "20270724100000"}},
                      beijing(2027, 7, 24, 11, 0)));
    // The mainland speaks through its index even with one holding.
    core::AppState mainland = one;
    mainland.positions = {holding("c", "SH600519")};
    EXPECT_TRUE(poll(mainland, {{"SH000001", "20270721150003"}}, beijing(2027, 7, 22, 10, 0)));
    EXPECT_FALSE(core::isTradingDay("cn", beijing(2027, 7, 22, 10, 0)));
}

TEST_F(LearnerTest, TodaysStampsOpenAnEstimatedHolidayAtOnceAndAPublishedOneOnTheSecondSign) {
    // Hong Kong's 2027 Buddha's Birthday is estimated.
    EXPECT_TRUE(poll(hongKongHolder(), {{"HK00700", "20270513100211"}}, beijing(2027, 5, 13, 10, 3)));
    EXPECT_TRUE(core::isTradingDay("hk", beijing(2027, 5, 13, 10, 3)));
    // The mainland's Dragon Boat Festival is published: one poll is not enough.
    core::AppState mainland;
    mainland.indices = {{"sh000001", "上证指数", "SH000001", 0, 0, 0}};
    const TradeTimes today = {{"SH000001", "20270609100000"}};
    EXPECT_TRUE(poll(mainland, today, beijing(2027, 6, 9, 10, 0)));
    EXPECT_FALSE(core::isTradingDay("cn", beijing(2027, 6, 9, 10, 0)));
    EXPECT_TRUE(poll(mainland, today, beijing(2027, 6, 9, 10, 12)));
    EXPECT_TRUE(core::isTradingDay("cn", beijing(2027, 6, 9, 10, 12)));
    // A quiet holiday whose stamps stay old is what the calendar said.
    EXPECT_FALSE(poll(mainland, {{"SH000001", "20270930150000"}}, beijing(2027, 10, 4, 10, 30)));
}

TEST(LearnedDaysFile, ReadsWhatItWroteAndRefusesOtherFormats) {
    const std::vector<core::LearnedDay> days = {{"hk", "2027-07-22", false, 2, 5, 9}, {"us", "2028-01-03", true, 1, 1, 1}};
    const auto back = core::parseLearnedDays(core::learnedDaysText(days));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 2u);
    EXPECT_EQ(back->at(0).date, "2027-07-22");
    EXPECT_FALSE(back->at(0).open);
    EXPECT_EQ(back->at(0).signs, 2);
    EXPECT_EQ(back->at(1).lastSeenAt, 1);
    EXPECT_FALSE(core::parseLearnedDays(R"({"format":"other","days":[]})"));
    EXPECT_FALSE(core::parseLearnedDays(R"({"format":7,"days":[]})"));
    EXPECT_FALSE(core::parseLearnedDays("{"));
    // Entries that make no sense are dropped, the rest kept.
    const auto partial = core::parseLearnedDays(
        R"({"format":"drovix-learned-market-days","version":1,"days":[{"market":"jp","date":"2027-01-04","verdict":"open"},)"
        R"({"market":"cn","date":"2027-02-30","verdict":"open"},{"market":"cn","date":"2027-03-01","verdict":"shut"},)"
        R"({"market":"cn","date":"2027-03-02","verdict":"closed"},{"market":1,"date":[],"verdict":64004}]})");
    ASSERT_TRUE(partial);
    ASSERT_EQ(partial->size(), 1u);
    EXPECT_EQ(partial->at(0).date, "2027-03-02");
}

// The whole path: a loopback Tencent whose full records carry the trade
// time, the real command and parser, the poll, the calendar and the file.
class LearnedEndToEnd : public ::testing::Test {
protected:
    LearnedEndToEnd() {
        server_.http().Get(".*", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(body_, "text/plain");
        });
        auto table = net::EndpointTable::defaults();
        EXPECT_TRUE(table.set("tencent-quote", server_.baseUrl()).ok());
        market::registerMarketCommands(registry_, std::make_shared<net::CurlHttpClient>(std::move(table)),
                                       [] { return std::optional<market::AlpacaCredentials>(); });
        file_ = std::filesystem::path(dir_.path().toStdString()) / core::kLearnedDaysFileName;
        EXPECT_TRUE(core::bindLearnedDaysFile(file_));
        state_ = hongKongHolder();
    }
    ~LearnedEndToEnd() override {
        core::setLearnedDays({});
        (void)core::bindLearnedDaysFile({});
    }

    // Full Hong Kong records as the service writes them, stamped `stamp`.
    static std::string records(const std::string& stamp) {
        std::string body;
        for (const std::string code : {"00700", "09988"}) {
            body += "v_s_hk" + code + "=\"100~n~" + code + "~380.200~-2.400~-0.63~1~2~~3~GP~\";\n";
            body += "v_hk" + code + "=\"100~n~" + code + "~380.200~382.600~383.000";
            for (int i = 6; i < 30; ++i) body += "~0";
            body += "~" + stamp + "~-2.400~-0.63~385.000\";\n";
        }
        return body;
    }

    // The registry's own quote call, answered at once; nothing else.
    HostCalls quotesOnly() {
        HostCalls calls;
        calls.quotes = [this](const market::QuoteRequest& request, panels::Completion<market::QuoteMap> done) {
            done(registry_.calls().quotes(request));
        };
        return calls;
    }

    void pollOnce(core::EpochMs at) {
        time_.set(at);
        QuotePoll poll(LoopContext{
            StateAccess{[this]() -> const core::AppState& { return state_; }, [] { return true; },
                        [this](auto step) { state_ = step(state_); }},
            quotesOnly(), &time_, nullptr});
        poll.refresh(false);
        ASSERT_FALSE(poll.isRefreshing());
        ASSERT_TRUE(poll.error().isEmpty()) << poll.error().toStdString();
    }

    QTemporaryDir dir_;
    std::filesystem::path file_;
    drovix::testing::LoopbackServer server_;
    std::string body_;
    CommandRegistry registry_;
    core::AppState state_;
    core::ManualTimeline time_{0};
};

TEST_F(LearnedEndToEnd, QuotesStampedYesterdayCloseTheDayForGoodAndTodaysOpenOne) {
    // Thursday 2027-07-22 10:40 in Hong Kong, its quotes still from Wednesday.
    body_ = records("2027/07/21 16:08:18");
    pollOnce(beijing(2027, 7, 22, 10, 40));
    EXPECT_FALSE(core::isTradingDay("hk", beijing(2027, 7, 22, 11, 0)));
    EXPECT_EQ(state_.markets.at("a").session, "closed");
    ASSERT_TRUE(std::filesystem::exists(file_));

    // A restart: the calendar forgets, the file remembers.
    core::setLearnedDays({});
    ASSERT_TRUE(core::bindLearnedDaysFile(file_));
    EXPECT_FALSE(core::isTradingDay("hk", beijing(2027, 7, 22, 11, 0)));
    EXPECT_FALSE(core::marketHours("hk", "2027-07-22"));

    // Thursday 2027-05-13, estimated as Buddha's Birthday: quotes of today.
    body_ = records("2027/05/13 10:02:11");
    pollOnce(beijing(2027, 5, 13, 10, 5));
    EXPECT_TRUE(core::isTradingDay("hk", beijing(2027, 5, 13, 10, 5)));
    EXPECT_EQ(state_.markets.at("a").session, "regular");
    const auto stored = core::loadLearnedDays(file_);
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->size(), 2u);
    EXPECT_TRUE(stored->at(0).open);   // 2027-05-13
    EXPECT_FALSE(stored->at(1).open);  // 2027-07-22
}

}  // namespace
}  // namespace drovix::pet
