// What the panels' window tests share: finding, clicking and reading items
// of a real Qt Quick window. Test code only.
#pragma once

#include <QQuickItem>
#include <QQuickView>
#include <QString>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

#include "viewkit/fake_host.h"

namespace drovix::panels::test_support {

// The first visible item of that objectName under `root`.
inline QQuickItem* findItem(QQuickItem* root, const QString& name) {
    if (!root) return nullptr;
    if (root->objectName() == name && root->isVisible()) return root;
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = findItem(child, name)) return found;
    }
    return nullptr;
}

// Whether a visible item under `root` shows exactly `text`.
inline bool showsText(QQuickItem* root, const QString& text) {
    if (!root || !root->isVisible()) return false;
    if (root->property("text").toString() == text) return true;
    for (QQuickItem* child : root->childItems()) {
        if (showsText(child, text)) return true;
    }
    return false;
}

// A real window and a user at it: finds items by name, clicks their centre,
// types. Test fixtures derive from it beside testing::Test.
class WindowUser {
protected:
    // Loads the holdings panel, as the expanded pet shows it, at 1000 × 680 and
    // hands back its model (null, with the reason failed, if it did not load).
    QObject* loadHoldingsPanel() {
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(1000, 680);
        view.setSource(QUrl(QStringLiteral("qrc:/qt-project.org/imports/Drovix/Panels/holdings/HoldingsPanel.qml")));
        EXPECT_EQ(view.status(), QQuickView::Ready) << view.errors().value(0).toString().toStdString();
        QQuickItem* root = view.rootObject();
        return root ? root->property("model").value<QObject*>() : nullptr;
    }
    void showView() {
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    QQuickItem* item(const QString& name) {
        QTest::qWait(30);  // let bindings and delegates settle
        return findItem(view.rootObject(), name);
    }
    void click(const QString& name) {
        QQuickItem* target = item(name);
        ASSERT_NE(target, nullptr) << name.toStdString();
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(&view, Qt::LeftButton, {}, centre.toPoint());
    }
    void clickAt(QPoint point) { QTest::mouseClick(&view, Qt::LeftButton, {}, point); }
    // Scrolls the Flickable `scroller` so the named item is in view, as a user would.
    void reveal(const QString& scroller, const QString& name) {
        QQuickItem* target = item(name);
        QQuickItem* flickable = item(scroller);
        ASSERT_TRUE(target && flickable) << name.toStdString();
        auto* inner = flickable->property("contentItem").value<QQuickItem*>();
        const double top = target->mapToItem(inner, QPointF(0, 0)).y();
        const double last = std::max(0.0, flickable->property("contentHeight").toDouble() - flickable->height());
        flickable->setProperty("contentY", std::clamp(top - 40, 0.0, last));
        QTest::qWait(30);
    }
    void press(Qt::Key key) { QTest::keyClick(&view, key); }
    void type(const char* text) {
        for (const char* c = text; *c; ++c) QTest::keyClick(&view, *c);
    }
    bool shows(const QString& text) {
        QTest::qWait(30);
        return showsText(view.rootObject(), text);
    }

    QQuickView view;
};

}  // namespace drovix::panels::test_support
