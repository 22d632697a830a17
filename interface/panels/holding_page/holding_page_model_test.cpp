// The holding page's view-model over a state of its own and a host whose
// answers the test gives: what it asks for, and what the view would show.
#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include "panels/holding_page/holding_chart_item.h"
#include "panels/holding_page/holding_page_model.h"
#include "viewkit/fake_host.h"

namespace drovix::panels {
namespace {

// 2026-03-02 (a Monday) 10:00 in Beijing.
constexpr core::EpochMs kPageClock = 1772416800000;

// Bars rise by one a day, so expected figures can be worked out by hand: from 1600 the third bar
// opens at 1602, reaches 1604 and 1600, and closes at 1603. The close is a bar's open plus one,
// which the averages below depend on.
Result<std::vector<market::KlineBar>> barsAnswer(const std::vector<std::string>& dates, double start) {
    std::vector<market::KlineBar> bars;
    double price = start;
    for (const auto& date : dates) {
        bars.push_back({date, price, price + 2, price - 2, price + 1, 1000});
        price += 1;
    }
    return bars;
}

// Days below 10 are padded, so the dates sort as text, as candlesOf needs. The month's length is
// not checked: the caller keeps `from + count - 1` within it.
std::vector<std::string> days(int from, int count, const char* month = "2026-12-") {
    std::vector<std::string> out;
    for (int d = from; d < from + count; ++d) out.push_back(month + std::string(d < 10 ? "0" : "") + std::to_string(d));
    return out;
}

struct PageFixture : testing::Test {
    test_support::FakeHost host;
    StateLink link;
    // Declared after `host` and `link` because it is built from both; members are destroyed in
    // reverse, so the page also goes first. The fixed clock keeps anything drawn from the time of
    // day the same on each run.
    HoldingPageModel page{&link, host.hostCalls(), [] { return kPageClock; }};

    void SetUp() override {
        core::AppState state;
        // "a" has a quantity of 100 and a cost of 1650, while "f" is known by its value of 5000
        // alone. "f" must stay last: a later test removes it with pop_back.
        state.positions = {{"a", "贵州茅台", "SH600519", 0, {}, 100.0, 1650.0},
                           {"f", "招商中证白酒", "OF161725", 5000, {}, {}, {}}};
        core::MarketSnapshot live;
        live.currentPrice = 1700;
        live.changeAmount = 17;
        live.changePercent = 1.01;
        // Quotes are keyed by the position's id, not its symbol. "f" gets none.
        state.markets["a"] = live;
        core::Trade buy;
        buy.id = "t1";
        buy.date = "2026-12-03";
        buy.type = "buy";
        buy.symbol = "SH600519";
        buy.price = 1660;
        buy.quantity = 100;
        state.trades = {buy};
        link.useOwnState(state);
    }
};

TEST_F(PageFixture, OpensOnTheIntradayTabAndAsksForTheDaysMinutes) {
    page.openFor("a");
    ASSERT_TRUE(page.isOpen());
    EXPECT_EQ(page.tab(), "intraday");
    EXPECT_EQ(page.tabs()->count(), 4);
    EXPECT_EQ(page.price(), "1,700.00");
    EXPECT_EQ(page.change(), "+17.00  +1.01%");
    EXPECT_EQ(page.message(), "正在载入…");
    // The call is taken but not yet answered, which is why the loading text could be checked just
    // before.
    auto call = host.next();
    EXPECT_EQ(call.command, "fetch_intraday");
    EXPECT_EQ(call.requestOf<std::string>(), "SH600519");
    call.reply(Result<market::IntradayDay>(
        market::IntradayDay{"20261214", {{"0930", 1690, 100, 16900000}, {"0931", 1700, 300, 50900000}}}));
    EXPECT_EQ(page.message(), "");
    // One pixel from the left edge of a chart 900 wide falls on the first minute.
    page.hover(1, 100, 900, 400);
    ASSERT_TRUE(page.readoutShown());
    EXPECT_EQ(page.readoutTitle(), "09:30");
    // The previous close is the price less the day's change: 1,683.
    EXPECT_EQ(page.readout()->get(2).value("value").toString(), "+7.00 +0.42%");
    // Volumes arrive as running totals, so the first minute's own volume is the whole 100; the
    // second would show 300 - 100 = 200.
    EXPECT_EQ(page.readout()->get(3).value("value").toString(), "100手");
}

TEST_F(PageFixture, KLinesLoadOlderBarsAtTheLeftEdgeAndMarkTheTrades) {
    page.openFor("a");
    // Failing the minutes call takes it off the queue, so the next call seen is the K-line one. It
    // also shows that the host's error text becomes the page's message.
    host.answerWith<market::IntradayDay>(fail("离线"));
    EXPECT_EQ(page.message(), "离线");
    page.setTab("day");
    auto first = host.next();
    EXPECT_EQ(first.command, "fetch_kline");
    const auto& asked = first.requestOf<market::KlineRequest>();
    EXPECT_EQ(asked.symbol, "SH600519");
    EXPECT_EQ(asked.period, market::KlinePeriod::Day);
    EXPECT_EQ(asked.count, 320u);
    // No end date asks for the newest bars; the request for older ones below does carry one.
    EXPECT_FALSE(asked.end);
    first.reply(barsAnswer(days(1, 30), 1600));
    EXPECT_EQ(page.message(), "");
    EXPECT_EQ(page.legend()->count(), 4);
    // The closes run from 1601 to 1630, whose mean is 1615.50. Thirty bars are the fewest that
    // give MA30 a value, and here it has one on the last bar alone.
    EXPECT_EQ(page.legend()->get(3).value("text").toString(), "MA30 1,615.50");

    // Dragged far to the right: the oldest bar is on screen, older ones are asked for.
    page.pan(5000, 900);
    // Exactly one request may be waiting, however far the drag went past the edge.
    ASSERT_EQ(host.calls.size(), 1u);
    auto older = host.next();
    EXPECT_EQ(older.requestOf<market::KlineRequest>().end, "2026-12-01");
    EXPECT_TRUE(page.loadingOlder());
    // These twelve bars end the day before the oldest one held, so the series becomes 42 bars
    // without a gap or a repeat.
    older.reply(barsAnswer(days(19, 12, "2026-11-"), 1500));  // 11-19 … 11-30
    EXPECT_FALSE(page.loadingOlder());

    // Hovering the bar of 2026-12-03 at the trade's price shows the trade.
    const QRectF bounds(0, 0, 900, 400);
    page.zoom(-100, 450, 900);  // all bars on screen
    const ChartLayout layout = chartLayout(bounds, true);
    // A bar's x depends on the zoom and the layout, so the test looks for it pixel by pixel.
    // Breaking out leaves the pointer on the bar, and the next loop takes its x from there.
    for (double x = layout.price.left(); x < layout.price.right(); x += 1) {
        page.hover(x, 0, 900, 400);
        if (page.readoutTitle() == "2026-12-03") break;
    }
    ASSERT_EQ(page.readoutTitle(), "2026-12-03");
    bool found = false;
    // The trade's 1660 lies above the highest bar (1631), so the whole height of the price area is
    // searched rather than the bar's own range.
    for (double y = layout.price.top(); y < layout.price.bottom() && !found; y += 2) {
        page.hover(page.markX(), y, 900, 400);
        found = !page.markText().isEmpty();
    }
    EXPECT_TRUE(found);
    EXPECT_EQ(page.markText(), "买入 100 股 @ 1,660.00 · 2026-12-03");

    // The painting runs through the same frame without a window.
    QImage image(900, 400, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    // Declared after the image, so the painter ends before the image it draws on is destroyed.
    QPainter painter(&image);
    page.paintChart(painter, bounds);
}

TEST_F(PageFixture, AFundShowsItsPublishedValuesAndHiddenAmountsMask) {
    // Set before the page opens, so the first texts are already built with amounts hidden.
    link.update([](core::AppState state) {
        state.preferences.hideAmounts = true;
        return state;
    });
    page.openFor("f");
    EXPECT_TRUE(page.fund());
    EXPECT_EQ(page.tab(), "day");
    EXPECT_EQ(page.tabs()->count(), 1);
    auto call = host.next();
    EXPECT_EQ(call.requestOf<market::KlineRequest>().symbol, "OF161725");
    call.reply(barsAnswer(days(1, 10), 1));
    EXPECT_EQ(page.legend()->count(), 0);  // no averages over a value line
    page.hover(400, 100, 900, 400);
    ASSERT_TRUE(page.readoutShown());
    EXPECT_EQ(page.readout()->get(0).value("value").toString(), QString::fromUtf8(core::kHiddenFigure));
    // Only a holding's own tabs: a fund has no minutes.
    page.setTab("intraday");
    EXPECT_EQ(page.tab(), "day");
    // An empty queue shows that the refused tab sent no request either.
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(PageFixture, AnswersForAnEarlierHoldingAreDropped) {
    page.openFor("a");
    auto stale = host.next();
    page.openFor("f");
    // This answer holds a drawable minute, which would have cleared the message had it been
    // accepted. The loading text therefore still belongs to the fund's own unanswered request.
    stale.reply(Result<market::IntradayDay>(market::IntradayDay{"", {{"0930", 1, 0, 0}}}));
    EXPECT_EQ(page.tab(), "day");
    EXPECT_EQ(page.message(), "正在载入…");
    // A holding removed while its page is open closes the page.
    link.update([](core::AppState state) {
        // Removes "f", the holding whose page is open.
        state.positions.pop_back();
        return state;
    });
    page.recompute();
    EXPECT_FALSE(page.isOpen());
}

}  // namespace
}  // namespace drovix::panels

namespace drovix::panels {
namespace {

TEST_F(PageFixture, HiddenAmountsOnTheKLinesMaskThePricesOnly) {
    link.update([](core::AppState state) {
        state.preferences.hideAmounts = true;
        return state;
    });
    page.openFor("a");
    host.answerWith<market::IntradayDay>(fail("离线"));
    page.setTab("day");
    // Thirty bars give MA5 a value near the middle of the chart. That matters because a missing
    // average reads "--" and not the hidden figure.
    host.answerWith(barsAnswer(days(1, 30), 1600));
    page.hover(300, 150, 700, 450);
    ASSERT_TRUE(page.readoutShown());
    EXPECT_EQ(page.readout()->get(0).value("value").toString(), QString::fromUtf8(core::kHiddenFigure));
    // The label "MA5" stays readable; just the number is replaced.
    EXPECT_EQ(page.legend()->get(0).value("text").toString(), QString::fromUtf8("MA5 ") + QString::fromUtf8(core::kHiddenFigure));
    QImage image(700, 450, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    page.paintChart(painter, QRectF(0, 0, 700, 450));
}

}  // namespace
}  // namespace drovix::panels

namespace drovix::panels {
namespace {

// The painted item in a real window: the wheel zooms and a drag pans the
// page's window of bars, which the bar under the left edge shows.
TEST_F(PageFixture, TheChartItemHandsWheelAndDragToThePage) {
    page.openFor("a");
    host.answerWith<market::IntradayDay>(fail("离线"));
    page.setTab("day");
    host.answerWith(barsAnswer(days(1, 28), 1600));
    QQuickWindow window;
    // Window, item and the sizes passed to hover all agree at 700 by 400, so event positions and
    // hover positions mean the same place.
    window.resize(700, 400);
    HoldingChart chart(window.contentItem());
    chart.setSize(QSizeF(700, 400));
    chart.setPage(&page);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Dates written year first compare as text, so a greater title below means a later bar at the
    // left edge.
    auto leftmost = [&] {
        page.hover(2, 100, 700, 400);
        return page.readoutTitle();
    };
    EXPECT_EQ(leftmost(), "2026-12-01");

    const QPointF right(620, 150);
    // An angle delta of 360 is three notches of an ordinary wheel. The pointer sits near the right
    // edge, so zooming in gives up bars mainly on the left.
    QWheelEvent wheel(right, window.mapToGlobal(right), QPoint(), QPoint(0, 360), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&window, &wheel);
    const QString zoomed = leftmost();
    EXPECT_GT(zoomed, "2026-12-01") << "zoomed in at the right edge: older bars left the screen";

    // The drag covers 300 pixels to the right, with a move between press and release as a real one
    // has.
    QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(100, 150));
    QTest::mouseMove(&window, QPoint(400, 150));
    QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(400, 150));
    EXPECT_LT(leftmost(), zoomed) << "dragged right: older bars came back";
}

}  // namespace
}  // namespace drovix::panels
