// The share card's view-model against a fake host, and its dialog driven as a
// user would in a real window.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <deque>

#include <gtest/gtest.h>

#include "panels/share_card/share_card_model.h"
#include "viewkit/panel_test_support.h"

Q_IMPORT_QML_PLUGIN(Drovix_PanelsPlugin)
Q_IMPORT_QML_PLUGIN(Drovix_CorePlugin)
Q_IMPORT_QML_PLUGIN(Drovix_ControlsPlugin)

namespace drovix::panels {
namespace {

using test_support::FakeHost;

constexpr core::EpochMs kNow = 1'773'028'800'000;  // 2026-03-09

core::AppState sampleState() {
    core::AppState state;
    state.positions = {{"a", "贵州茅台", "SH600519", 30000, 3.0}, {"b", "腾讯控股", "HK00700", 10000, -1.0}};
    return state;
}

QImage imageOfDataUrl(const std::string& url) {
    EXPECT_EQ(url.rfind("data:image/png;base64,", 0), 0u);
    return QImage::fromData(QByteArray::fromBase64(QByteArray::fromStdString(url.substr(url.find(',') + 1))), "PNG");
}

struct ShareCardModelTest : testing::Test {
    void SetUp() override { model.link()->useOwnState(sampleState()); }
    FakeHost host;
    ShareCardModel model{host.hostCalls(), [] { return kNow; }};
};

TEST_F(ShareCardModelTest, SaveWritesTheCardThenRevealsTheSavedFile) {
    model.save();
    ASSERT_EQ(host.calls.size(), 1u);
    FakeHost::Call save = host.next();
    EXPECT_EQ(save.command, "save_share_card");
    EXPECT_EQ(imageOfDataUrl(save.requestOf<std::string>()).size(), QSize(1080, 1320));
    save.reply(Result<std::string>("/home/me/下载/啵啵鲸-晒收益-1773028800.png"));
    EXPECT_EQ(model.feedback(), kSaveDone);
    ASSERT_EQ(host.calls.size(), 1u);
    FakeHost::Call reveal = host.next();
    EXPECT_EQ(reveal.command, "reveal_in_explorer");
    EXPECT_EQ(reveal.requestOf<std::string>(), "/home/me/下载/啵啵鲸-晒收益-1773028800.png");
    reveal.reply(success());
    EXPECT_EQ(model.feedback(), kSaveDone);
}

TEST_F(ShareCardModelTest, EitherCommandFailingReadsAsSaveFailure) {
    model.save();
    host.next().reply<std::string>(fail("磁盘已满"));
    EXPECT_EQ(model.feedback(), kSaveFailed);
    EXPECT_TRUE(host.calls.empty());

    model.reset();
    model.save();
    host.next().reply(Result<std::string>("/tmp/a.png"));
    host.next().reply<Ok>(fail("no file manager"));
    EXPECT_EQ(model.feedback(), kSaveFailed);


    ShareCardModel offline{HostCalls{}, [] { return kNow; }};
    offline.save();
    EXPECT_EQ(offline.feedback(), kSaveFailed);
}

TEST_F(ShareCardModelTest, AnswerAfterTheDialogIsGoneIsIgnored) {
    auto gone = std::make_unique<ShareCardModel>(host.hostCalls(), [] { return kNow; });
    gone->save();
    gone.reset();
    host.next().reply(Result<std::string>("/tmp/a.png"));
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(ShareCardModelTest, ShareWithoutASheetIsUnavailableAndCancelKeepsTheFeedback) {
    model.share();
    EXPECT_EQ(model.feedback(), kShareFailed);

    ShareRequest seen;
    ShareOutcome outcome = ShareOutcome::Opened;
    model.setShareSheet([&](const ShareRequest& request) {
        seen = request;
        return outcome;
    });
    model.share();
    EXPECT_EQ(model.feedback(), kShareOpened);
    EXPECT_EQ(seen.title, "啵啵鲸 · 晒收益");
    EXPECT_EQ(seen.text, "我的桌面宠物替我盯盘 · 仅供炫耀，不构成投资建议");
    EXPECT_EQ(seen.fileName, "啵啵鲸-晒收益-1773028800000.png");
    EXPECT_EQ(QImage::fromData(seen.png, "PNG").size(), QSize(1080, 1320));

    outcome = ShareOutcome::Cancelled;
    model.share();
    EXPECT_EQ(model.feedback(), kShareOpened);
    outcome = ShareOutcome::Failed;
    model.share();
    EXPECT_EQ(model.feedback(), kShareFailed);
}

TEST_F(ShareCardModelTest, FollowsTheStateAndReopensWithSwitchesOff) {
    EXPECT_EQ(model.card().figures.returnText, "+2.00%");
    int repaints = 0;
    QObject::connect(&model, &ShareCardModel::cardChanged, [&] { ++repaints; });
    model.link()->update([](core::AppState state) {
        state.positions[0].manualChangePercent = -6.0;
        return state;
    });
    EXPECT_EQ(model.card().figures.returnText, "-4.75%");
    EXPECT_EQ(model.toneColor(), "#27EF91");
    EXPECT_EQ(repaints, 1);

    model.setShowAmount(true);
    model.setShowTopThree(true);
    model.share();
    model.reset();
    EXPECT_FALSE(model.showAmount());
    EXPECT_FALSE(model.showTopThree());
    EXPECT_TRUE(model.feedback().isEmpty());
}

// Outlives the window, whose card model holds on to it.
struct CardHost {
    FakeHost host;
};

class ShareCardDialogUi : public testing::Test, protected CardHost, protected test_support::WindowUser {
protected:
    void SetUp() override {
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(680, 480);
        view.setSource(QUrl(QStringLiteral("qrc:/qt-project.org/imports/Drovix/Panels/share_card/ShareCardDialog.qml")));
        ASSERT_EQ(view.status(), QQuickView::Ready) << view.errors().value(0).toString().toStdString();
        model = view.rootObject()->property("model").value<ShareCardModel*>();
        ASSERT_NE(model, nullptr);
        model->setHostCalls(host.hostCalls());
        model->link()->useOwnState(sampleState());
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    // At `x` from the item's right edge, or its centre.
    void click(const QString& name, double fromRight = -1) {
        QQuickItem* target = item(name);
        ASSERT_NE(target, nullptr) << name.toStdString();
        const double x = fromRight < 0 ? target->width() / 2 : target->width() - fromRight;
        QTest::mouseClick(&view, Qt::LeftButton, {}, target->mapToScene(QPointF(x, target->height() / 2)).toPoint());
    }

    QString feedbackText() { return item(QStringLiteral("shareFeedback"))->property("text").toString(); }

    ShareCardModel* model = nullptr;
};

TEST_F(ShareCardDialogUi, SwitchCopyAndSaveFromTheDialog) {
    click(QStringLiteral("showAmountSwitch"), 19);  // the switch sits at the row's right end
    EXPECT_TRUE(model->showAmount());
    EXPECT_FALSE(model->showTopThree());

    QGuiApplication::clipboard()->clear();
    click(QStringLiteral("copyButton"));
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(QImage::fromData(copied->data(QStringLiteral("image/png")), "PNG").size(), QSize(1080, 1320));
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(1080, 1320));
    EXPECT_EQ(feedbackText(), kCopyDone);

    click(QStringLiteral("saveButton"));
    ASSERT_EQ(host.calls.size(), 1u);
    host.next().reply(Result<std::string>("/tmp/card.png"));
    EXPECT_EQ(feedbackText(), kSaveDone);
    EXPECT_EQ(host.next().command, "reveal_in_explorer");

    click(QStringLiteral("shareButton"));
    EXPECT_EQ(feedbackText(), kShareFailed);

    // The preview is the card itself: its brand dot wears the tone.
    QQuickItem* preview = item(QStringLiteral("shareCardPreview"));
    ASSERT_NE(preview, nullptr);
    const double scale = std::min(preview->width() / 540, preview->height() / 660);
    const QPointF offset((preview->width() - 540 * scale) / 2, (preview->height() - 660 * scale) / 2);
    const QPointF dot = preview->mapToScene(offset + QPointF(36, 38) * scale);
    const QColor shown = view.grabWindow().pixelColor(dot.toPoint());
    EXPECT_GT(shown.red(), 200);
    EXPECT_LT(shown.green(), 140);

    // A narrow dialog stacks the options under the preview; every button stays inside.
    view.resize(420, 560);
    QQuickItem* save = item(QStringLiteral("saveButton"));
    ASSERT_NE(save, nullptr);
    EXPECT_LE(save->mapToScene(QPointF(save->width(), save->height())).x(), 420 - 16);
    EXPECT_LE(save->mapToScene(QPointF(save->width(), save->height())).y(), 560 - 16);

    view.rootObject()->setVisible(false);
    view.rootObject()->setVisible(true);
    EXPECT_FALSE(model->showAmount());
    EXPECT_TRUE(feedbackText().isEmpty());
}

}  // namespace
}  // namespace drovix::panels
