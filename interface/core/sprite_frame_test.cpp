// The frame cache and the frame item: each frame is decoded and scaled once
// per size, and the item shows it at its own pixels. Drovix.Core is imported
// as the program does (the plugin import sits in qml_module_test.cpp).
#include <QImage>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/scaled_frames.h"
#include "core/sprite_frame_item.h"

namespace drovix::core {
namespace {

QImage filled(QSize size, QColor colour) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

TEST(ScaledFramesCache, MakesEachFrameOncePerSizeAndDropsTheOldestOverBudget) {
    const QSize box(10, 10);
    const qsizetype frameBytes = 10 * 10 * 4;
    ScaledFrames frames(3 * frameBytes);
    int made = 0;
    auto make = [&](QSize size) {
        ++made;
        return filled(size, Qt::red);
    };
    frames.get("a", box, make);
    frames.get("a", box, make);
    EXPECT_EQ(made, 1);
    frames.get("a", QSize(20, 20), make);  // another size is another frame
    EXPECT_EQ(made, 2);
    EXPECT_EQ(frames.count(), 1u);         // 20×20 alone is over a three-frame budget

    frames.clear();
    made = 0;
    frames.get("a", box, make);
    frames.get("b", box, make);
    frames.get("c", box, make);
    frames.get("a", box, make);  // a is now the most recent
    frames.get("d", box, make);  // b goes
    EXPECT_EQ(made, 4);
    EXPECT_EQ(frames.bytes(), 3 * frameBytes);
    frames.get("a", box, make);
    frames.get("c", box, make);
    EXPECT_EQ(made, 4);
    frames.get("b", box, make);
    EXPECT_EQ(made, 5);
}

TEST(ScaledFramesCache, AFailedFrameIsTriedAgain) {
    ScaledFrames frames(1 << 20);
    int tries = 0;
    auto failing = [&](QSize) {
        ++tries;
        return QImage();
    };
    EXPECT_TRUE(frames.get("missing", QSize(5, 5), failing).isNull());
    EXPECT_TRUE(frames.get("missing", QSize(5, 5), failing).isNull());
    EXPECT_EQ(tries, 2);
    EXPECT_TRUE(frames.get("empty box", QSize(0, 5), failing).isNull());
    EXPECT_EQ(tries, 2);
}

TEST(ScaledFramesCache, ReadFitsTheFileKeepingItsShape) {
    QTemporaryDir dir;
    const QString path = dir.filePath("frame.png");
    ASSERT_TRUE(filled(QSize(192, 208), Qt::blue).save(path));
    EXPECT_EQ(readFrameFitted(path, QSize(145, 160)).size(), QSize(145, 157));
    EXPECT_EQ(readFrameFitted(path, QSize(192, 208)).size(), QSize(192, 208));
    EXPECT_TRUE(readFrameFitted(dir.filePath("none.png"), QSize(145, 160)).isNull());

    // A small drawing in a wide transparent margin fills the box once trimmed.
    QImage margin(200, 200, QImage::Format_ARGB32);
    margin.fill(Qt::transparent);
    for (int y = 60; y < 140; ++y)
        for (int x = 80; x < 120; ++x) margin.setPixel(x, y, qRgba(0, 0, 255, 255));
    ASSERT_TRUE(margin.save(dir.filePath("margin.png")));
    EXPECT_EQ(readFrameFitted(dir.filePath("margin.png"), QSize(64, 70)).size(), QSize(64, 64));
    EXPECT_EQ(readFrameFitted(dir.filePath("margin.png"), QSize(64, 70), true).size(), QSize(35, 70));
}

class SpriteFrameWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ScaledFrames::shared().clear();
        ASSERT_TRUE(filled(QSize(192, 208), Qt::green).save(dir.filePath("a.png")));
        ASSERT_TRUE(filled(QSize(192, 208), Qt::red).save(dir.filePath("b.png")));
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick
            import Drovix.Core
            Window {
                width: 200; height: 200; visible: true; color: "black"
                property alias frame: frame
                SpriteFrame { id: frame; x: 10; y: 10; width: 145; height: 160 }
            }
        )", QUrl(QStringLiteral("qrc:/test/Frame.qml")));
        root.reset(component.create());
        ASSERT_TRUE(root) << component.errorString().toStdString();
        window = qobject_cast<QQuickWindow*>(root.get());
        ASSERT_TRUE(window && QTest::qWaitForWindowExposed(window));
        frame = root->property("frame").value<SpriteFrame*>();
        ASSERT_TRUE(frame);
    }

    QUrl file(const char* name) const { return QUrl::fromLocalFile(dir.filePath(QString::fromLatin1(name))); }

    QTemporaryDir dir;
    QQmlEngine engine;
    std::unique_ptr<QObject> root;
    QQuickWindow* window = nullptr;
    SpriteFrame* frame = nullptr;
};

TEST_F(SpriteFrameWindow, ShowsTheFrameFittedAndCentredAndSwitchesFromTheCache) {
    frame->setSource(file("a.png"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->loaded(); }));
    const qreal ratio = window->effectiveDevicePixelRatio();
    EXPECT_EQ(frame->shownImage().size(), QSize(145, 157) * ratio);
    QTest::qWait(50);
    const QImage shot = window->grabWindow();
    // 145×157 inside a 145×160 box at (10, 10): one or two blank rows above.
    EXPECT_EQ(shot.pixelColor(QPoint(80, 90) * ratio), QColor(Qt::green));
    EXPECT_EQ(shot.pixelColor(QPoint(80, 10) * ratio), QColor(Qt::black));

    frame->setSource(file("b.png"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->shownImage().pixelColor(0, 0) == QColor(Qt::red); }));
    const std::size_t cached = ScaledFrames::shared().count();
    frame->setSource(file("a.png"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->shownImage().pixelColor(0, 0) == QColor(Qt::green); }));
    EXPECT_EQ(ScaledFrames::shared().count(), cached);  // read from the cache, not the file
}

TEST_F(SpriteFrameWindow, AtRestTheUnfilteredFrameHasTheFilteredOnesPixels) {
    // A resting pet is drawn unfiltered (cheaper on the software renderer);
    // on whole pixels, lifted by its breath or not, that must look the same.
    QImage pattern(192, 208, QImage::Format_ARGB32);
    for (int y = 0; y < pattern.height(); ++y)
        for (int x = 0; x < pattern.width(); ++x)
            pattern.setPixelColor(x, y, QColor((x * 7) % 256, (y * 5) % 256, (x * y) % 256, 128 + (x + y) % 128));
    ASSERT_TRUE(pattern.save(dir.filePath("pattern.png")));
    frame->setSource(file("pattern.png"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->loaded(); }));
    for (const qreal lift : {0, 1, 2}) {
        frame->setY(10 - lift);
        frame->setSmooth(true);
        QTest::qWait(50);
        const QImage filtered = window->grabWindow();
        frame->setSmooth(false);
        QTest::qWait(50);
        EXPECT_EQ(window->grabWindow(), filtered) << "lifted by " << lift;
    }
}

TEST_F(SpriteFrameWindow, KeepsOnlyTheDrawingAndDrawsTheSamePixelsAsTheWholeFrame) {
    // A drawing in a transparent margin, as the pets' frames are, with soft
    // edges so a filter has something to blend.
    QImage drawing(192, 208, QImage::Format_ARGB32);
    drawing.fill(Qt::transparent);
    {
        QPainter painter(&drawing);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(200, 120, 40));
        painter.drawEllipse(QRectF(50.5, 40.5, 90, 120));
    }
    const QString path = dir.filePath("drawing.png");
    ASSERT_TRUE(drawing.save(path));
    const qreal ratio = window->effectiveDevicePixelRatio();
    const QImage whole = readFrameFitted(path, QSize(145, 160) * ratio);
    ASSERT_TRUE(whole.save(dir.filePath("whole.png")));

    // The same frame twice in a turned box: kept in part by the frame item,
    // and whole by a plain image at the place the item centres it.
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQuick
        import Drovix.Core
        Window {
            width: 200; height: 200; visible: true; color: "black"
            property alias box: box
            property alias frame: frame
            property alias plain: plain
            Item {
                id: box
                x: 10; y: 10; width: 145; height: 160
                SpriteFrame { id: frame; anchors.fill: parent; smooth: box.rotation !== 0 }
                Image { id: plain; visible: false; smooth: box.rotation !== 0 }
            }
        }
    )", QUrl(QStringLiteral("qrc:/test/Turned.qml")));
    std::unique_ptr<QObject> scene(component.create());
    ASSERT_TRUE(scene) << component.errorString().toStdString();
    auto* turned = qobject_cast<QQuickWindow*>(scene.get());
    ASSERT_TRUE(turned && QTest::qWaitForWindowExposed(turned));
    auto* frameItem = scene->property("frame").value<SpriteFrame*>();
    auto* box = scene->property("box").value<QQuickItem*>();
    auto* plain = scene->property("plain").value<QQuickItem*>();
    frameItem->setSource(QUrl::fromLocalFile(path));
    ASSERT_TRUE(QTest::qWaitFor([&] { return frameItem->loaded(); }));

    const ScaledFrame& kept = frameItem->shownFrame();
    EXPECT_EQ(kept.fittedSize, whole.size());
    EXPECT_LT(kept.image.width(), whole.width() * 3 / 4);
    EXPECT_LT(kept.image.height(), whole.height() * 7 / 8);
    EXPECT_EQ(kept.image, whole.convertToFormat(QImage::Format_ARGB32_Premultiplied).copy(QRect(kept.offset, kept.image.size())));

    plain->setProperty("source", QUrl::fromLocalFile(dir.filePath("whole.png")));
    plain->setX(std::round((145 - whole.width() / ratio) / 2 * ratio) / ratio);
    plain->setY(std::round((160 - whole.height() / ratio) / 2 * ratio) / ratio);
    plain->setSize(QSizeF(whole.size()) / ratio);
    for (const qreal angle : {0.0, 7.0}) {
        box->setRotation(angle);
        frameItem->setVisible(true);
        plain->setVisible(false);
        QTest::qWait(50);
        const QImage fromPart = turned->grabWindow();
        frameItem->setVisible(false);
        plain->setVisible(true);
        QTest::qWait(50);
        EXPECT_EQ(turned->grabWindow(), fromPart) << "turned by " << angle;
    }
}

TEST_F(SpriteFrameWindow, AnUnreadableFileReportsAFailure) {
    QSignalSpy failures(frame, &SpriteFrame::failed);
    frame->setSource(file("missing.png"));
    EXPECT_TRUE(failures.wait(1000));
    EXPECT_FALSE(frame->loaded());
    frame->setSource(QUrl());
    QTest::qWait(50);
    EXPECT_EQ(failures.count(), 1);
}

}  // namespace
}  // namespace drovix::core
