// The program imports Drovix.Core as a static plugin; this loads it the same
// way and shows PetSprite in a real window.
#include <QDir>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <memory>

#include "host/platform/app_context.h"
#include "host/platform/data_paths.h"

Q_IMPORT_QML_PLUGIN(Drovix_CorePlugin)

namespace {

TEST(DrovixCoreModule, ShowsPetSpriteInAWindow) {
    drovix::AppContext::install(nullptr);
    // Assets with capy's idle frame only in the other built-in folder: the
    // primary frame cannot load, the fallback can.
    QTemporaryDir assets;
    ASSERT_TRUE(assets.isValid());
    ASSERT_TRUE(QDir(assets.path()).mkpath(QStringLiteral("pets")));
    QImage frame(16, 16, QImage::Format_ARGB32);
    frame.fill(Qt::red);
    ASSERT_TRUE(frame.save(assets.filePath(QStringLiteral("pets/skin_capy_idle_0.png"))));
    drovix::paths::setAssetRootForTesting(assets.path().toStdString());

    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQuick
        import Drovix.Core
        Window {
            width: 200; height: 200; visible: true
            property alias sprite: sprite
            property string money: Formats.money(-12)
            property string label: MarketCalendar.sessionLabel("regular")
            property string fallbackPet: PetCatalogue.pet("no-such-pet").id
            DrovixStoreProvider { id: store }
            PetListModel { id: pets; store: store }
            property int petCount: pets.rowCount()
            PetSprite { id: sprite; store: store; petId: "capy"; anchors.fill: parent }
            // The pose reaches QML as one value with named fields.
            property real poseScale: sprite.animator.pose.scale
        }
    )", QUrl(QStringLiteral("qrc:/test/Window.qml")));
    std::unique_ptr<QObject> root(component.create());
    ASSERT_TRUE(root) << component.errorString().toStdString();
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    ASSERT_TRUE(window);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window));

    EXPECT_EQ(root->property("money").toString(), QStringLiteral("-¥12.00"));
    EXPECT_EQ(root->property("label").toString(), QStringLiteral("已开市"));
    EXPECT_EQ(root->property("fallbackPet").toString(), QStringLiteral("robot"));
    EXPECT_EQ(root->property("petCount").toInt(), 45);
    EXPECT_EQ(root->property("poseScale").toDouble(), 1.0);

    auto* sprite = root->property("sprite").value<QQuickItem*>();
    ASSERT_TRUE(sprite);
    QObject* animator = sprite->property("animator").value<QObject*>();
    ASSERT_TRUE(animator);
    EXPECT_EQ(animator->property("shownPetId").toString(), QStringLiteral("capy"));
    // The view survives the missing image by switching to the fallback frame.
    for (int waited = 0; waited < 2000 && !animator->property("imageFallbackActive").toBool(); waited += 20)
        QTest::qWait(20);
    EXPECT_TRUE(animator->property("imageFallbackActive").toBool());
    const QUrl shown = animator->property("currentFrameSource").toUrl();
    EXPECT_TRUE(shown.isLocalFile());
    EXPECT_TRUE(shown.toLocalFile().endsWith(QStringLiteral("/pets/skin_capy_idle_0.png"))) << shown.toString().toStdString();
}

}  // namespace
