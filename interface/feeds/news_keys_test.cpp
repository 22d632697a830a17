/*
 * Checks the news key rules and the request building on plain values, with no host, network or
 * clock. Two small builders make stories and holdings; the tests then compare exact keys, times,
 * queries and orderings. Several pin limits at their edges: the title cut, the accepted digit
 * counts, the batch size and the two list caps. Rotation and notified keys are tested over
 * successive calls, since their results depend on what came before.
 */
#include "feeds/news_keys.h"

#include <gtest/gtest.h>

#include "feeds/news_fetch.h"

namespace drovix::pet {
namespace {

core::NewsItem story(std::string id, std::string title, std::string publishedAt = "", std::string stock = "") {
    core::NewsItem item;
    item.id = std::move(id);
    item.title = std::move(title);
    item.publishedAt = std::move(publishedAt);
    item.stock = std::move(stock);
    return item;
}

core::Position holding(std::string name, std::string symbol) {
    // Braced initialisers are evaluated left to right, so the id reads `symbol` before the later
    // std::move can empty it.
    return {"p-" + symbol, std::move(name), std::move(symbol), 100, std::nullopt};
}

TEST(NewsKeys, OneStoryFromTwoProvidersSharesItsTitleKey) {
    // Punctuation, spaces, full-width letters and digits, and case all fold away.
    const std::string cls = "【快讯】贵州茅台：Q1 营收 增长 12%！";
    const std::string jin10 = "快讯 贵州茅台 ｑ１营收增长１２％";
    // The percent sign is missing because it is a symbol, not a number. In the second title NFKC
    // first turns the full-width letters and digits into ASCII, which makes the two keys equal.
    EXPECT_EQ(titleKey(cls), "title-快讯贵州茅台q1营收增长12");
    EXPECT_EQ(titleKey(jin10), titleKey(cls));
    // Letters of other scripts count as letters too.
    EXPECT_EQ(titleKey("Ölpreis – STEIGT."), "title-ölpreissteigt");
}

TEST(NewsKeys, TitleKeyFallbacksAndLength) {
    // Nothing but punctuation: the lower-cased title itself.
    EXPECT_EQ(titleKey("!!! ABC？"), "title-abc");
    // The full-width marks come back unchanged, which shows that the fallback works on the
    // original title and not on the normalised one.
    EXPECT_EQ(titleKey("——！！"), "title-——！！");
    // Cut at 180 UTF-16 units, never inside a character outside the BMP.
    const std::string longTitle(200, 'a');
    EXPECT_EQ(titleKey(longTitle), "title-" + std::string(180, 'a'));
    // 179 letters plus a surrogate pair make 181 units. A cut at 180 would leave the first half of
    // the pair, so the key steps back to 179.
    std::string astral(179, 'b');
    astral += "\xF0\x9F\x90\xB3";  // U+1F433, two UTF-16 units, straddling the cut
    EXPECT_EQ(titleKey(astral), "title-" + std::string(179, 'b'));

    // Keys of an item: its id and title key; an untitled story only its id.
    EXPECT_EQ(notificationKeys(story("cls-1", "A b")), (std::vector<std::string>{"cls-1", "title-ab"}));
    EXPECT_EQ(notificationKeys(story("", "A b")), (std::vector<std::string>{"title-ab"}));
    EXPECT_EQ(notificationKeys(story("x", "")), (std::vector<std::string>{"x"}));
    // The id is unknown, but "A, B" folds to "title-ab", so the title alone marks the story as
    // notified.
    EXPECT_TRUE(alreadyNotified(story("new-id", "A, B"), {"title-ab"}));
    // An empty title contributes no key at all, so even a stored bare prefix cannot match it.
    EXPECT_FALSE(alreadyNotified(story("new-id", ""), {"title-"}));
}

TEST(NewsKeys, PublicationTimesBecomeIsoInstants) {
    const char* newYear = "2026-01-01T00:00:00.000Z";
    const char* zero = "1970-01-01T00:00:00.000Z";
    struct Case {
        const char* in;
        const char* out;
    };
    // The cases go through each branch of the parser. A text that begins with a date and a space
    // is read only as Beijing time: "2026-01-01 soon" fails there and gives zero instead of
    // falling back to its date part. The 9 and 14 digit texts sit just outside the accepted
    // lengths and then fail as dates too.
    for (const Case& c : {
             Case{"1767225600", newYear},             // seconds
             Case{"1767225600000", newYear},          // milliseconds
             Case{"2026-01-01 08:00:00", newYear},    // Beijing wall clock
             Case{"2026-01-01 08:00", newYear},
             Case{"2026-01-01T00:00:00Z", newYear},
             Case{"2026-01-01T09:00:00+09:00", newYear},
             Case{"Thu, 01 Jan 2026 00:00:00 +0000", newYear},
             Case{"2026-01-01", newYear},             // a bare date is UTC midnight
             Case{"", zero},
             Case{"abc", zero},
             Case{"176722560", zero},                 // 9 digits: not Unix time, not a date
             Case{"17672256000000", zero},            // 14 digits
             Case{"2026-01-01 soon", zero},
             Case{"2026-13-45 08:00:00", zero},
         }) {
        // The input is printed on failure because the loop would otherwise not show which case
        // broke.
        EXPECT_EQ(normalizedPublishedAt(c.in), c.out) << '"' << c.in << '"';
    }
}

TEST(NewsKeys, HoldingQueriesUseCodesAndWalkTheHoldingsSixAtATime) {
    std::vector<core::Position> positions;
    for (int i = 1; i <= 8; ++i) positions.push_back(holding("股" + std::to_string(i), "SH60000" + std::to_string(i)));
    positions.push_back(holding("  ", "SH600100"));       // no name: no query
    positions.push_back(holding("股1", "SH600001"));       // duplicate query
    const auto all = holdingNewsQueries(positions);
    // Ten positions go in; the blank name and the repeated name and code drop out, leaving eight.
    ASSERT_EQ(all.size(), 8u);
    EXPECT_EQ(all[0], (HoldingNewsQuery{"股1", "600001"}));
    // Fewer than four digits in the symbol: the name is the query.
    EXPECT_EQ(holdingNewsQueries({holding(" 苹果 ", "USAAPL")}), (std::vector<HoldingNewsQuery>{{"苹果", "苹果"}}));

    HoldingQueryRotation rotation;
    // The lambda captures the rotation by reference, so each call continues where the last one
    // stopped.
    auto names = [&] {
        std::string out;
        for (const auto& q : rotation.next(all)) out += q.stock.substr(3);  // the digit after "股"
        return out;
    };
    // Over eight queries the batches start at indexes 0, 6 and 4. The second takes 7 and 8 and
    // wraps to 1 through 4, so two fetches already cover every holding.
    EXPECT_EQ(names(), "123456");
    EXPECT_EQ(names(), "781234");
    EXPECT_EQ(names(), "567812");
}

TEST(NewsKeys, FetchArgumentsSearchHoldingsOnlyWithEastmoneyAndHoldingsOnly) {
    core::AppState state;
    state.positions = {holding("贵州茅台", "SH600519")};
    state.preferences.newsProviders = {"clsTelegraph", "eastMoney"};
    NewsFetch fetch;
    const auto all = fetch.requestOf(state);
    EXPECT_EQ(all.providers, (std::vector<std::string>{"clsTelegraph", "eastMoney"}));
    // Eastmoney is chosen here, but the holdings-only switch is off, so no queries are added.
    EXPECT_TRUE(all.holdingQueries.empty());
    state.preferences.newsHoldingsOnly = true;
    const auto holdings = fetch.requestOf(state).holdingQueries;
    ASSERT_EQ(holdings.size(), 1u);
    EXPECT_EQ(holdings[0].stock, "贵州茅台");
    EXPECT_EQ(holdings[0].query, "600519");
    state.preferences.newsProviders = {"clsTelegraph"};
    // The switch is still on; removing the provider is enough to leave the queries empty.
    EXPECT_TRUE(fetch.requestOf(state).holdingQueries.empty());
}

TEST(NewsKeys, HoldingsOnlyKeepsStoriesNamingAHoldingNewestFirst) {
    const std::vector<core::Position> positions = {holding("Apple Inc", "USAAPL"), holding("茅台", "sh600519"),
                                                   holding("X", "HK9")};  // keys "x", "9": too short
    const std::vector<core::NewsItem> items = {
        story("1", "APPLE INC beats", "2026-01-01T00:00:00.000Z"),
        story("2", "aapl falls", "2026-01-03T00:00:00.000Z"),
        story("3", "600519 分红", "2026-01-02T00:00:00.000Z"),
        story("4", "other news 9 x", "2026-01-04T00:00:00.000Z"),
        story("5", "公告", "2026-01-05T00:00:00.000Z", "茅台"),  // the stock field counts
    };
    std::string kept;
    for (const auto& item : arrangeFetchedNews(items, true, positions)) kept += item.id;
    // Story 1 matches by name, 2 by the symbol without its prefix, 3 by the bare code and 5
    // through its stock field. Story 4 contains only "9" and "x", which are too short to be keys.
    // The order follows the dates: January 5, 3, 2, 1.
    EXPECT_EQ(kept, "5231");
    kept.clear();
    for (const auto& item : arrangeFetchedNews(items, false, positions)) kept += item.id;
    EXPECT_EQ(kept, "54231");

    std::vector<core::NewsItem> many;
    // Each story is one second newer than the one before, so the input is oldest first and sorting
    // has to reverse it.
    for (int i = 0; i < 130; ++i) many.push_back(story(std::to_string(i), "t", normalizedPublishedAt(std::to_string(1767225600 + i))));
    const auto newest = arrangeFetchedNews(many, false, {});
    ASSERT_EQ(newest.size(), kNewsKept);
    EXPECT_EQ(newest.front().id, "129");
    // Ids 129 down to 30 are exactly 100 stories; the 30 oldest are cut.
    EXPECT_EQ(newest.back().id, "30");
}

TEST(NewsKeys, FetchedItemsGetOneTimeFormat) {
    auto important = story("b", "T", "1767225600000");
    important.isImportant = true;
    const auto items = readFetchedNews({story("a", "T", "1767225600"), important, story("c", "T", "2026-01-01 08:00:00"),
                                        story("d", "T", "whenever")});
    ASSERT_EQ(items.size(), 4u);
    EXPECT_FALSE(items[0].isImportant);
    EXPECT_TRUE(items[1].isImportant);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(items[i].publishedAt, "2026-01-01T00:00:00.000Z") << i;
    // An unreadable time does not remove the item; it stays in the list with the epoch as its
    // time.
    EXPECT_EQ(items[3].publishedAt, "1970-01-01T00:00:00.000Z");
}

TEST(NewsKeys, NotifiedKeysStayUniqueAndCapped) {
    core::AppState state;
    state.notifiedNewsIDs = {"a", "b"};
    state = markNotified(std::move(state), {"b", "c", "c"});
    // "b" keeps its stored place, and the repeated "c" within the new keys is added once.
    EXPECT_EQ(state.notifiedNewsIDs, (std::vector<std::string>{"a", "b", "c"}));
    std::vector<std::string> many;
    for (int i = 0; i < 700; ++i) many.push_back("k" + std::to_string(i));
    state = markNotified(std::move(state), many);
    ASSERT_EQ(state.notifiedNewsIDs.size(), kNotifiedKeysKept);
    // Three stored keys plus 700 new ones make 703, so the first 103 go: "a", "b", "c" and "k0" to
    // "k99".
    EXPECT_EQ(state.notifiedNewsIDs.front(), "k100");
    EXPECT_EQ(state.notifiedNewsIDs.back(), "k699");
}

}  // namespace
}  // namespace drovix::pet
