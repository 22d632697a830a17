// The compact popover without a window: its rows and texts, the refresh,
// hiding news, links, the mode event and the pointer's hide delays on both
// sides (the popover's own 180 ms and the pet window's 240 ms).
#include <QCoreApplication>
#include <QSignalSpy>
#include <QWindow>

#include <gtest/gtest.h>

#include "core/fx_rate_book.h"
#include "host/platform/event_names.h"
#include "pet/compact_popover_link.h"
#include "pet/popover/compact_popover_model.h"
#include "pet/popover/popover_rows.h"
#include "viewkit/fake_host.h"

namespace drovix::pet {
namespace {

constexpr core::EpochMs kNow = 1'767'225'600'000;  // 2026-01-01T00:00:00Z

void settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

TEST(RelativeTime, WholeUnitsSinceTheInstant) {
    const struct {
        core::EpochMs ago;
        const char* text;
    } cases[] = {
        {-5'000, "刚刚"},  // the future
        {0, "刚刚"},
        {59'999, "刚刚"},
        {90'000, "1分钟前"},
        {59 * 60'000 + 59'999, "59分钟前"},
        {60 * 60'000, "1小时前"},
        {23 * 3'600'000 + 59 * 60'000, "23小时前"},
        {25 * 3'600'000, "1天前"},
        {49 * 3'600'000, "2天前"},
    };
    for (const auto& c : cases) EXPECT_EQ(relativeTime(kNow - c.ago, kNow), c.text) << c.ago;
}

core::NewsItem newsItem(int n, core::EpochMs ago = 90'000, bool important = false) {
    const std::string id = "n" + std::to_string(n);
    // Stored news carries normalised instants.
    return {id, "贵州茅台", "标题" + id, "东方财富", "https://example.com/" + id,
            normalizedPublishedAt(std::to_string(kNow - ago)), important};
}

core::AppState fiveHoldings() {
    core::AppState state;
    state.positions = {{"a", "平安银行", "SZ000001", 1000, {}},
                       {"b", "贵州茅台", "SH600519", 50000, {}},
                       {"c", "腾讯控股", "HK00700", 20000, -1.5},
                       {"d", "招商银行", "SH600036", 20000, {}},
                       {"e", "一个名字很长很长很长的持仓", "SH600000", 300, {}}};
    core::MarketSnapshot rising;
    rising.changePercent = 2.345;
    state.markets["b"] = rising;
    return state;
}

class PopoverModel : public ::testing::Test {
protected:
    core::ManualTimeline time{kNow};
    EventBus bus;
    panels::test_support::FakeHost host;
    CompactPopoverModel model{&bus, host.hostCalls().news, time};

    QStringList column(const panels::RowListModel& rows, const char* role) {
        QStringList out;
        for (const auto& row : rows.rows()) out << row.value(QString::fromLatin1(role)).toString();
        return out;
    }
};

TEST_F(PopoverModel, HiddenItSkipsChangesAndCatchesUpWhenItShows) {
    model.useOwnState(fiveHoldings());
    model.setShown(false);
    QSignalSpy rows(&model, &CompactPopoverModel::rowsChanged);
    core::AppState fewer = fiveHoldings();
    fewer.positions.resize(2);
    model.useOwnState(fewer);
    model.showMode(QStringLiteral("news"));  // the mode still lands at once
    EXPECT_EQ(rows.count(), 0);
    EXPECT_EQ(model.mode(), QStringLiteral("news"));
    EXPECT_EQ(model.positionRows().count(), 5);

    model.setShown(true);
    EXPECT_EQ(rows.count(), 1);
    EXPECT_EQ(column(model.positionRows(), "positionId"), QStringList({"b", "a"}));
    model.setShown(false);
    model.setShown(true);  // nothing changed meanwhile: nothing to redo
    EXPECT_EQ(rows.count(), 1);
}

TEST_F(PopoverModel, HoldingsLargestFirstWithTheirDayChangeAndScrollHint) {
    model.useOwnState(fiveHoldings());
    EXPECT_EQ(column(model.positionRows(), "positionId"), QStringList({"b", "c", "d", "a", "e"}));  // ties keep order
    EXPECT_EQ(column(model.positionRows(), "change"), QStringList({"+2.35%", "-1.50%", "+0.00%", "+0.00%", "+0.00%"}));
    EXPECT_EQ(model.positionRows().rows()[0].value("tone").toString(), core::kRedTone);
    EXPECT_EQ(model.positionRows().rows()[1].value("tone").toString(), core::kGreenTone);
    EXPECT_TRUE(model.scrollHint());
    EXPECT_EQ(column(model.positionRows(), "fundBadge"), QStringList({"", "", "", "", ""}));

    // A fund on an estimate says whose; once published, nothing.
    core::AppState withFund = fiveHoldings();
    withFund.positions.push_back({"f", "蓝筹", "OF005827", 1e6, std::nullopt});
    withFund.markets["f"].fundFigure = core::kFundFigureEstimate;
    withFund.markets["f"].fundEstimate.source = core::kFundEstimateHoldings;
    model.useOwnState(withFund);
    EXPECT_EQ(model.positionRows().rows()[0].value("fundBadge").toString(), QString::fromUtf8("算"));
    withFund.markets["f"].fundFigure = core::kFundFigurePublished;
    model.useOwnState(withFund);
    EXPECT_EQ(model.positionRows().rows()[0].value("fundBadge").toString(), QString());

    core::AppState three = fiveHoldings();
    three.positions.resize(3);
    three.preferences.priceColorStyle = "greenUpRedDown";
    model.useOwnState(three);
    EXPECT_FALSE(model.scrollHint());
    EXPECT_EQ(model.positionRows().rows()[0].value("tone").toString(), core::kGreenTone);
    time.set(core::instantOfLocal("2026-03-02", 10 * 60, core::kShanghaiZone).value());  // a trading morning
    model.useOwnState(three);
    EXPECT_EQ(model.title(), "核心仓位");
}

TEST_F(PopoverModel, TitleSaysWhyAndUntilWhenWhileEveryHeldMarketIsShut) {
    // Saturday 2027-01-02, the last day of the New Year break: the mainland
    // holdings trade again on Monday.
    time.set(core::instantOfLocal("2027-01-02", 10 * 60, core::kShanghaiZone).value());
    model.useOwnState(fiveHoldings());
    EXPECT_EQ(model.title(), "元旦 · 1月4日 09:30 开市");
    EXPECT_TRUE(model.resting());
    model.showMode("news");
    EXPECT_EQ(model.title(), "持仓热门资讯");
}

TEST_F(PopoverModel, HoldingReturnOnASecondLineOnlyWhileThePetShowsIt) {
    core::AppState state = fiveHoldings();
    state.positions[0].quantity = 200;  // 200 × 300 = 60,000 live: now the largest
    state.positions[0].costPrice = 250;
    state.markets["a"].currentPrice = 300;
    model.useOwnState(state);
    EXPECT_EQ(column(model.positionRows(), "positionId").front(), "a");
    EXPECT_EQ(column(model.positionRows(), "holding"), QStringList({"", "", "", "", ""}));

    state.preferences.returnDisplayMode = "holdingReturn";
    model.useOwnState(state);
    EXPECT_EQ(column(model.positionRows(), "holding"),
              QStringList({"持有 +20.00% · +¥1.00万", "", "", "", ""}));
    EXPECT_EQ(model.positionRows().rows()[0].value("holdingTone").toString(), core::kRedTone);
}

TEST_F(PopoverModel, HoldingsRankInCnyOnceARateIsKnownAndAmountsKeepTheirCurrency) {
    core::FxRateBook& book = core::FxRateBook::shared();
    book.clear();
    core::AppState state;
    state.positions = {{"cn", "贵州茅台", "SH600519", 27000, {}}, {"hk", "腾讯控股", "HK00700", 1000, {}}};
    state.positions[1].quantity = 60;  // 60 × HK$480 = HK$28,800
    state.positions[1].costPrice = 410;
    state.markets["hk"].currentPrice = 480;
    state.preferences.returnDisplayMode = "holdingReturn";
    model.useOwnState(state);
    // No rate yet: the raw figures, HK$28,800 before ¥27,000.
    EXPECT_EQ(column(model.positionRows(), "positionId"), QStringList({"hk", "cn"}));
    EXPECT_EQ(column(model.positionRows(), "holding"), QStringList({"持有 +17.07% · +HK$4,200.00", ""}));

    book.update({7.1, 0.9, ""});  // HK$28,800 is ¥25,920
    EXPECT_EQ(column(model.positionRows(), "positionId"), QStringList({"cn", "hk"}));
    EXPECT_EQ(column(model.positionRows(), "holding"), QStringList({"", "持有 +17.07% · +HK$4,200.00"}));
    book.clear();
}

TEST_F(PopoverModel, FourOfSixNewsWithMetaLinesAndHiding) {
    core::AppState state;
    state.news = {newsItem(1, 90'000, true), newsItem(2, 25 * 3'600'000), newsItem(3, -60'000), newsItem(4),
                  newsItem(5), newsItem(6)};
    state.hiddenNewsIDs = {"n3"};
    model.useOwnState(state);

    EXPECT_EQ(column(model.newsRows(), "newsId"), QStringList({"n1", "n2", "n4", "n5"}));
    EXPECT_EQ(column(model.newsRows(), "meta")[0], "贵州茅台 · 1分钟前 · 东方财富 · 重要");
    EXPECT_EQ(column(model.newsRows(), "meta")[1], "贵州茅台 · 1天前 · 东方财富");
    EXPECT_EQ(column(model.newsRows(), "title")[0], "标题n1");
    EXPECT_TRUE(model.canHideAll());

    model.hideNews("n1");
    EXPECT_EQ(column(model.newsRows(), "newsId"), QStringList({"n2", "n4", "n5", "n6"}));

    model.hideAllNews();
    EXPECT_EQ(model.newsRows().count(), 0);
    EXPECT_FALSE(model.canHideAll());
    for (const char* id : {"n1", "n2", "n3", "n4", "n5", "n6"})
        EXPECT_NE(std::find(model.state().hiddenNewsIDs.begin(), model.state().hiddenNewsIDs.end(), id),
                  model.state().hiddenNewsIDs.end())
            << id;
}

TEST_F(PopoverModel, RefreshReplacesTheNewsOnceAtATimeAndAFailureKeepsTheList) {
    core::AppState state = fiveHoldings();
    state.news = {newsItem(1)};
    state.notifiedNewsIDs = {"kept"};
    model.useOwnState(state);
    QSignalSpy refreshing(&model, &CompactPopoverModel::refreshingChanged);

    model.refresh();
    model.refresh();  // one runs already
    ASSERT_EQ(host.sent, 1u);
    EXPECT_EQ(host.calls.front().command, "fetch_news");
    EXPECT_TRUE(model.refreshing());
    host.answerWith<news::NewsList>(fail("network down"));
    EXPECT_FALSE(model.refreshing());
    EXPECT_EQ(column(model.newsRows(), "newsId"), QStringList({"n1"}));

    model.refresh();
    core::NewsItem fresh;
    fresh.id = "x1";
    fresh.title = "新消息";
    fresh.source = "财联社";
    fresh.publishedAt = "1767225500000";
    host.answerWith<news::NewsList>(news::NewsList{fresh});
    EXPECT_EQ(column(model.newsRows(), "newsId"), QStringList({"x1"}));
    EXPECT_EQ(model.state().notifiedNewsIDs, std::vector<std::string>({"kept"}));
    EXPECT_EQ(refreshing.count(), 4);
}

TEST_F(PopoverModel, OnlyWebLinksAreOpened) {
    core::AppState state;
    state.news = {newsItem(1), newsItem(2), newsItem(3), newsItem(4)};
    state.news[0].link = "HTTPS://example.com/a";
    state.news[1].link = "javascript:alert(1)";
    state.news[2].link = "";
    state.news[3].link = "file:///etc/passwd";
    model.useOwnState(state);
    QStringList opened;
    model.setLinkOpener([&](const QUrl& url) { opened << url.toString(); });
    for (int row = 0; row < 5; ++row) model.openNews(row);
    EXPECT_EQ(opened, QStringList({"https://example.com/a"}));
}

TEST_F(PopoverModel, ModeComesFromThePetWindowAndPersists) {
    QSignalSpy modeChanged(&model, &CompactPopoverModel::modeChanged);
    EXPECT_EQ(model.mode(), "positions");
    bus.emitToAll(events::kCompactPopoverMode, {{"mode", "news"}});
    settle();
    EXPECT_EQ(model.mode(), "news");
    EXPECT_EQ(model.title(), "持仓热门资讯");
    bus.emitToAll(events::kCompactPopoverMode, {{"mode", "weather"}});
    bus.emitToAll(events::kCompactPopoverMode, nullptr);
    settle();
    EXPECT_EQ(model.mode(), "news");
    EXPECT_EQ(modeChanged.count(), 1);
}

TEST_F(PopoverModel, LeavingHidesAfter180MsUnlessThePointerComesBack) {
    std::vector<bool> hovers;
    bus.listen(events::kCompactPopoverHover, [&](const nlohmann::json& payload) {
        hovers.push_back(payload.get<events::CompactPopoverHover>().hovering);
    });
    QSignalSpy hide(&model, &CompactPopoverModel::hideWanted);

    model.pointerEntered();
    model.pointerExited();
    time.advance(179);
    EXPECT_EQ(hide.count(), 0);
    time.advance(1);
    EXPECT_EQ(hide.count(), 1);

    model.pointerEntered();
    model.pointerExited();
    time.advance(100);
    model.pointerEntered();  // back onto the popover
    time.advance(500);
    model.pointerExited();
    time.advance(100);
    model.showMode("positions");  // back by way of the pet, which shows it again
    time.advance(500);
    EXPECT_EQ(hide.count(), 1);
    settle();
    EXPECT_EQ(hovers, std::vector<bool>({true, false, true, false, true, false}));
}

// The pet window's side over real (plain) windows: the 240 ms hide and what
// cancels it.
class PopoverLink : public ::testing::Test {
protected:
    void SetUp() override {
        pet.setGeometry(600, 300, 208, 220);
        popover.setProperty("label", "compact-popover");
        link = std::make_unique<CompactPopoverLink>(pet, &bus, time, [this] { return &popover; });
    }
    void hover(bool hovering) {
        bus.emitToAll(events::kCompactPopoverHover, events::CompactPopoverHover{hovering});
        settle();
    }

    core::ManualTimeline time{kNow};
    EventBus bus;
    QWindow pet;
    QWindow popover;
    std::unique_ptr<CompactPopoverLink> link;
};

TEST_F(PopoverLink, ShowsSizedBesideThePetAndTellsTheMode) {
    std::vector<std::string> modes;
    bus.listen(events::kCompactPopoverMode, [&](const nlohmann::json& payload) {
        modes.push_back(payload.get<events::CompactPopoverMode>().mode);
    });
    EXPECT_EQ(CompactPopoverLink::windowLabelled("compact-popover"), &popover);

    link->show(PopoverMode::News);
    settle();
    EXPECT_TRUE(popover.isVisible());
    EXPECT_EQ(popover.size(), QSize(278, 322));
    ASSERT_EQ(pet.devicePixelRatio(), 1.0);
    EXPECT_EQ(popover.position(), QPoint(600 - 278 - 8, 300 + 8));
    link->show(PopoverMode::Positions);
    settle();
    EXPECT_EQ(popover.size(), QSize(188, 130));
    EXPECT_EQ(modes, std::vector<std::string>({"news", "positions"}));
}

TEST_F(PopoverLink, HidesAfter240MsUnlessThePointerIsOnThePopover) {
    link->show(PopoverMode::Positions);
    link->scheduleHide();  // left the pet
    time.advance(239);
    EXPECT_TRUE(popover.isVisible());
    time.advance(1);
    EXPECT_FALSE(popover.isVisible());

    // Onto the popover within the delay keeps it, until the pointer leaves it.
    link->show(PopoverMode::Positions);
    link->scheduleHide();
    time.advance(100);
    hover(true);
    time.advance(1000);
    EXPECT_TRUE(popover.isVisible());
    hover(false);
    time.advance(239);
    EXPECT_TRUE(popover.isVisible());
    time.advance(1);
    EXPECT_FALSE(popover.isVisible());

    // Back onto the pet cancels a pending hide.
    link->show(PopoverMode::Positions);
    link->scheduleHide();
    time.advance(200);
    link->show(PopoverMode::Positions);
    time.advance(1000);
    EXPECT_TRUE(popover.isVisible());

    // While over the popover, a hide still due from the pet does nothing.
    hover(true);
    link->scheduleHide();
    time.advance(1000);
    EXPECT_TRUE(popover.isVisible());

    link->hideNow();
    EXPECT_FALSE(popover.isVisible());
}

}  // namespace
}  // namespace drovix::pet
