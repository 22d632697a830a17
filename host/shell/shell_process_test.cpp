// The program as a process: started under the test display with the
// end-to-end launcher, driven through its tray and a second start.
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <fstream>

#include "host/testing/program_process.h"
#include "host/testing/test_paths.h"

namespace {

const QString kLauncher = (QString::fromStdString(drovix::test_paths::binaryDir()) + QStringLiteral("/tools/tazzle-e2e"));
const QString kInvoke = (QString::fromStdString(drovix::test_paths::binaryDir()) + QStringLiteral("/tools/drovix-invoke"));

// gtest builds a new fixture, and with it a new harness, for each test. SetUp ends the test before
// any process is started when the harness is not valid.
class ShellProcess : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(harness.isValid()); }

    // A failed ASSERT leaves only this helper; the calling test runs on after it.
    void start(QProcess& p, const QString& program, const QStringList& args = {}) {
        ASSERT_TRUE(harness.start(p, program, args));
    }
    bool waitForLog(QProcess& p, QString& log, const QString& needle) {
        return drovix::testing::ProgramProcess::waitForLog(p, log, needle);
    }
    QString dataDir() const { return harness.dataDir(); }

    drovix::testing::ProgramProcess harness;
};

TEST_F(ShellProcess, OneInstanceFourWindowsAndTrayQuitEndsWithCodeZero) {
    QProcess first;
    start(first, kLauncher);
    QString log;
    ASSERT_TRUE(waitForLog(first, log, "set-up done")) << log.toStdString();
    // The window lines are looked up without another wait, so they must already be in the log when
    // "set-up done" appears.
    EXPECT_TRUE(log.contains("window \"pet\" created visible= true")) << log.toStdString();
    for (const char* label : {"preferences", "debug", "compact-popover"})
        EXPECT_TRUE(log.contains(QStringLiteral("window \"%1\" created visible= false").arg(label))) << label;

    // A second start hands over to the first and ends with code 0.
    QProcess second;
    // The first copy is still running here and holds the local socket, which is what makes this
    // start hand over instead of opening windows of its own.
    start(second, kLauncher);
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    // The exit code alone does not show that the message arrived; the first copy's log does.
    EXPECT_TRUE(waitForLog(first, log, "bring to front \"pet\"")) << log.toStdString();

    // The word after `tray` is the menu id that TrayController::handleMenuItem compares, so
    // `settings` ends in bringToFront for the preferences window.
    first.write("tray settings\n");
    EXPECT_TRUE(waitForLog(first, log, "bring to front \"preferences\"")) << log.toStdString();

    first.write("tray quit\n");
    ASSERT_TRUE(first.waitForFinished(10000));
    // exitCode has a meaning only after a normal exit, so the exit status is checked as well.
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
}

TEST_F(ShellProcess, DamagedStoreIsKeptAsideAndTheProgramStillStarts) {
    // ofstream does not create folders, so the data folder has to be there before the store is
    // written.
    QDir().mkpath(dataDir());
    // The JSON stops inside the state object, so it cannot be parsed. The stream is a temporary
    // and is closed at the end of this statement, before the program starts.
    std::ofstream((dataDir() + "/drovix.json").toStdString()) << "{\"drovix-state-v1\": {";
    QProcess program;
    // The quit is asked for on the command line, so the test only waits for the end and then reads
    // the whole log at once.
    start(program, kLauncher, {"--tray", "quit@1500"});
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitCode(), 0);
    const QString log = QString::fromUtf8(program.readAllStandardError());
    EXPECT_TRUE(log.contains("已另存为")) << log.toStdString();
    // The end of the kept file's name is not fixed, hence the pattern. Exactly one copy may exist,
    // and its bytes must equal the damaged text written above.
    const auto kept = QDir(dataDir()).entryList({"drovix.json.damaged-*"});
    ASSERT_EQ(kept.size(), 1);
    std::ifstream in((dataDir() + "/" + kept.front()).toStdString());
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "{\"drovix-state-v1\": {");
}

TEST_F(ShellProcess, ARestoreKilledHalfwayIsFinishedBeforeTheStoreIsRead) {
    // As a kill after the first rename leaves it: the store gone aside, the
    // new one still staged, the journal naming both.
    const std::string data = dataDir().toStdString();
    const auto write = [](const std::string& path, const std::string& bytes) {
        QDir().mkpath(QFileInfo(QString::fromStdString(path)).path());
        std::ofstream(path) << bytes;
    };
    // The store set aside has an empty positions list and the staged one holds a single position,
    // so the two can be told apart afterwards. No drovix.json is written in the data folder
    // itself.
    write(data + "/恢复前-20260310-180000/drovix.json", R"({"drovix-state-v1":{"version":1,"positions":[]}})");
    write(data + "/.restore-staging/drovix.json",
          R"({"drovix-state-v1":{"version":1,"positions":[{"id":"restored","name":"恢复的持仓","symbol":"SH600519","value":100}]}})");
    write(data + "/.restore-journal.json",
          R"({"version":1,"direction":"restore","asideFolder":"恢复前-20260310-180000","entries":[{"name":"drovix.json","staged":true}]})");
    QProcess program;
    start(program, kLauncher, {"--tray", "quit@1500"});
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitCode(), 0);
    const QString log = QString::fromUtf8(program.readAllStandardError());
    EXPECT_TRUE(log.contains("已在启动时完成")) << log.toStdString();
    std::ifstream in(data + "/drovix.json");
    // This name occurs only in the staged file. Finding it in drovix.json shows that the staged
    // store was moved into place, not the one set aside or a new empty one.
    EXPECT_NE(std::string(std::istreambuf_iterator<char>(in), {}).find("恢复的持仓"), std::string::npos);
    // With the journal and the staging folder gone, the next start finds no restore left to
    // finish.
    EXPECT_FALSE(QFileInfo::exists(dataDir() + "/.restore-journal.json"));
    EXPECT_FALSE(QFileInfo::exists(dataDir() + "/.restore-staging"));
}

// Exit code 0 goes with a result on stdout and 1 with an error from the command on stderr. Code 2
// covers arguments that are not JSON, an unknown endpoint name and a call without a command; for
// it only the code is compared.
TEST_F(ShellProcess, InvokePrintsResultsAndErrorsWithExitCodes) {
    struct Case {
        QStringList args;
        int code;
        QString out;  // stdout for 0, stderr for 1 (the error text alone)
    };
    // The second case leaves out two keys, overnightSymbols and activeUsSymbols, yet the expected
    // text names only the first.
    const QList<Case> cases = {
        {{"fetch_quotes", R"({"symbols":[],"overnightSymbols":[],"activeUsSymbols":[]})"}, 0, "{}\n"},
        {{"fetch_quotes", R"({"symbols":[]})"},
         1,
         "invalid args `overnightSymbols` for command `fetch_quotes`: command fetch_quotes missing required key "
         "overnightSymbols\n"},
        {{"fetch_quotes", R"({"symbols":"SH600519","overnightSymbols":[],"activeUsSymbols":[]})"},
         1,
         "invalid args `symbols` for command `fetch_quotes`: invalid type: string \"SH600519\", expected a "
         "sequence\n"},
        {{"no_such_command"}, 1, "command no_such_command not found\n"},
        {{"fetch_quotes", "{not json"}, 2, ""},
        {{"--endpoint", "nowhere=http://127.0.0.1:1", "fetch_quotes"}, 2, ""},
        {{}, 2, ""},
    };
    for (const auto& c : cases) {
        QProcess invoke;
        start(invoke, kInvoke, c.args);
        ASSERT_TRUE(invoke.waitForFinished(20000));
        EXPECT_EQ(invoke.exitCode(), c.code) << c.args.join(' ').toStdString();
        if (c.code == 0) EXPECT_EQ(invoke.readAllStandardOutput().toStdString(), c.out.toStdString());
        if (c.code == 1) {
            EXPECT_EQ(invoke.readAllStandardError().toStdString(), c.out.toStdString());
            // A failed command must leave stdout empty, so that a caller reading it does not take
            // an error for a result.
            EXPECT_TRUE(invoke.readAllStandardOutput().isEmpty());
        }
    }
}

}  // namespace
