/*
 * NewsPoll is driven here with a manual clock, a fake host and a notifier that records what it is
 * given. start() builds the poll over the fixture's state, answer() settles the oldest open host
 * call, and nextMinute() moves the clock by one beat and answers the fetch this opens. Preferences
 * and sources are set before start(), which takes the source signature; a test that changes
 * sources later has to call onStateChanged() itself.
 */
#include "feeds/news_poll.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>

#include "feeds/news_keys.h"
#include "viewkit/fake_host.h"

namespace drovix::pet {
namespace {

constexpr core::EpochMs kStart = 1767225600000;  // 2026-01-01T00:00:00Z
constexpr core::EpochMs kMinute = 60000;

core::NewsItem story(const std::string& id, const std::string& title, int minute, const std::string& stock = "财联社电报") {
    core::NewsItem item;
    item.id = id;
    item.title = title;
    item.stock = stock;
    item.source = "cls";
    item.link = "https://example.test/" + id;
    // Seconds since the epoch as text: minute 2 gives 1767225720, which the stored list later
    // shows as 00:02:00.000Z.
    item.publishedAt = std::to_string(kStart / 1000 + minute * 60);
    return item;
}

class FakeNotifier : public Notifier {
public:
    // The answer comes inside the call, so stories are marked and the fetch has ended before
    // notify() returns. With serverAnswers false it plays a refused notice.
    void notify(const DesktopNotice& notice, std::function<void(bool)> done) override {
        notices.push_back(notice);
        if (done) done(serverAnswers);
    }
    std::vector<DesktopNotice> notices;
    bool serverAnswers = true;
};

// The poll over a state it owns, a manual clock, and a host whose answers the
// test gives one call at a time.
class NewsPollTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Tests begin past the baseline unless they clear this flag, so their first answer is
        // already searched for new stories.
        state.newsBaselineEstablished = true;
        state.preferences.newsPushIntervalMinutes = 5;
    }

    void start() {
        LoopContext context;
        context.state = {[this]() -> const core::AppState& { return state; }, [this] { return hydrated; },
                         [this](std::function<core::AppState(core::AppState)> step) {
                             // The result is stored before the poll is told, so onStateChanged()
                             // sees the new state, also when the poll itself asked for the update.
                             state = step(state);
                             ++updates;
                             // The poll is still null while it is being built.
                             if (poll) poll->onStateChanged();
                         }};
        context.calls = host.hostCalls();
        context.timeline = &time;
        poll = std::make_unique<NewsPoll>(context, notifier);
        poll->start();
    }

    // Answers the oldest open call.
    void answer(news::NewsList items) { answer(Result<news::NewsList>(std::move(items))); }
    void answer(Result<news::NewsList> result) {
        // A failed assertion leaves only this helper; the test body goes on.
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(host.answerWith(std::move(result)).command, "fetch_news");
    }
    // The providers the oldest open call asks.
    const std::vector<std::string>& askedProviders() const {
        // Needs an open call, as front() of an empty deque is undefined; the tests assert the
        // count first.
        return calls.front().requestOf<news::NewsFetchRequest>().providers;
    }

    // Moves to the next minute's fetch and answers it.
    void nextMinute(news::NewsList items) {
        // One step of a minute sets off one beat, and the fetch must be answered before the next
        // or that beat is dropped.
        time.advance(kMinute);
        answer(std::move(items));
    }

    // Takes an id or a title key, since both stand in the same list.
    bool notified(const std::string& key) const {
        return std::find(state.notifiedNewsIDs.begin(), state.notifiedNewsIDs.end(), key) != state.notifiedNewsIDs.end();
    }

    core::ManualTimeline time{kStart};
    core::AppState state;
    bool hydrated = true;
    int updates = 0;
    panels::test_support::FakeHost host;
    // Refers into host, which therefore has to be declared before it.
    std::deque<panels::test_support::FakeHost::Call>& calls = host.calls;
    std::shared_ptr<FakeNotifier> notifier = std::make_shared<FakeNotifier>();
    // Declared last and so destroyed first, while the state, clock and host it uses still exist.
    std::unique_ptr<NewsPoll> poll;
};

TEST_F(NewsPollTest, FirstFetchIsASilentBaseline) {
    state.newsBaselineEstablished = false;
    start();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(askedProviders(), (std::vector<std::string>{"clsTelegraph", "jin10Flash"}));
    answer({story("a", "Alpha!", 1), story("b", "Beta", 2)});

    EXPECT_TRUE(state.newsBaselineEstablished);
    ASSERT_EQ(state.news.size(), 2u);
    EXPECT_EQ(state.news[0].id, "b");  // newest first
    EXPECT_EQ(state.news[0].publishedAt, "2026-01-01T00:02:00.000Z");
    // Each story leaves two keys, its id and its title in lower case; "Alpha!" loses its
    // exclamation mark.
    for (const char* key : {"a", "b", "title-alpha", "title-beta"}) EXPECT_TRUE(notified(key)) << key;
    // The first of these beats opens a fetch that stays unanswered, and the others are dropped.
    time.advance(10 * kMinute);
    EXPECT_TRUE(notifier->notices.empty());
}

TEST_F(NewsPollTest, StoriesWaitForThePushIntervalThenGoOutAsOneNotice) {
    start();
    // Settles the fetch made by start(), so that the next beat can open another.
    answer(news::NewsList{});
    const news::NewsList three = {story("a", "Alpha", 1), story("b", "Beta", 3), story("c", "Gamma", 2)};
    nextMinute(three);  // found one minute after start
    EXPECT_EQ(poll->pendingCount(), 3u);
    // Minutes 2 to 4 reach at most 240000 ms of the 300000 ms interval. The same three stories
    // refresh their entries and do not pile up.
    for (int minute = 2; minute < 5; ++minute) nextMinute(three);
    EXPECT_TRUE(notifier->notices.empty());
    EXPECT_FALSE(notified("a"));

    nextMinute(three);  // five minutes after start
    ASSERT_EQ(notifier->notices.size(), 1u);
    EXPECT_EQ(notifier->notices[0].title, "财经资讯更新");
    // Beta is named because its time, minute 3, is the latest, though it stands second in the
    // answer.
    EXPECT_EQ(notifier->notices[0].body, "新增 3 条 · Beta");
    EXPECT_EQ(notifier->notices[0].link, "https://example.test/b");
    for (const char* key : {"a", "b", "c", "title-gamma"}) EXPECT_TRUE(notified(key)) << key;
    EXPECT_EQ(poll->pendingCount(), 0u);

    // Notified stories are not offered again, however long it takes.
    for (int minute = 6; minute < 20; ++minute) nextMinute(three);
    EXPECT_EQ(notifier->notices.size(), 1u);
}

TEST_F(NewsPollTest, OneStoryFromTwoProvidersIsNotifiedOnce) {
    state.preferences.newsPushIntervalMinutes = 1;
    start();
    answer(news::NewsList{});
    // The titles differ in the colon, the space and the full-width digits and percent sign, yet
    // share one title key, so one of them waits.
    nextMinute({story("cls-1", "贵州茅台：一季度营收增长12%", 1, "贵州茅台"),
                story("jin10-9", "贵州茅台 一季度营收增长１２％", 1, "贵州茅台")});
    ASSERT_EQ(notifier->notices.size(), 1u);
    EXPECT_EQ(notifier->notices[0].title, "贵州茅台 · 最新资讯");
    EXPECT_EQ(notifier->notices[0].body, "贵州茅台：一季度营收增长12%");
    // The same story again later, under a third id.
    nextMinute({story("sina-5", "贵州茅台，一季度营收增长12%。", 3)});
    // The id sina-5 is new; it is the title key marked with the first notice that stops it.
    EXPECT_EQ(notifier->notices.size(), 1u);
}

TEST_F(NewsPollTest, HoldingsNewsIsTitledAsSuch) {
    state.preferences.newsPushIntervalMinutes = 1;
    state.preferences.newsHoldingsOnly = true;
    state.positions = {{"p1", "贵州茅台", "SH600519", 100, std::nullopt}};
    start();
    answer(news::NewsList{});
    // Story a names the holding, b carries its code without the SH prefix, and c has neither, so
    // two are counted.
    nextMinute({story("a", "贵州茅台 分红", 1), story("b", "600519 公告", 2), story("c", "无关新闻", 3)});
    ASSERT_EQ(notifier->notices.size(), 1u);
    EXPECT_EQ(notifier->notices[0].title, "持仓资讯更新");
    EXPECT_EQ(notifier->notices[0].body, "新增 2 条 · 600519 公告");
    ASSERT_EQ(state.news.size(), 2u);  // the unrelated story is not kept
}

TEST_F(NewsPollTest, WithoutANotificationServerStoriesComeBackLater) {
    state.preferences.newsPushIntervalMinutes = 1;
    notifier->serverAnswers = false;
    start();
    answer(news::NewsList{});
    const news::NewsList one = {story("a", "Alpha", 1)};
    nextMinute(one);
    ASSERT_EQ(notifier->notices.size(), 1u);  // asked, refused
    EXPECT_FALSE(notified("a"));
    // A refused batch leaves the pending set unmarked, so the next fetch finds the story fresh
    // again.
    EXPECT_EQ(poll->pendingCount(), 0u);

    notifier->serverAnswers = true;
    // The push clock restarted at the refused notice, and one minute is the whole interval here,
    // so this beat offers the story again.
    nextMinute(one);
    ASSERT_EQ(notifier->notices.size(), 2u);
    EXPECT_TRUE(notified("a"));
}

TEST_F(NewsPollTest, StoriesFromWhileNotificationsWereOffAreNeverNotified) {
    state.preferences.notificationsEnabled = false;
    state.preferences.newsPushIntervalMinutes = 1;
    state.hiddenNewsIDs = {"hidden"};
    start();
    answer({story("a", "Alpha", 1), story("hidden", "Secret", 2)});
    // Marked without having been shown, which is what keeps it silent once notifications are on.
    EXPECT_TRUE(notified("a"));
    EXPECT_FALSE(notified("hidden"));  // hidden stories are never new
    // Hiding keeps a story from being notified, not out of the stored list.
    EXPECT_EQ(state.news.size(), 2u);

    state.preferences.notificationsEnabled = true;
    // Only b is fresh: a was marked while notifications were off, and the hidden one is filtered
    // out.
    nextMinute({story("a", "Alpha", 1), story("hidden", "Secret", 2), story("b", "Beta", 3)});
    ASSERT_EQ(notifier->notices.size(), 1u);
    EXPECT_EQ(notifier->notices[0].title, "财联社电报 · 最新资讯");
    EXPECT_EQ(notifier->notices[0].body, "Beta");
}

TEST_F(NewsPollTest, ChangedSourcesStartANewBaseline) {
    state.news = core::AppState().news;
    start();
    answer({story("a", "Alpha", 1)});
    ASSERT_EQ(state.news.size(), 1u);

    // Only the holdings switch: the list stays, the next fetch is a baseline.
    state.preferences.newsHoldingsOnly = true;
    // The state was written directly, so the change has to be reported by hand. The poll's own
    // update then calls back with the signature already equal and stops there.
    poll->onStateChanged();
    EXPECT_FALSE(state.newsBaselineEstablished);
    EXPECT_EQ(state.news.size(), 1u);
    ASSERT_EQ(calls.size(), 1u);  // fetched at once
    answer({story("a", "Alpha", 1)});
    EXPECT_TRUE(state.newsBaselineEstablished);

    // Other providers: the old list goes at once.
    state.preferences.newsProviders = {"sinaFinance"};
    state.preferences.newsHoldingsOnly = false;
    poll->onStateChanged();
    EXPECT_TRUE(state.news.empty());
    EXPECT_FALSE(state.newsBaselineEstablished);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(askedProviders(), std::vector<std::string>{"sinaFinance"});
    answer({story("s1", "Sina one", 2), story("s2", "Sina two", 3)});
    EXPECT_EQ(state.news.size(), 2u);
    time.advance(10 * kMinute);
    // Answering with the same two stories shows that those of the baseline stay silent, even long
    // after the push interval.
    for (; !calls.empty();) answer({story("s1", "Sina one", 2), story("s2", "Sina two", 3)});
    EXPECT_TRUE(notifier->notices.empty());
}

TEST_F(NewsPollTest, OneFetchAtATimeAndFailuresChangeNothing) {
    start();
    // This tick and the beat below both meet a fetch still out and are dropped.
    poll->tick();
    time.advance(kMinute);  // the minute's beat while the first is still out
    EXPECT_EQ(calls.size(), 1u);
    const core::AppState before = state;
    answer(fail("资讯服务返回 HTTP 502 Bad Gateway"));
    // The whole state is compared, so a failure may not touch the news, the baseline flag or the
    // notified keys.
    EXPECT_EQ(state, before);
    EXPECT_FALSE(poll->isFetching());

    // Sources changed while a fetch was out: its answer is for the old ones.
    time.advance(kMinute);
    ASSERT_EQ(calls.size(), 1u);
    state.preferences.newsProviders = {"jin10Flash"};
    poll->onStateChanged();
    // The change is only noted for now; the new sources are asked once the old answer is in.
    EXPECT_EQ(calls.size(), 1u);
    answer({story("old", "From the old sources", 1)});
    // The provider change emptied the list, and the late answer must not fill it again.
    EXPECT_TRUE(state.news.empty());
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(askedProviders(), std::vector<std::string>{"jin10Flash"});
}

TEST_F(NewsPollTest, WaitsForTheStoredRecord) {
    hydrated = false;
    start();
    EXPECT_TRUE(calls.empty());
    hydrated = true;
    // The fetch refused at start() was remembered, so it goes out now and does not wait for the
    // beat.
    poll->onHydrated();
    EXPECT_EQ(calls.size(), 1u);
}

}  // namespace
}  // namespace drovix::pet
