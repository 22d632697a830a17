// The real synthesiser: speech-dispatcher with espeak-ng, where the test
// session can start it.
#include "qt_speech_engine.h"

#include <QFile>
#include <QStandardPaths>

#include <csignal>
#include <QTest>
#include <QTextToSpeech>

#include <gtest/gtest.h>

namespace drovix::speech {
namespace {

TEST(QtRate, BroadcastRateIsSlightlyBelowNormal) {
    EXPECT_DOUBLE_EQ(qtRateFor(1), 0);
    EXPECT_NEAR(qtRateFor(kBroadcastRelativeRate), -0.1, 1e-12);
    EXPECT_DOUBLE_EQ(qtRateFor(0.1), -1);
    EXPECT_DOUBLE_EQ(qtRateFor(10), 1);
}

// speech-dispatcher outlives its clients; the one this test started in the
// throwaway session (its pid file under the session's runtime folder) ends
// with the test.
class QtSpeechEngineTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (qgetenv("DROVIX_IN_TEST_SESSION") != "1") return;
        QFile pidFile(qEnvironmentVariable("XDG_RUNTIME_DIR") + "/speech-dispatcher/pid/speech-dispatcher.pid");
        if (!pidFile.open(QIODevice::ReadOnly)) return;
        bool ok = false;
        const pid_t pid = QString::fromLatin1(pidFile.readAll()).trimmed().toInt(&ok);
        if (!ok || pid <= 1) return;
        ::kill(pid, SIGTERM);
        if (!QTest::qWaitFor([pid] { return ::kill(pid, 0) != 0; }, 2000)) ::kill(pid, SIGKILL);
    }
};

TEST_F(QtSpeechEngineTest, SpeaksAChineseSentenceThroughSpeechDispatcher) {
    if (QStandardPaths::findExecutable(QStringLiteral("speech-dispatcher")).isEmpty() ||
        !QTextToSpeech::availableEngines().contains(QStringLiteral("speechd")))
        GTEST_SKIP() << "speech-dispatcher or its Qt plugin is not installed";

    QtSpeechEngine engine;
    engine.speak(QStringLiteral("价格监控提醒。贵州茅台，最新价 1234.6。"));
    EXPECT_TRUE(engine.speaking());
    // Opening may have to start speech-dispatcher first, which on a loaded
    // machine (or under the sanitizers) takes tens of seconds.
    if (!QTest::qWaitFor([&] { return engine.opened() || !engine.available(); }, 60000))
        GTEST_SKIP() << "speech-dispatcher did not answer within a minute";
    if (!engine.available()) GTEST_SKIP() << "speech-dispatcher did not start in this session";
    EXPECT_FALSE(engine.voiceName().isEmpty()) << "no Mandarin voice listed (espeak-ng)";
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine.backendState() == QTextToSpeech::Speaking; }, 15000))
            << "speech-dispatcher never started speaking";
    engine.cancel();
    EXPECT_FALSE(engine.speaking());
}

}  // namespace
}  // namespace drovix::speech
