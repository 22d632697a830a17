// Loads Drovix.Controls the way the program does (static plugin) and puts
// every control in a real window, then presses the ones whose input matters.
#include <QAccessible>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

Q_IMPORT_QML_PLUGIN(Drovix_ControlsPlugin)

namespace {

constexpr char kGallery[] = R"(
    import QtQuick
    import Drovix.Controls
    Window {
        width: 640; height: 480; visible: true
        color: Theme.panel
        property int textClicks: 0
        property int iconClicks: 0
        property var toggledTo: undefined
        property var rowToggledTo: undefined
        property int backdropClosings: 0
        property string tone: Theme.red + " " + Theme.green
        PanelFrame {
            objectName: "panel"
            anchors.fill: parent
            Column {
                spacing: Theme.spacing
                Row {
                    spacing: Theme.spacing
                    TextButton { objectName: "text"; text: "保存"; primary: true; onClicked: textClicks++ }
                    TextButton { objectName: "disabled"; text: "取消"; enabled: false; onClicked: textClicks++ }
                    IconButton { objectName: "icon"; icon: "settings"; tip: "设置"; count: 3; onClicked: iconClicks++ }
                    PillButton { objectName: "pill"; text: "持仓行情"; active: true }
                }
                InputField { objectName: "field"; placeholder: "API Key"; secret: true }
                ToggleSwitch { objectName: "toggle"; checked: true; label: "播报新闻"; onToggled: (on) => toggledTo = on }
                SwitchRow { objectName: "row"; width: 400; title: "仅在耳机播放"; detail: "默认开启"; onToggled: (on) => rowToggledTo = on }
            }
        }
        DialogBackdrop {
            objectName: "backdrop"
            open: true
            onClosed: backdropClosings++
            DialogFrame {
                objectName: "dialog"
                anchors.centerIn: parent
                width: 300; height: 200
                title: "Alpaca 美股夜盘"
                subtitle: "密钥只写入当前用户的系统钥匙串"
            }
        }
    }
)";

class ControlsGallery : public ::testing::Test {
protected:
    void SetUp() override {
        QQmlComponent component(&engine);
        component.setData(kGallery, QUrl(QStringLiteral("qrc:/test/Gallery.qml")));
        root.reset(component.create());
        ASSERT_TRUE(root) << component.errorString().toStdString();
        window = qobject_cast<QQuickWindow*>(root.get());
        ASSERT_TRUE(window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }

    QQuickItem* item(const char* name) { return root->findChild<QQuickItem*>(QString::fromLatin1(name)); }

    void click(QQuickItem* target, QPointF at = {}) {
        ASSERT_TRUE(target);
        if (at.isNull()) at = QPointF(target->width() / 2, target->height() / 2);
        QTest::mouseClick(window, Qt::LeftButton, {}, target->mapToScene(at).toPoint());
    }

    QQmlEngine engine;
    std::unique_ptr<QObject> root;
    QQuickWindow* window = nullptr;
};

TEST_F(ControlsGallery, EveryControlLoadsAndTakesItsSize) {
    for (const char* name : {"panel", "text", "disabled", "icon", "pill", "field", "toggle", "row", "backdrop", "dialog"}) {
        QQuickItem* control = item(name);
        ASSERT_TRUE(control) << name;
        EXPECT_GT(control->width(), 0) << name;
        EXPECT_GT(control->height(), 0) << name;
    }
    EXPECT_EQ(root->property("tone").toString(), QStringLiteral("#ff4650 #27ef91"));
    QQuickItem* dialog = item("dialog");
    EXPECT_EQ(dialog->mapToScene({150, 100}).toPoint(), QPoint(320, 240));
}

TEST_F(ControlsGallery, PressInsideTheDialogKeepsItAndOnTheBackdropClosesIt) {
    QQuickItem* backdrop = item("backdrop");
    click(item("dialog"), {20, 150});
    EXPECT_TRUE(backdrop->property("open").toBool());
    EXPECT_EQ(root->property("backdropClosings").toInt(), 0);

    // While the backdrop shows, the controls under it take no presses.
    click(item("text"));
    EXPECT_EQ(root->property("textClicks").toInt(), 0);
    EXPECT_FALSE(backdrop->property("open").toBool());
    EXPECT_EQ(root->property("backdropClosings").toInt(), 1);
    EXPECT_FALSE(backdrop->isVisible());
}

TEST_F(ControlsGallery, ButtonsAndSwitchesAnswerPresses) {
    QMetaObject::invokeMethod(item("backdrop"), "close");
    click(item("text"));
    click(item("disabled"));
    EXPECT_EQ(root->property("textClicks").toInt(), 1);
    click(item("icon"));
    EXPECT_EQ(root->property("iconClicks").toInt(), 1);
    // A switch asks for the other value and leaves showing it to its owner.
    click(item("toggle"));
    EXPECT_EQ(root->property("toggledTo"), QVariant(false));
    EXPECT_TRUE(item("toggle")->property("checked").toBool());
    QQuickItem* row = item("row");
    click(row, {row->width() - 10, row->height() / 2});
    EXPECT_EQ(root->property("rowToggledTo"), QVariant(true));
}

TEST_F(ControlsGallery, SecretFieldHidesWhatIsTyped) {
    QMetaObject::invokeMethod(item("backdrop"), "close");
    QQuickItem* field = item("field");
    click(field);
    for (char key : std::string_view("PKTEST")) QTest::keyClick(window, key, Qt::ShiftModifier);
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("PKTEST"));
    auto* input = field->property("inputItem").value<QQuickItem*>();
    ASSERT_TRUE(input);
    EXPECT_NE(input->property("displayText").toString(), QStringLiteral("PKTEST"));
}

}  // namespace

namespace {

constexpr char kFramedWindow[] = R"(
    import QtQuick
    import QtQuick.Window
    import Drovix.Controls
    Window {
        id: window
        width: 480; height: 320; visible: true
        color: "transparent"
        WindowFrame {
            objectName: "frame"
            anchors.fill: parent
            hostWindow: window
            title: "设置"
            Rectangle { objectName: "content"; anchors.fill: parent; color: "transparent" }
        }
    }
)";

TEST(WindowFrame, RoundButtonsSitAtTheLeftAndCloseOnlyHides) {
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(kFramedWindow, QUrl(QStringLiteral("qrc:/test/Framed.qml")));
    std::unique_ptr<QObject> root(component.create());
    ASSERT_TRUE(root) << component.errorString().toStdString();
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

    auto item = [&](const char* name) { return root->findChild<QQuickItem*>(QString::fromLatin1(name)); };
    QQuickItem* close = item("closeButton");
    QQuickItem* minimise = item("minimiseButton");
    QQuickItem* maximise = item("maximiseButton");
    ASSERT_TRUE(close && minimise && maximise);
    struct Expected { QQuickItem* button; const char* colour; const char* label; };
    for (const Expected& e : {Expected{close, "#ff4b4f", "关闭"}, Expected{minimise, "#ffbd17", "最小化"},
                              Expected{maximise, "#14c94a", "最大化或还原"}}) {
        EXPECT_EQ(e.button->width(), 14);
        EXPECT_EQ(e.button->height(), 14);
        EXPECT_EQ(e.button->property("color").value<QColor>().name(), QLatin1String(e.colour));
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(e.button);
        ASSERT_TRUE(accessible) << e.label;
        EXPECT_EQ(accessible->role(), QAccessible::Button);
        EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromUtf8(e.label));
    }
    const QPointF closeAt = close->mapToScene({0, 0});
    EXPECT_LT(closeAt.x(), 40);
    EXPECT_EQ(minimise->mapToScene({0, 0}).x() - closeAt.x(), 14 + 11);
    EXPECT_EQ(maximise->mapToScene({0, 0}).x() - closeAt.x(), 2 * (14 + 11));

    // The content sits under the title bar.
    QQuickItem* content = item("content");
    ASSERT_TRUE(content);
    EXPECT_GE(content->mapToScene({0, 0}).y(), 40);

    QTest::mouseClick(window, Qt::LeftButton, {}, close->mapToScene({7, 7}).toPoint());
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(root);  // hidden, never destroyed
}

constexpr char kScrolling[] = R"(
    import QtQuick
    import Drovix.Controls
    Window {
        width: 300; height: 400; visible: true
        color: Theme.panel
        property alias wide: wideRect.width
        property alias tall: tallRect.height
        Flickable {
            id: view
            objectName: "view"
            width: 200; height: 150
            contentWidth: wideRect.width; contentHeight: 150
            Rectangle { id: wideRect; width: 1000; height: 150; color: "transparent" }
        }
        ScrollTrack {
            objectName: "track"
            flickable: view
            anchors.top: view.bottom
            width: view.width; height: thickness
        }
        Flickable {
            id: list
            objectName: "list"
            y: 200; width: 200; height: 100
            contentHeight: tallRect.height
            Rectangle { id: tallRect; width: 200; height: 500; color: "transparent" }
        }
        EdgeFade { objectName: "fade"; flickable: list }
        ValueSlider { objectName: "slider"; y: 320; width: 200; from: 0; to: 10; value: 4 }
    }
)";

TEST(ScrollTrack, DragsTheViewToItsEndsAndHidesWhenAllFits) {
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(kScrolling, QUrl(QStringLiteral("qrc:/test/Scrolling.qml")));
    std::unique_ptr<QObject> root(component.create());
    ASSERT_TRUE(root) << component.errorString().toStdString();
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    ASSERT_TRUE(window && QTest::qWaitForWindowExposed(window));
    auto item = [&](const char* name) { return root->findChild<QQuickItem*>(QString::fromLatin1(name)); };
    QQuickItem* view = item("view");
    QQuickItem* track = item("track");
    ASSERT_TRUE(view && track && item("slider"));
    EXPECT_GT(item("slider")->width(), 0);

    EXPECT_TRUE(track->isVisible());
    // Dragging the thumb past the track's end shows the last column whole.
    const QPoint start = track->mapToScene({5, track->height() / 2}).toPoint();
    QTest::mousePress(window, Qt::LeftButton, {}, start);
    QTest::mouseMove(window, start + QPoint(100, 0));
    QTest::mouseMove(window, start + QPoint(400, 0));
    QTest::mouseRelease(window, Qt::LeftButton, {}, start + QPoint(400, 0));
    EXPECT_DOUBLE_EQ(view->property("contentX").toDouble(), 800);
    // A press on the track's start jumps back.
    QTest::mouseClick(window, Qt::LeftButton, {}, start);
    EXPECT_DOUBLE_EQ(view->property("contentX").toDouble(), 0);

    root->setProperty("wide", 150);
    EXPECT_FALSE(track->isVisible());
}

TEST(EdgeFade, ShowsOnlyAtTheEdgesWhereMoreLies) {
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(kScrolling, QUrl(QStringLiteral("qrc:/test/Scrolling.qml")));
    std::unique_ptr<QObject> root(component.create());
    ASSERT_TRUE(root) << component.errorString().toStdString();
    QObject* list = root->findChild<QObject*>(QStringLiteral("list"));
    QObject* fade = root->findChild<QObject*>(QStringLiteral("fade"));
    ASSERT_TRUE(list && fade);
    struct Case { double contentY; bool above; bool below; };
    for (const Case& c : {Case{0, false, true}, Case{200, true, true}, Case{400, true, false}}) {
        list->setProperty("contentY", c.contentY);
        EXPECT_EQ(fade->property("moreAbove").toBool(), c.above) << c.contentY;
        EXPECT_EQ(fade->property("moreBelow").toBool(), c.below) << c.contentY;
    }
    root->setProperty("tall", 80);
    list->setProperty("contentY", 0);
    EXPECT_FALSE(fade->property("moreBelow").toBool());
}

// A visible item under `item` whose text is `text`: the tooltip's label in
// the window's popup layer.
bool showsText(QQuickItem* item, const QString& text) {
    if (!item->isVisible()) return false;
    if (item->property("text").toString() == text && item->metaObject()->indexOfProperty("font") >= 0) return true;
    for (QQuickItem* child : item->childItems())
        if (showsText(child, text)) return true;
    return false;
}

// The compact pet's buttons load Qt Quick Controls for their tooltip only
// when it is due: a pointer passing over loads nothing.
TEST(HoverTip, LoadsItsTooltipOnlyOnceThePointerHasRestedForTheDelay) {
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQuick
        import Drovix.Controls
        Window {
            width: 200; height: 200; visible: true
            IconButton { objectName: "icon"; x: 80; y: 80; icon: "settings"; tip: "设置" }
        }
    )", QUrl(QStringLiteral("qrc:/test/HoverTip.qml")));
    std::unique_ptr<QObject> root(component.create());
    ASSERT_TRUE(root) << component.errorString().toStdString();
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    auto* icon = root->findChild<QQuickItem*>(QStringLiteral("icon"));
    ASSERT_TRUE(icon);
    QQuickItem* tip = nullptr;
    for (auto* child : icon->findChildren<QQuickItem*>())
        if (child->inherits("QQuickLoader")) tip = child;
    ASSERT_TRUE(tip);
    const auto status = [&] { return tip->property("status").toInt(); };  // Loader.Null 0, Ready 1
    const QPoint centre = icon->mapToScene({icon->width() / 2, icon->height() / 2}).toPoint();

    QTest::mouseMove(window, centre);
    QTest::qWait(100);
    QTest::mouseMove(window, {5, 5});
    QTest::qWait(500);
    EXPECT_EQ(status(), 0);

    QTest::mouseMove(window, centre + QPoint(1, 0));
    QTest::mouseMove(window, centre);
    EXPECT_TRUE(QTest::qWaitFor([&] { return status() == 1; }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return showsText(window->contentItem(), QStringLiteral("设置")); }, 10000));
    QTest::mouseMove(window, {5, 5});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !showsText(window->contentItem(), QStringLiteral("设置")); }, 10000));
}

}  // namespace
