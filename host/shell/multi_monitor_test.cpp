// The pet on a desktop of several monitors of different sizes: Weston draws
// three outputs on the test's X server and its XWayland shows them to the
// program as three RandR monitors. The pet comes back on the monitor it was
// left on, clamped whole onto it; its popover opens there; a spot on a
// monitor that is gone brings it back onto the primary one. (Monitors of
// different scale factors are covered by the geometry rules' own tests:
// Weston's window manager reparents a mapped X window that Qt resizes for a
// new scale factor, which no desktop the pet is meant for does.)
#include <gtest/gtest.h>

#include <QPoint>
#include <QRect>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include "host/testing/program_process.h"
#include "host/testing/test_paths.h"
#include "host/testing/weston_session.h"

namespace drovix {
namespace {

using testing::ProgramProcess;
using testing::WestonSession;

const QRect kLeft(0, 0, 1920, 1080);
const QRect kMiddle(1920, 0, 1280, 1024);
const QRect kRight(3200, 0, 1024, 768);

struct Geometry {
    QRect frame;
    QString screen;
};

class MultiMonitor : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "needs the test session's X server";
    }

    void TearDown() override {
        stopProgram();
        weston.stop();
    }

    bool startDesktop(const std::vector<QSize>& outputs) {
        const auto display = weston.startOutputs(outputs);
        if (!display || display->isEmpty()) return false;
        xDisplay = *display;
        return true;
    }

    bool startProgram() {
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), xDisplay);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("XDG_SESSION_TYPE"));
        env.remove(QStringLiteral("QT_SCALE_FACTOR"));
        env.remove(QStringLiteral("QT_SCREEN_SCALE_FACTORS"));
        log.clear();
        if (!home.start(program, (QString::fromStdString(drovix::test_paths::binaryDir()) + QStringLiteral("/tools/tazzle-e2e")),
                        ProgramProcess::allEndpointsAt(QStringLiteral("http://127.0.0.1:9")), env))
            return false;
        return ProgramProcess::waitForLog(program, log, QStringLiteral("set-up done"));
    }

    void stopProgram() {
        if (program.state() == QProcess::NotRunning) return;
        program.write("tray quit\n");
        if (!program.waitForFinished(10000)) {
            program.kill();
            program.waitForFinished(2000);
        }
    }

    // Asks a few times: the window manager places windows a moment after
    // they are asked to move.
    std::optional<Geometry> geometryOf(const QString& label) {
        static const QRegularExpression line(
            QStringLiteral("geometry (\\S+) (-?\\d+) (-?\\d+) (\\d+) (\\d+) visible=\\d on-top=\\d platform=\\S+ screen=(\\S*)"));
        const qsizetype from = log.size();
        program.write(QStringLiteral("geometry %1\n").arg(label).toUtf8());
        const QString needle = QStringLiteral("geometry %1 ").arg(label);
        // The whole line, not just its start.
        for (int i = 0; i < 100; ++i) {
            const qsizetype at = log.indexOf(needle, from);
            if (at >= 0 && log.indexOf('\n', at) >= 0) break;
            program.waitForReadyRead(100);
            log += QString::fromUtf8(program.readAllStandardError());
        }
        const auto match = line.match(log, log.indexOf(needle, from));
        if (!match.hasMatch()) return std::nullopt;
        return Geometry{QRect(match.captured(2).toInt(), match.captured(3).toInt(), match.captured(4).toInt(),
                              match.captured(5).toInt()),
                        match.captured(6)};
    }

    // Waits for the window to stand at `topLeft` (or anywhere, without one).
    std::optional<Geometry> settledGeometry(const QString& label, std::optional<QPoint> topLeft = std::nullopt) {
        std::optional<Geometry> g;
        for (int i = 0; i < 30; ++i) {
            g = geometryOf(label);
            if (g && (!topLeft || g->frame.topLeft() == *topLeft)) break;
            QThread::msleep(100);
        }
        return g;
    }

    // The spot the pet was last left on, as the program stores it.
    bool leavePetAt(QPoint physical) {
        if (!QDir().mkpath(home.dataDir())) return false;
        QFile file(home.dataDir() + QStringLiteral("/local-storage.json"));
        const QString position = QStringLiteral("{\\\"x\\\":%1,\\\"y\\\":%2}").arg(physical.x()).arg(physical.y());
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
               file.write(QStringLiteral("{\"drovix-main-compact-position-v1\": \"%1\"}").arg(position).toUtf8()) > 0;
    }

    ProgramProcess home;
    WestonSession weston{home.homePath() + QStringLiteral("/runtime")};
    QProcess program;
    QString log;
    QString xDisplay;
};

TEST_F(MultiMonitor, ThePetComesBackOnItsMonitorAndItsPopoverOpensThere) {
    ASSERT_TRUE(startDesktop({kLeft.size(), kMiddle.size(), kRight.size()})) << "Weston with three outputs did not start";
    ASSERT_TRUE(startProgram()) << qPrintable(log);

    // First start: the bottom-right corner of the primary (left) monitor.
    const auto first = settledGeometry(QStringLiteral("pet"));
    ASSERT_TRUE(first) << qPrintable(log);
    const QSize pet = first->frame.size();
    EXPECT_EQ(first->screen, QStringLiteral("XWAYLAND0"));
    EXPECT_EQ(first->frame.topLeft(), QPoint(kLeft.right() + 1 - pet.width() - 34, kLeft.bottom() + 1 - pet.height() - 44));

    // Left on the middle monitor, then on the right one: it comes back there,
    // and again at the start after that.
    for (const auto& [spot, screen] : {std::pair{QPoint(2120, 200), QStringLiteral("XWAYLAND1")},
                                       std::pair{QPoint(3500, 300), QStringLiteral("XWAYLAND2")}}) {
        stopProgram();
        ASSERT_TRUE(leavePetAt(spot));
        for (int start = 0; start < 2; ++start) {
            ASSERT_TRUE(startProgram()) << qPrintable(log);
            const auto again = settledGeometry(QStringLiteral("pet"), spot);
            ASSERT_TRUE(again) << qPrintable(log);
            EXPECT_EQ(again->frame.topLeft(), spot) << qPrintable(screen) << " start " << start;
            EXPECT_EQ(again->screen, screen);
            stopProgram();
        }
    }

    // Hanging over the middle monitor's bottom-right edges with its centre
    // still on it: pulled whole onto that monitor, not onto its neighbour.
    ASSERT_TRUE(leavePetAt({3050, 900}));
    ASSERT_TRUE(startProgram()) << qPrintable(log);
    const QPoint clamped(kMiddle.right() + 1 - pet.width(), kMiddle.bottom() + 1 - pet.height());
    const auto pulled = settledGeometry(QStringLiteral("pet"), clamped);
    ASSERT_TRUE(pulled) << qPrintable(log);
    EXPECT_EQ(pulled->frame.topLeft(), clamped);
    EXPECT_EQ(pulled->screen, QStringLiteral("XWAYLAND1"));

    // The popover opens beside the pet on the pet's monitor.
    program.write("invoke pet petController compactPopoverWanted positions\n");
    const auto popover = settledGeometry(QStringLiteral("compact-popover"));
    ASSERT_TRUE(popover) << qPrintable(log);
    EXPECT_EQ(popover->screen, QStringLiteral("XWAYLAND1"));
    EXPECT_TRUE(kMiddle.contains(popover->frame)) << popover->frame.x() << "," << popover->frame.y();
    EXPECT_FALSE(popover->frame.intersects(pulled->frame));
}

TEST_F(MultiMonitor, APetLeftOnAMonitorThatIsGoneComesBackOnThePrimary) {
    // The right-hand monitor was unplugged while the program was not running.
    ASSERT_TRUE(startDesktop({kLeft.size(), kMiddle.size()})) << "Weston with two outputs did not start";
    ASSERT_TRUE(leavePetAt({3500, 300}));
    ASSERT_TRUE(startProgram()) << qPrintable(log);
    const auto back = settledGeometry(QStringLiteral("pet"));
    ASSERT_TRUE(back) << qPrintable(log);
    EXPECT_EQ(back->screen, QStringLiteral("XWAYLAND0"));
    EXPECT_EQ(back->frame.topLeft(), QPoint(kLeft.right() + 1 - back->frame.width(), 300));
}

}  // namespace
}  // namespace drovix
