// The pet lists, the per-pet settings and the import, without a window.
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "core/imported_sheets.h"
#include "state/pet_catalogue.h"
#include "state/state_actions.h"
#include "panels/pet_store/pet_list_models.h"
#include "panels/pet_store/pet_settings_model.h"
#include "panels/pet_store/pet_store_rules.h"
#include "viewkit/fake_host.h"

namespace drovix::panels {
namespace {

core::PetDefinition importedPet(const std::string& id, const std::string& name) {
    return core::importedPetDefinition(core::Json{{"id", id}, {"name", name}, {"tagline", "自制"}});
}

core::AppState withImported() {
    core::AppState state;
    state = core::addImportedPet(state, importedPet("zebra", "斑马"));
    state = core::addImportedPet(state, importedPet("apple", "苹果"));
    return core::selectPet(state, "robot");
}

std::vector<std::string> idsOf(const std::vector<core::PetDefinition>& pets) {
    std::vector<std::string> ids;
    for (const auto& pet : pets) ids.push_back(pet.id);
    return ids;
}

TEST(PetListRules, ImportedPetsFollowTheBuiltInsAndOnlyUnderAll) {
    const core::AppState state = withImported();
    const auto all = idsOf(petsInCategory(state, "all"));
    const auto builtins = builtinPetIds();
    ASSERT_EQ(all.size(), builtins.size() + 2);
    EXPECT_TRUE(std::equal(builtins.begin(), builtins.end(), all.begin()));
    // Stored order: by name in Chinese collation, 斑马 (bān) before 苹果 (píng).
    EXPECT_EQ(std::vector<std::string>(all.end() - 2, all.end()), (std::vector<std::string>{"zebra", "apple"}));

    for (const char* category : {"character", "anime", "cute"}) {
        const auto shown = petsInCategory(state, category);
        EXPECT_FALSE(shown.empty()) << category;
        for (const auto& pet : shown) {
            EXPECT_EQ(pet.category, category);
            EXPECT_NE(pet.source, "imported") << pet.id;
        }
    }
}

TEST(PetListRules, CurrentPetFallsBackToTheRobot) {
    core::AppState state;
    state.selectedPetID = "gone";
    EXPECT_EQ(currentPet(state).id, "robot");
    state = withImported();
    state.selectedPetID = "apple";
    EXPECT_EQ(currentPet(state).name, "苹果");
    EXPECT_EQ(settingsOf(state, "caishen").positiveAction, "happy");  // no stored settings: the defaults
}

TEST(PetListRules, LabelsPresetsAndPrompts) {
    EXPECT_EQ(actionLabel("jump"), "跳跃");
    EXPECT_EQ(actionLabel("runleft"), "向左跑");
    EXPECT_EQ(actionLabel("mystery"), "mystery");
    std::vector<std::string> presets;
    for (double value : scalePresets()) presets.push_back(presetText(value));
    EXPECT_EQ(presets, (std::vector<std::string>{"×0.5", "×0.75", "×1", "×1.25", "×1.5", "×2"}));
    EXPECT_EQ(multiplierText(1), "×1.00");
    EXPECT_EQ(assignPrompt("jump"), "把“跳跃”设置为");
}

TEST(PetImportTexts, BothEntryPoints) {
    using Kind = PetImportOutcome::Kind;
    struct Case {
        PetImportOutcome outcome;
        std::string store;
        std::string catalogue;
    };
    const Case cases[] = {
        {{Kind::Imported, "小鲸"}, "已导入“小鲸”并识别 9 个动作", "已导入“小鲸”"},
        {{Kind::CommandFailed, "spritesheet.webp 尺寸必须是 1536 × 1872"}, "导入失败，请检查素材文件",
         "spritesheet.webp 尺寸必须是 1536 × 1872"},
        {{Kind::OtherFailure, "桌面客户端未运行"}, "导入失败：桌面客户端未运行", "桌面客户端未运行"},
        {{Kind::OtherFailure, ""}, "导入失败，请检查素材文件", "导入失败，请检查素材文件"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(storeImportFeedback(c.outcome), c.store);
        EXPECT_EQ(catalogueImportFeedback(c.outcome), c.catalogue);
    }
}

// ---- import through a view-model -------------------------------------------

struct ImportFixture : testing::Test {
    test_support::FakeHost host;
    std::optional<std::string> folder = "/tmp/my-pet";
    int chooserOpened = 0;
    FolderChooser chooser = [this](const std::string& title, FolderAnswer answer) {
        ++chooserOpened;
        EXPECT_EQ(title, kImportFolderTitle);
        answer(folder);
    };
};

TEST_F(ImportFixture, StoreImportAddsSelectsAndReports) {
    PetStoreModel store(host.hostCalls(), chooser);
    store.link()->useOwnState(withImported());
    store.startImport();
    EXPECT_TRUE(store.importing());
    EXPECT_EQ(store.feedback(), "正在校验并复制素材…");
    store.startImport();  // ignored while busy
    EXPECT_EQ(chooserOpened, 1);
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls.front().command, "import_pet_folder");
    EXPECT_EQ(host.calls.front().requestOf<local::PetImportRequest>().sourcePath, "/tmp/my-pet");
    EXPECT_EQ(host.calls.front().requestOf<local::PetImportRequest>().builtinIds.size(), core::builtInPets().size());

    host.answerWith(Result<local::ImportedPetRecord>(local::ImportedPetRecord{"whale", "小鲸", "会喷水"}));
    EXPECT_FALSE(store.importing());
    EXPECT_EQ(store.feedback(), "已导入“小鲸”并识别 9 个动作");
    const auto& state = store.link()->state();
    EXPECT_EQ(state.selectedPetID, "whale");
    EXPECT_EQ(state.importedPets.size(), 3u);
    const QVariantMap card = store.pets()->get(store.pets()->count() - 1);  // 小鲸 (xiǎo) sorts last
    EXPECT_EQ(card.value("name").toString(), "小鲸");
    EXPECT_EQ(card.value("buttonText").toString(), "使用中");
    EXPECT_EQ(card.value("actionsLine").toString(), "已识别 9 个动作");
}

TEST_F(ImportFixture, ReimportKeepsSettingsAndFailuresChangeNothing) {
    CatalogueModel catalogue(host.hostCalls(), chooser);
    core::AppState start = withImported();
    start = core::updatePetSettings(start, "apple", core::Json{{"scale", 1.5}});
    catalogue.link()->useOwnState(start);
    catalogue.setCategory("cute");

    // Cancelled: nothing sent, nothing shown.
    folder.reset();
    catalogue.startImport();
    EXPECT_EQ(host.sent, 0u);
    EXPECT_EQ(catalogue.feedback(), "");
    EXPECT_FALSE(catalogue.importing());

    // Each failure leaves the pets as they were and says why.
    folder = "/tmp/apple";
    catalogue.startImport();
    host.answerWith<local::ImportedPetRecord>(fail("pet.json 缺少 name"));
    EXPECT_EQ(catalogue.feedback(), "pet.json 缺少 name");
    catalogue.startImport();
    host.answerWith(Result<local::ImportedPetRecord>(local::ImportedPetRecord{}));  // a record that names no pet
    EXPECT_EQ(catalogue.feedback(), "导入失败，请检查素材文件");
    EXPECT_EQ(catalogue.link()->state(), start);
    EXPECT_EQ(catalogue.category(), "cute");

    catalogue.startImport();
    host.answerWith(Result<local::ImportedPetRecord>(local::ImportedPetRecord{"apple", "青苹果", "新版"}));
    EXPECT_EQ(catalogue.feedback(), "已导入“青苹果”");
    EXPECT_EQ(catalogue.category(), "all");  // the new pet is visible
    const auto& state = catalogue.link()->state();
    ASSERT_EQ(state.importedPets.size(), 2u);
    EXPECT_EQ(currentPet(state).name, "青苹果");
    EXPECT_EQ(state.petSettings.at("apple").scale, 1.5);
}

TEST_F(ImportFixture, WithoutAChooserTheViewsDialogAnswers) {
    PetStoreModel store(host.hostCalls(), {});
    store.link()->useOwnState(withImported());
    QSignalSpy asked(&store, &PetImportModel::folderDialogRequested);
    store.startImport();
    ASSERT_EQ(asked.count(), 1);
    store.folderCancelled();
    store.folderChosen(QUrl::fromLocalFile("/tmp/late"));  // after a cancel: no longer asked for
    EXPECT_EQ(host.sent, 0u);
    store.startImport();
    store.folderChosen(QUrl::fromLocalFile("/tmp/pet folder"));
    ASSERT_EQ(host.sent, 1u);
    EXPECT_EQ(host.calls.front().requestOf<local::PetImportRequest>().sourcePath, "/tmp/pet folder");
    // Closing the dialog forgets the feedback.
    store.reset();
    EXPECT_EQ(store.feedback(), "");
}

TEST(PetStoreModelTest, CardsUseButtonsAndTone) {
    PetStoreModel store(HostCalls{}, {});
    core::AppState state = withImported();
    state.preferences.debugReturnOverrideEnabled = true;
    state.preferences.debugReturnOverrideValue = -2;
    store.link()->useOwnState(state);
    EXPECT_EQ(store.toneColor(), "#27EF91");
    const auto& builtins = core::builtInPets();
    const int robotRow = static_cast<int>(std::find_if(builtins.begin(), builtins.end(),
                                                       [](const auto& pet) { return pet.id == "robot"; }) -
                                          builtins.begin());
    const QVariantMap robot = store.pets()->get(robotRow);
    ASSERT_EQ(robot.value("petId").toString(), "robot");
    EXPECT_EQ(robot.value("buttonText").toString(), "使用中");
    EXPECT_EQ(robot.value("actionsLine").toString(), "");
    EXPECT_TRUE(robot.value("picture").toUrl().toLocalFile().endsWith(".png"));
    const QVariantMap other = store.pets()->get(robotRow == 0 ? 1 : 0);
    EXPECT_EQ(other.value("buttonText").toString(), "免费使用");
    store.use(other.value("petId").toString());
    EXPECT_EQ(store.link()->state().selectedPetID, other.value("petId").toString().toStdString());
    store.use("no-such-pet");
    EXPECT_EQ(store.link()->state().selectedPetID, other.value("petId").toString().toStdString());
}

// ---- per-pet settings -------------------------------------------------------

TEST(PetSettingsModelTest, ScalePresetStoresForTheCurrentPetOnly) {
    PetSettingsModel settings;
    settings.link()->useOwnState(core::selectPet(withImported(), "apple"));
    settings.setScale(1.25);
    EXPECT_EQ(settings.scaleText(), "×1.25");
    EXPECT_EQ(settings.link()->state().petSettings.at("apple").scale, 1.25);
    EXPECT_EQ(settings.link()->state().petSettings.at("robot").scale, 1);
    settings.setScale(1.2400001);  // a slider drag lands on its grid
    EXPECT_EQ(settings.scaleText(), "×1.25");
    settings.setScale(9);
    EXPECT_EQ(settings.scale(), 2);
}

TEST(PetSettingsModelTest, PreviewAssignAndPetChange) {
    PetSettingsModel settings;
    settings.link()->useOwnState(core::selectPet(withImported(), "apple"));
    QSignalSpy previews(&settings, &PetSettingsModel::previewChanged);
    EXPECT_EQ(settings.assignPromptText(), "把“待机”设置为");
    settings.choosePreview("jump");
    EXPECT_EQ(settings.previewToken(), 1);
    EXPECT_EQ(settings.assignPromptText(), "把“跳跃”设置为");
    settings.assign("hoverAction");
    const QVariantMap hover = settings.roleList().at(1).toMap();
    EXPECT_EQ(hover.value("label").toString(), "鼠标悬停");
    EXPECT_EQ(hover.value("actionLabel").toString(), "跳跃");
    settings.choosePreview("happy");  // not an action of this pet
    EXPECT_EQ(settings.previewActionName(), "jump");

    // Another pet with a jump keeps the preview; the robot has none.
    settings.link()->update([](core::AppState s) { return core::selectPet(std::move(s), "zebra"); });
    EXPECT_EQ(settings.previewActionName(), "jump");
    settings.link()->update([](core::AppState s) { return core::selectPet(std::move(s), "robot"); });
    EXPECT_EQ(settings.previewActionName(), "");
    EXPECT_EQ(previews.count(), 2);  // chosen, then cleared
    QStringList labels;
    for (const auto& action : settings.actionList()) labels << action.toMap().value("label").toString();
    EXPECT_EQ(labels, (QStringList{"待机", "开心", "难过"}));
    EXPECT_TRUE(settings.actionList().at(0).toMap().value("highlighted").toBool());  // primaryAction
}

}  // namespace
}  // namespace drovix::panels
