// The real synthesiser: speech-dispatcher with espeak-ng, where the test
// session can start it.
#include "speech/qt_speech_engine.h"

#include <QFile>
#include <QStandardPaths>
#include <QTest>
#include <QTextToSpeech>

#include <gtest/gtest.h>

#include <csignal>
#include <mutex>

#include "speech/broadcast_session.h"
#include "speech/speech_settings.h"
#include "speech/speech_test_support.h"

namespace drovix::speech {
namespace {

TEST(QtRate, BroadcastRateIsSlightlyBelowNormal) {
    EXPECT_DOUBLE_EQ(qtRateFor(1), 0);
    EXPECT_NEAR(qtRateFor(kBroadcastRelativeRate), -0.1, 1e-12);
    EXPECT_DOUBLE_EQ(qtRateFor(0.1), -1);
    EXPECT_DOUBLE_EQ(qtRateFor(10), 1);
}

TEST(ReopenDelay, DoublesFromHalfAMinuteUpToTenMinutes) {
    EXPECT_EQ(reopenDelay(1), 30'000);
    EXPECT_EQ(reopenDelay(2), 60'000);
    EXPECT_EQ(reopenDelay(3), 120'000);
    EXPECT_EQ(reopenDelay(6), 600'000);
    EXPECT_EQ(reopenDelay(1000), 600'000);
}

// A synthesiser whose opening fails as often as asked and then works. It
// fails on the speech thread, so the failure is known only after the text
// was handed over.
struct ScriptedSynth {
    std::mutex lock;
    int failuresLeft = 1;
    int opens = 0;
    QStringList said;
};

class ScriptedBackend final : public SpeechBackend {
public:
    explicit ScriptedBackend(std::shared_ptr<ScriptedSynth> synth) : synth_(std::move(synth)) {}
    Result<QString> open() override {
        const std::lock_guard guard(synth_->lock);
        ++synth_->opens;
        if (synth_->failuresLeft > 0) {
            --synth_->failuresLeft;
            return fail("speech-dispatcher did not answer");
        }
        return QStringLiteral("Mandarin");
    }
    void say(const QString& text) override {
        const std::lock_guard guard(synth_->lock);
        synth_->said.append(text);
    }
    void stop() override {}

private:
    std::shared_ptr<ScriptedSynth> synth_;
};

class FailingOpen : public ::testing::Test {
protected:
    int opens() {
        const std::lock_guard guard(synth->lock);
        return synth->opens;
    }
    QStringList said() {
        const std::lock_guard guard(synth->lock);
        return synth->said;
    }

    std::shared_ptr<ScriptedSynth> synth = std::make_shared<ScriptedSynth>();
    core::ManualTimeline time{1'000'000};
    QtSpeechEngine engine{[synth = synth] { return std::make_unique<ScriptedBackend>(synth); }, time};
    FixedOutputMonitor monitor{{"Speakers", false}};
    Speaker speaker{&engine, &monitor};
};

TEST_F(FailingOpen, NewsStaysUnspokenUntilALaterOpenSucceeds) {
    const auto item = [](int n) {
        return testing::newsItem("jin10-" + std::to_string(n), "2026-05-01T01:0" + std::to_string(n) + ":00.000Z",
                                 true, "快讯" + std::to_string(n));
    };
    core::AppState state;
    state.preferences.liveBroadcastEnabled = true;
    state.preferences.headphonesOnly = false;
    state.preferences.broadcastReturnsEnabled = false;
    BroadcastSession session{&speaker};
    session.observe(state, 0);

    state.news = {item(1)};
    session.observe(state, 0);
    EXPECT_EQ(session.inFlight().count("jin10-1"), 1u);
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.inFlight().empty(); }, 10000));
    EXPECT_TRUE(session.spoken().empty()) << "counted as spoken though the synthesiser never opened";
    EXPECT_FALSE(engine.available());
    EXPECT_FALSE(engine.problem().isEmpty());

    // Within the back-off nothing is tried; the items wait.
    state.news.push_back(item(2));
    session.observe(state, 0);
    EXPECT_TRUE(session.inFlight().empty());
    EXPECT_TRUE(session.spoken().empty());
    EXPECT_EQ(opens(), 1);

    time.advance(reopenDelay(1));
    EXPECT_TRUE(engine.available());
    state.news.push_back(item(3));
    session.observe(state, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.spoken().size() == 3; }, 10000));
    EXPECT_EQ(opens(), 2);
    ASSERT_EQ(said().size(), 1);
    EXPECT_EQ(said().front().toStdString(),
              "最新资讯，来源金十数据，快讯1。最新资讯，来源金十数据，快讯2。最新资讯，来源金十数据，快讯3。");
    EXPECT_TRUE(engine.problem().isEmpty());
}

TEST_F(FailingOpen, ThePreviewSaysWhyItIsSilent) {
    synth->failuresLeft = 2;
    SpeechSettings settings{&speaker};
    core::AppState state;
    state.preferences.headphonesOnly = false;

    EXPECT_TRUE(settings.preview(state, 0));  // handed over; the open fails afterwards
    EXPECT_EQ(settings.previewNote(), "");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !settings.previewNote().isEmpty(); }, 10000));
    EXPECT_EQ(settings.previewNote(), QStringLiteral("试听没有声音：无法打开语音合成（speech-dispatcher），稍后会自动重试"));

    EXPECT_FALSE(settings.preview(state, 0));  // within the back-off: silent at once, and says why
    EXPECT_EQ(settings.previewNote(), QStringLiteral("试听没有声音：无法打开语音合成（speech-dispatcher），稍后会自动重试"));

    time.advance(reopenDelay(1));
    EXPECT_TRUE(settings.preview(state, 0));
    EXPECT_EQ(settings.previewNote(), "");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !settings.previewNote().isEmpty(); }, 10000));  // fails again
    EXPECT_FALSE(engine.available());
    time.advance(reopenDelay(2) - 1);
    EXPECT_FALSE(engine.available());  // the back-off doubled
    time.advance(1);
    EXPECT_TRUE(settings.preview(state, 0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine.opened(); }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return said().size() == 1; }, 10000));
    EXPECT_EQ(settings.previewNote(), "");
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
    engine.speak(QStringLiteral("价格监控提醒。贵州茅台，最新价 1234.6。"), {});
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
