// The returns calendar tab in a real window: arrows, the year view as the
// month picker, and what the grid shows.
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <gtest/gtest.h>

#include "panels/returns_calendar/returns_calendar_model.h"
#include "viewkit/panel_test_support.h"

// Statically linked QML modules need these imports: without them the linker may drop the plugins
// and the engine would not find the modules.
Q_IMPORT_QML_PLUGIN(Drovix_PanelsPlugin)
Q_IMPORT_QML_PLUGIN(Drovix_CorePlugin)
Q_IMPORT_QML_PLUGIN(Drovix_ControlsPlugin)

namespace drovix::panels {
namespace {

// Outlives the window, whose model holds on to them.
struct CalendarSources {
    core::ReturnsHistoryBook book;
    test_support::FakeHost host;
};

// Base classes are built in the order listed and destroyed in reverse, so CalendarSources must
// stay before WindowUser for the book and host to outlast the window.
class ReturnsCalendarUi : public testing::Test, protected CalendarSources, protected test_support::WindowUser {
protected:
    void SetUp() override {
        book.record({"2026-12-01", 1.5, 1500, 100000, true, {}});
        book.record({"2026-11-02", -0.5, -500, 100000, true, {}});
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(900, 560);
        view.setSource(
            QUrl(QStringLiteral("qrc:/qt-project.org/imports/Drovix/Panels/returns_calendar/ReturnsCalendar.qml")));
        // Stops here with the first QML error, since a view that failed to load has no root object
        // to read the model from.
        ASSERT_EQ(view.status(), QQuickView::Ready) << view.errors().value(0).toString().toStdString();
        model = view.rootObject()->property("model").value<ReturnsCalendarModel*>();
        ASSERT_NE(model, nullptr);
        // Replaces the model's sources with the fixture's own and fixes today at 2026-12-15, so
        // the result does not depend on the clock or a real record.
        model->useSources(&book, host.hostCalls(), [] { return std::string("2026-12-15"); });
        view.show();
        // Clicks reach the items only once the window is on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    // Looks the item up on each call, so the text is read as it is now.
    QString titleText() { return item(QStringLiteral("calendarTitle"))->property("text").toString(); }

    ReturnsCalendarModel* model = nullptr;
};

TEST_F(ReturnsCalendarUi, ArrowsAndTheYearViewMoveThroughMonths) {
    EXPECT_EQ(titleText(), QStringLiteral("2026年12月"));
    EXPECT_TRUE(shows(QStringLiteral("+1.50%")));
    EXPECT_TRUE(shows(QStringLiteral("无记录")));
    // December is the current month, so there is nowhere further to go.
    EXPECT_FALSE(item(QStringLiteral("calendarNext"))->isEnabled());

    click(QStringLiteral("calendarPrevious"));
    EXPECT_EQ(titleText(), QStringLiteral("2026年11月"));
    EXPECT_TRUE(shows(QStringLiteral("-0.50%")));
    click(QStringLiteral("calendarNext"));
    EXPECT_EQ(titleText(), QStringLiteral("2026年12月"));

    // The title opens the year; a small month opens that month.
    click(QStringLiteral("calendarTitle"));
    EXPECT_EQ(titleText(), QStringLiteral("2026年"));
    ASSERT_NE(item(QStringLiteral("calendarYear")), nullptr);
    // The grid is gone while the year is open, not just hidden, so the lookup finds nothing.
    EXPECT_EQ(item(QStringLiteral("calendarGrid")), nullptr);
    click(QStringLiteral("calendarPrevious"));
    EXPECT_EQ(titleText(), QStringLiteral("2025年"));
    // Returns to 2026 first, as the small month opens within the year on show.
    click(QStringLiteral("calendarNext"));
    click(QStringLiteral("yearMonth_11"));
    EXPECT_EQ(titleText(), QStringLiteral("2026年11月"));
    ASSERT_NE(item(QStringLiteral("calendarGrid")), nullptr);

    click(QStringLiteral("calendarToday"));
    EXPECT_EQ(titleText(), QStringLiteral("2026年12月"));
    click(QStringLiteral("calendarExport"));
    // Exactly one call also shows that moving between months and years asked nothing of the host.
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.next().command, "save_returns_csv");
}

}  // namespace
}  // namespace drovix::panels
