// The compact popover in the shell's real windows, with the pointer moved as
// a user moves it: resting on the pet opens the holdings beside it, moving
// onto the popover keeps it, leaving hides it, the news button shows the news.
#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "core/named_objects.h"
#include "host/platform/app_context.h"
#include "host/commands/command_registry.h"
#include "host/platform/dispatcher.h"
#include "host/platform/event_bus.h"
#include "host/platform/key_value_store.h"
#include "host/shell/window_labels.h"
#include "host/shell/window_manager.h"
#include "pet/popover/compact_popover_model.h"

Q_IMPORT_QML_PLUGIN(TazzlePlugin)
Q_IMPORT_QML_PLUGIN(Drovix_HostPlugin)
Q_IMPORT_QML_PLUGIN(Drovix_CorePlugin)
Q_IMPORT_QML_PLUGIN(Drovix_ControlsPlugin)
Q_IMPORT_QML_PLUGIN(Drovix_PetPlugin)
Q_IMPORT_QML_PLUGIN(Drovix_PanelsPlugin)

namespace drovix::pet {
namespace {

using namespace std::chrono_literals;

bool waitFor(const std::function<bool()>& condition, int ms = 2000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > ms) return false;
        QTest::qWait(10);
    }
    return true;
}

QQuickItem* itemWithTip(QQuickItem* root, const QString& tip) {
    if (!root) return nullptr;
    if (root->property("tip").toString() == tip && root->isVisible()) return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = itemWithTip(child, tip)) return found;
    return nullptr;
}

class PopoverUi : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        const std::filesystem::path root = dir_.path().toStdString();
        store_ = std::make_unique<KeyValueStore>(root / "drovix.json", 200ms);
        local_ = std::make_unique<KeyValueStore>(root / "local-storage.json", 200ms);
        ASSERT_TRUE(store_->load());
        ASSERT_TRUE(local_->load());
        dispatcher_ = std::make_unique<Dispatcher>(registry_);
        context_ = AppContext{&bus_, store_.get(), local_.get(), dispatcher_.get(), root};
        installed_.emplace(context_);

        windows_ = std::make_unique<WindowManager>(engine_, QUrl(QStringLiteral("qrc:/Tazzle/Main.qml")));
        context_.windows = windows_.get();
        for (const auto& spec : windowTable()) {
            if (spec.label == window_names::kPet || spec.label == window_names::kCompactPopover) {
                const Status made = windows_->ensureWindow(spec);
                ASSERT_TRUE(made) << made.error();
            }
        }
        pet_ = windows_->window(window_names::kPet);
        popover_ = windows_->window(window_names::kCompactPopover);
        ASSERT_TRUE(pet_ && popover_);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pet_));
        QCursor::setPos(awayFromBoth());
        QTest::qWait(400);  // the pet places itself after its content is made
        ASSERT_FALSE(popover_->isVisible());
    }
    void TearDown() override {
        windows_.reset();
        context_.windows = nullptr;
        installed_.reset();
    }

    QPoint awayFromBoth() const { return QPoint(5, 5); }
    CompactPopoverModel* popoverModel() const {
        return qobject_cast<CompactPopoverModel*>(core::findNamedObject(popover_->contentItem(), "compactPopover"));
    }

    QTemporaryDir dir_;
    CommandRegistry registry_;
    std::unique_ptr<KeyValueStore> store_, local_;
    EventBus bus_;
    std::unique_ptr<Dispatcher> dispatcher_;
    AppContext context_;
    std::optional<AppContext::Installation> installed_;
    QQmlApplicationEngine engine_;
    std::unique_ptr<WindowManager> windows_;
    QQuickWindow* pet_ = nullptr;
    QQuickWindow* popover_ = nullptr;
};

TEST_F(PopoverUi, HoverKeepsItOpenAcrossTheGapAndTheNewsButtonSwitchesMode) {
    // Resting on the pet: the holdings, left of the pet with the gap.
    QCursor::setPos(pet_->geometry().center());
    ASSERT_TRUE(waitFor([&] { return popover_->isVisible(); }));
    EXPECT_EQ(popover_->size(), QSize(188, 130));
    EXPECT_EQ(popover_->geometry().right() + 1 + 8, pet_->geometry().left());
    EXPECT_TRUE(popover_->flags() & Qt::WindowDoesNotAcceptFocus);  // showing it leaves the focus where it was
    ASSERT_NE(popoverModel(), nullptr);
    EXPECT_TRUE(waitFor([&] { return popoverModel()->mode() == "positions"; }));
    // Three whole 24 px rows under the header, no fourth one cut in half.
    auto* list = qobject_cast<QQuickItem*>(core::findNamedObject(popover_->contentItem(), "positionList"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->height(), 3 * 24);

    // Onto the popover: the pet's hide is cancelled.
    QCursor::setPos(popover_->geometry().center());
    QTest::qWait(600);
    EXPECT_TRUE(popover_->isVisible());

    // Off both: hidden soon after.
    QCursor::setPos(awayFromBoth());
    EXPECT_TRUE(waitFor([&] { return !popover_->isVisible(); }, 1500));

    // The news button on the pet.
    QCursor::setPos(pet_->geometry().center());
    ASSERT_TRUE(waitFor([&] { return popover_->isVisible(); }));
    QQuickItem* newsButton = nullptr;
    ASSERT_TRUE(waitFor([&] { return (newsButton = itemWithTip(pet_->contentItem(), "热门资讯")) != nullptr; }));
    const QPoint at = newsButton->mapToScene(QPointF(newsButton->width() / 2, newsButton->height() / 2)).toPoint();
    QCursor::setPos(pet_->mapToGlobal(at));
    QTest::qWait(50);
    QTest::mouseClick(pet_, Qt::LeftButton, {}, at);
    EXPECT_TRUE(waitFor([&] { return popoverModel()->mode() == "news"; }));
    EXPECT_EQ(popover_->size(), QSize(278, 322));
    EXPECT_TRUE(popover_->isVisible());
    EXPECT_EQ(popover_->geometry().right() + 1 + 8, pet_->geometry().left());

    // Expanding into the holdings panel takes the popover away at once.
    QObject* controller = core::findNamedObject(pet_->contentItem(), "petController");
    ASSERT_NE(controller, nullptr);
    QMetaObject::invokeMethod(controller, "expand");
    QTest::qWait(20);
    EXPECT_FALSE(popover_->isVisible());
}

}  // namespace
}  // namespace drovix::pet
