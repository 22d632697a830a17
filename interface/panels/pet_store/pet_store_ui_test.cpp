// The pet store dialog and the debug window driven as a user would, in real
// windows: folder choices answered by the test, host answers by a fake host.
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <gtest/gtest.h>

#include "state/pet_catalogue.h"
#include "state/state_actions.h"
#include "host/platform/app_context.h"
#include "host/platform/event_bus.h"
#include "panels/debug/debug_workshop_model.h"
#include "panels/holdings/holdings_model.h"
#include "panels/pet_store/folder_chooser.h"
#include "panels/pet_store/pet_list_models.h"
#include "viewkit/panel_test_support.h"

Q_IMPORT_QML_PLUGIN(Drovix_PanelsPlugin)
Q_IMPORT_QML_PLUGIN(Drovix_CorePlugin)
Q_IMPORT_QML_PLUGIN(Drovix_ControlsPlugin)

namespace drovix::panels {
namespace {

using test_support::FakeHost;

// Answers folder choices for the whole process while it lives.
struct ScriptedFolder {
    std::optional<std::string> path;
    int asked = 0;
    ScriptedFolder() {
        setScriptedFolderChooser([this](const std::string&, FolderAnswer answer) {
            ++asked;
            answer(path);
        });
    }
    ~ScriptedFolder() { setScriptedFolderChooser({}); }
};

class PetStoreUi : public testing::Test, protected test_support::WindowUser {
protected:
    void SetUp() override {
        panel = qobject_cast<HoldingsPanelModel*>(loadHoldingsPanel());
        ASSERT_NE(panel, nullptr);
        panel->link()->useOwnState({});
        store = view.rootObject()->findChild<PetStoreModel*>(QStringLiteral("petStoreModel"));
        ASSERT_NE(store, nullptr);
        store->setHostCalls(host.hostCalls());
        showView();
    }
    const core::AppState& state() { return store->link()->state(); }

    FakeHost host;
    ScriptedFolder folder;
    HoldingsPanelModel* panel = nullptr;
    PetStoreModel* store = nullptr;
};

TEST_F(PetStoreUi, UsesAPetImportsOneAndForgetsTheFeedbackOnClose) {
    click(QStringLiteral("titleButton_petStore"));
    ASSERT_EQ(panel->activeDialog(), "petStore");
    ASSERT_NE(item("petStoreDialog"), nullptr);
    EXPECT_TRUE(shows("挑一只喜欢的伙伴陪你看盘 · 当前全部免费"));

    const QString second = QString::fromStdString(core::builtInPets().at(1).id);
    click("use_" + second);
    EXPECT_EQ(state().selectedPetID, second.toStdString());
    click("use_" + second);  // now "使用中" and disabled: nothing changes
    EXPECT_EQ(store->pets()->get(1).value("buttonText").toString(), "使用中");

    // A cancelled choice asks the host nothing and says nothing.
    click("petStoreImport");
    EXPECT_EQ(folder.asked, 1);
    EXPECT_EQ(host.sent, 0u);
    EXPECT_EQ(item("petStoreFeedback"), nullptr);

    folder.path = "/tmp/bad-pet";
    click("petStoreImport");
    EXPECT_TRUE(shows("正在校验并复制素材…"));
    host.answerWith<local::ImportedPetRecord>(fail("缺少 spritesheet.webp"));
    EXPECT_TRUE(shows("导入失败，请检查素材文件"));
    EXPECT_EQ(state().selectedPetID, second.toStdString());

    folder.path = "/tmp/whale";
    click("petStoreImport");
    host.answerWith(Result<local::ImportedPetRecord>(local::ImportedPetRecord{"whale", "小鲸", "会喷水"}));
    EXPECT_TRUE(shows("已导入“小鲸”并识别 9 个动作"));
    EXPECT_EQ(state().selectedPetID, "whale");
    // The imported pet's card, last in the list, with its line.
    QMetaObject::invokeMethod(item("petStoreGrid"), "positionViewAtEnd");
    EXPECT_TRUE(shows("已识别 9 个动作"));

    click(QStringLiteral("titleButton_petStore"));  // already open: the store stays
    clickAt({10, 670});                              // the backdrop
    EXPECT_EQ(panel->activeDialog(), "");
    click(QStringLiteral("titleButton_petStore"));
    EXPECT_EQ(store->feedback(), "");
}

class DebugWindowUi : public testing::Test, protected test_support::WindowUser {
protected:
    void SetUp() override {
        bus.listen(events::kDebugAction, [this](const nlohmann::json& payload) { heard.push_back(payload); });
        context.bus = &bus;
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(460, 1500);  // tall enough that every control is on screen
        view.setInitialProperties({{QStringLiteral("hostWindow"), QVariant::fromValue(static_cast<QObject*>(&view))}});
        view.setSource(QUrl(QStringLiteral("qrc:/qt-project.org/imports/Drovix/Panels/debug/DebugWindow.qml")));
        ASSERT_EQ(view.status(), QQuickView::Ready) << view.errors().value(0).toString().toStdString();
        workshop = view.rootObject()->property("model").value<DebugWorkshopModel*>();
        ASSERT_NE(workshop, nullptr);
        workshop->catalogue()->setHostCalls(host.hostCalls());
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        QTest::qWait(50);  // the window's provider hydrates once the loop turns
        store()->update([](core::AppState state) { return core::selectPet(std::move(state), "capy"); });
    }
    core::DrovixStoreProvider* store() { return workshop->store(); }
    std::vector<nlohmann::json> drain() {
        QTest::qWait(30);
        return std::exchange(heard, {});
    }

    EventBus bus;
    AppContext context;
    AppContext::Installation installed{context};
    std::vector<nlohmann::json> heard;
    FakeHost host;
    ScriptedFolder folder;
    DebugWorkshopModel* workshop = nullptr;
};

TEST_F(DebugWindowUi, PlaysActionsOnThePetLocksTheReturnAndStopsOnClose) {
    ASSERT_EQ(drain().size(), 1u);  // the view announced "no preview"
    click("action_jump");
    click("action_jump");
    EXPECT_EQ(drain(), (std::vector<nlohmann::json>{{{"action", nullptr}, {"token", 0}},
                                                    {{"action", "jump"}, {"token", 1}},
                                                    {{"action", nullptr}, {"token", 1}},
                                                    {{"action", "jump"}, {"token", 2}}}));
    QQuickItem* sprite = item("previewSprite");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->property("animator").value<QObject*>()->property("shownAction").toString(), "jump");

    click("assign_hoverAction");
    EXPECT_EQ(store()->state().petSettings.at("capy").hoverAction, "jump");
    click(QStringLiteral("scalePreset_×1.25"));
    EXPECT_TRUE(shows("×1.25"));
    EXPECT_EQ(store()->state().petSettings.at("capy").scale, 1.25);
    click(QStringLiteral("speedPreset_×2"));
    EXPECT_EQ(store()->state().preferences.animationSpeedMultiplier, 2);

    click(QStringLiteral("returnPreset_-5.00%"));
    click("lockReturn");
    EXPECT_TRUE(shows("已锁定 -5.00% · 点击更新为当前值"));
    EXPECT_EQ(store()->displayedReturnLabel(), "演示收益率");
    click("unlockReturn");
    EXPECT_TRUE(shows("锁定当前收益率（覆盖真实数据）"));
    EXPECT_TRUE(shows("恢复真实收益率"));

    // The catalogue: a tab without imported pets, a failed import, a pick.
    click("category_cute");
    const auto cute = workshop->catalogue()->pets()->get(0).value("petId").toString();
    click("pet_" + cute);
    EXPECT_EQ(store()->selectedPetID(), cute);
    folder.path = "/tmp/broken";
    click("catalogueImport");
    host.answerWith<local::ImportedPetRecord>(fail("pet.json 不是有效的 JSON"));
    EXPECT_TRUE(shows("pet.json 不是有效的 JSON"));
    EXPECT_EQ(workshop->catalogue()->category(), "cute");
    drain();

    click("closeButton");
    EXPECT_FALSE(view.isVisible());
    const auto closing = drain();
    ASSERT_EQ(closing.size(), 1u);
    EXPECT_TRUE(closing[0]["action"].is_null());
    EXPECT_GT(closing[0]["token"].get<double>(), 1e12);  // the time of closing, in ms
    EXPECT_EQ(workshop->settings()->previewActionName(), "jump");  // kept for the next showing
}

}  // namespace
}  // namespace drovix::panels
