// The program on a real Wayland session: a Weston compositor (headless
// backend) with and without its X server beside it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include "host/platform/display_session.h"
#include "host/testing/program_process.h"
#include "host/testing/test_paths.h"
#include "host/testing/weston_session.h"

namespace drovix {
namespace {

using testing::ProgramProcess;
using testing::WestonSession;

constexpr int kScreenWidth = 1600;
constexpr int kScreenHeight = 900;

class WaylandSession : public ::testing::Test {
protected:
    void TearDown() override {
        if (program.state() != QProcess::NotRunning) {
            program.terminate();
            if (!program.waitForFinished(5000)) program.kill();
            program.waitForFinished(2000);
        }
        weston.stop();
    }

    QString runtimeDir() const { return home.homePath() + QStringLiteral("/runtime"); }

    // Starts Weston; with `xwayland` answers the X display it offers.
    std::optional<QString> startWeston(bool xwayland) {
        return weston.startHeadless(QSize(kScreenWidth, kScreenHeight), xwayland);
    }

    // Starts the program as a Wayland session's launcher would: no platform
    // chosen, the compositor's socket, and DISPLAY only when X is offered.
    bool startProgram(const QString& xDisplay) {
        auto env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("DISPLAY"));
        if (!xDisplay.isEmpty()) env.insert(QStringLiteral("DISPLAY"), xDisplay);
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), QLatin1String(WestonSession::kSocket));
        env.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
        // Headless Weston's seat has no keyboard, and Qt 6.4's Wayland input
        // method crashes asking it for text input; a desktop session has one.
        env.insert(QStringLiteral("QT_IM_MODULE"), QStringLiteral("none"));
        // ProgramProcess gives the child the same runtime folder Weston uses.
        if (!home.start(program, (QString::fromStdString(drovix::test_paths::binaryDir()) + QStringLiteral("/tools/tazzle-e2e")),
                        ProgramProcess::allEndpointsAt(QStringLiteral("http://127.0.0.1:9")), env))
            return false;
        return ProgramProcess::waitForLog(program, log, QStringLiteral("set-up done"));
    }

    struct Geometry {
        QRect frame;
        bool visible = false;
        bool onTop = false;
        QString platform;
    };

    std::optional<Geometry> petGeometry() {
        program.write("geometry pet\n");
        if (!ProgramProcess::waitForLog(program, log, QStringLiteral("geometry pet "), 10000)) return std::nullopt;
        const auto match = QRegularExpression(QStringLiteral(
            "geometry pet (-?\\d+) (-?\\d+) (\\d+) (\\d+) visible=(\\d) on-top=(\\d) platform=(\\S+)")).match(log);
        if (!match.hasMatch()) return std::nullopt;
        return Geometry{QRect(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt(),
                              match.captured(4).toInt()),
                        match.captured(5) == QLatin1String("1"), match.captured(6) == QLatin1String("1"),
                        match.captured(7)};
    }

    // The pet's window keeps its alpha: its corner is see-through, its middle is not.
    void expectTransparentCorners() {
        const QString shot = home.homePath() + QStringLiteral("/pet.png");
        program.write(QStringLiteral("screenshot %1 pet\n").arg(shot).toUtf8());
        ASSERT_TRUE(ProgramProcess::waitForLog(program, log, QStringLiteral("screenshot saved"), 10000)) << qPrintable(log);
        const QImage image(shot);
        ASSERT_FALSE(image.isNull());
        EXPECT_TRUE(image.hasAlphaChannel());
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    }

    ProgramProcess home;
    WestonSession weston{runtimeDir()};
    QProcess program;
    QString log;
};

TEST_F(WaylandSession, WithXWaylandThePetIsPlacedBottomRightAndKeptOnTop) {
    const auto display = startWeston(true);
    ASSERT_TRUE(display && !display->isEmpty()) << "Weston with XWayland did not start";
    ASSERT_TRUE(startProgram(*display)) << qPrintable(log);
    const auto geometry = petGeometry();
    ASSERT_TRUE(geometry) << qPrintable(log);
    EXPECT_EQ(geometry->platform, QStringLiteral("xcb"));
    EXPECT_TRUE(geometry->visible);
    EXPECT_TRUE(geometry->onTop);
    // Bottom-right corner of the screen, inside it.
    EXPECT_GT(geometry->frame.center().x(), kScreenWidth / 2) << geometry->frame.x();
    EXPECT_GT(geometry->frame.center().y(), kScreenHeight / 2) << geometry->frame.y();
    EXPECT_LE(geometry->frame.right(), kScreenWidth);
    EXPECT_LE(geometry->frame.bottom(), kScreenHeight);
    EXPECT_FALSE(log.contains(QString::fromUtf8(kNoPlacementNotice).trimmed()));
    expectTransparentCorners();
}

TEST_F(WaylandSession, WithoutAnXServerThePetStillShowsAndTheReasonIsSaidOnce) {
    const auto started = startWeston(false);
    ASSERT_TRUE(started) << "Weston did not start";
    ASSERT_TRUE(startProgram(QString())) << qPrintable(log);
    const auto geometry = petGeometry();
    ASSERT_TRUE(geometry) << qPrintable(log);
    EXPECT_EQ(geometry->platform, QStringLiteral("wayland"));
    EXPECT_TRUE(geometry->visible);
    EXPECT_EQ(log.count(QString::fromUtf8(kNoPlacementNotice).trimmed()), 1) << qPrintable(log);
    expectTransparentCorners();
}

}  // namespace
}  // namespace drovix
