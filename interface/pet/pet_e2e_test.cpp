// The program end to end: quotes served on the loopback interface reach the
// pet's badge as the weighted return of the holdings, and the tray's quit
// saves them and ends the process with code 0. News served the same way is
// notified through the session's notification server once the baseline is
// set, and activating the notice opens its link.
#include <QCoreApplication>
#include <QDateTime>
#include <QDBusConnection>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include "host/testing/loopback_server.h"
#include "host/testing/program_process.h"
#include "host/testing/test_paths.h"
#include "pet/fake_notification_server.h"

namespace {

const QString kLauncher = (QString::fromStdString(drovix::test_paths::binaryDir()) + QStringLiteral("/tools/tazzle-e2e"));
const QString kScreenshot = (QString::fromStdString(drovix::test_paths::binaryDir()) + QStringLiteral("/interface/pet/pet-window.png"));

// The sample holdings without snapshots, so the served quotes count whatever
// the markets' sessions are when the test runs.
constexpr char kStoredState[] = R"({"drovix-state-v1": {"version": 1, "markets": {}, "positions": [
  {"id": "position-sh600519", "name": "贵州茅台", "symbol": "SH600519", "value": 52000, "manualChangePercent": 2.35},
  {"id": "position-sz300750", "name": "宁德时代", "symbol": "SZ300750", "value": 38000, "manualChangePercent": 0.42},
  {"id": "position-hk00700", "name": "腾讯控股", "symbol": "HK00700", "value": 26000, "manualChangePercent": -1.15}]}})";

// (52000 × 1 + 38000 × −2 + 26000 × 3) / 116000 = 0.4655…
constexpr char kQuoteBody[] =
    "v_s_sh600519=\"1~Moutai~600519~1700.00~17.00~1.00~21865~315730~~18102.53~GP-A~\";\n"
    "v_s_sz300750=\"51~CATL~300750~250.00~-5.10~-2.00~1000~2000~~9000~GP-A~\";\n"
    "v_s_hk00700=\"100~Tencent~00700~480.000~14.000~3.00~14567890~5534567~~35000.1~GP~\";\n"
    "v_s_sh000001=\"1~SSE~000001~3300.00~33.00~1.01~1~1~~1~ZS~\";\n";

class PetEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(harness.isValid());
        QDir().mkpath(dataDir());
        std::ofstream((dataDir() + "/drovix.json").toStdString()) << kStoredState;
        server.http().Get(R"(/q=.*)", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(kQuoteBody, "text/plain; charset=GBK");
        });
    }

    QString dataDir() const { return harness.dataDir(); }

    void start(QProcess& program) {
        ASSERT_TRUE(harness.start(program, kLauncher,
                                  drovix::testing::ProgramProcess::allEndpointsAt(QString::fromStdString(server.baseUrl()))));
    }

    bool waitForLog(QProcess& p, const QString& needle) {
        return drovix::testing::ProgramProcess::waitForLog(p, log, needle);
    }

    drovix::testing::ProgramProcess harness;
    drovix::testing::LoopbackServer server;
    QString log;
};

TEST_F(PetEndToEnd, BadgeShowsTheWeightedReturnOfServedQuotesAndQuitSavesThem) {
    QProcess program;
    start(program);
    ASSERT_TRUE(waitForLog(program, "badge +0.47% hydrated")) << log.toStdString();

    QFile::remove(kScreenshot);
    program.write(("screenshot " + kScreenshot + "\n").toUtf8());
    ASSERT_TRUE(waitForLog(program, "screenshot saved")) << log.toStdString();
    const QImage shot(kScreenshot);
    ASSERT_FALSE(shot.isNull());
    // The badge's pill, 18 px above the bottom edge, in the rise colour.
    const QColor pill = shot.pixelColor(shot.width() / 2 - 25, shot.height() - 18 - 3);
    EXPECT_GT(pill.red(), 0xE0) << pill.name(QColor::HexArgb).toStdString();
    EXPECT_LT(pill.green(), 0x60);

    program.write("tray quit\n");
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    log += QString::fromUtf8(program.readAllStandardError());
    EXPECT_TRUE(log.contains("drovix.pet: exit")) << log.toStdString();

    std::ifstream stored((dataDir() + "/drovix.json").toStdString());
    const auto json = nlohmann::json::parse(stored, nullptr, false);
    ASSERT_FALSE(json.is_discarded());
    const auto& markets = json["drovix-state-v1"]["markets"];
    EXPECT_EQ(markets["position-sh600519"]["currentPrice"], 1700);
    EXPECT_EQ(markets["position-hk00700"]["changePercent"], 3);
    EXPECT_EQ(json["drovix-state-v1"]["indices"][0]["price"], 3300);

    // The pet asked for the indices first, then the holdings, in one request.
    bool askedInOrder = false;
    for (const auto& request : server.requests())
        if (request.path.rfind("/q=s_sh000001,", 0) == 0 && request.path.find("s_sh600519") != std::string::npos)
            askedInOrder = true;
    EXPECT_TRUE(askedInOrder);
}

// One off-exchange fund beside a stock; the fund services answer for today
// (Beijing), so whatever the hour the day's published value is what counts.
constexpr char kFundState[] = R"({"drovix-state-v1": {"version": 1, "markets": {}, "positions": [
  {"id": "position-sh600519", "name": "贵州茅台", "symbol": "SH600519", "value": 50000},
  {"id": "position-of161725", "name": "招商中证白酒指数(LOF)A", "symbol": "OF161725", "value": 50000}]}})";

TEST_F(PetEndToEnd, AFundHoldingCountsWithItsPublishedValue) {
    std::ofstream((dataDir() + "/drovix.json").toStdString()) << kFundState;
    const std::string today =
        QDateTime::currentDateTimeUtc().addSecs(8 * 3600).date().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    server.http().Get("/mm/newCore/FundValuationLast", [today](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"success":true,"errorCode":0,"data":[{"FCODE":"161725","SHORTNAME":"招商中证白酒指数(LOF)A",)"
                        R"("GSZ":0.81,"GSZZL":1.25,"GZTIME":")" + today + R"( 14:30","NAV":0.8,"PDATE":"2026-01-05"}]})",
                        "application/json");
    });
    server.http().Get("/f10/lsjz", [today](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"Data":{"LSJZList":[{"FSRQ":")" + today +
                            R"(","DWJZ":"0.8200","JZZZL":"3.00"}]},"ErrCode":0,"ErrMsg":null,"TotalCount":1})",
                        "application/json");
    });

    QProcess program;
    start(program);
    // (50000 × 1 + 50000 × 3) / 100000
    ASSERT_TRUE(waitForLog(program, "badge +2.00%")) << log.toStdString();
    program.write("tray quit\n");
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitCode(), 0);

    std::ifstream stored((dataDir() + "/drovix.json").toStdString());
    const auto json = nlohmann::json::parse(stored, nullptr, false);
    ASSERT_FALSE(json.is_discarded());
    const auto& fund = json["drovix-state-v1"]["markets"]["position-of161725"];
    EXPECT_EQ(fund["currentPrice"], 0.82);
    EXPECT_EQ(fund["fundFigure"], "published");
    EXPECT_EQ(fund["fundFigureTime"], today);
    bool askedTheHistory = false;
    for (const auto& request : server.requests()) {
        if (request.path.starts_with("/q="))
            EXPECT_EQ(request.path.find("161725"), std::string::npos) << "a fund asked as a quote: " << request.path;
        askedTheHistory = askedTheHistory || request.path.starts_with("/f10/lsjz?fundCode=161725&");
    }
    EXPECT_TRUE(askedTheHistory);
}

// One flash news source, pushing at most once a minute.
constexpr char kNewsState[] = R"({"drovix-state-v1": {"version": 1, "positions": [
  {"id": "position-sh600519", "name": "贵州茅台", "symbol": "SH600519", "value": 52000}],
  "preferences": {"newsProviders": ["jin10Flash"], "newsHoldingsOnly": false, "newsPushIntervalMinutes": 1,
                  "notificationsEnabled": true, "liveBroadcastEnabled": false}}})";

constexpr char kBaselineNews[] =
    R"({"data":[{"id":7,"time":"2026-12-14 09:30:00","important":0,"data":{"content":"央行开展逆回购操作"}}]})";
constexpr char kLaterNews[] =
    R"({"data":[{"id":8,"time":"2026-12-14 09:31:00","important":1,"data":{"content":"沪指午后拉升涨超1%"}},)"
    R"({"id":7,"time":"2026-12-14 09:30:00","important":0,"data":{"content":"央行开展逆回购操作"}}]})";

TEST_F(PetEndToEnd, StoryAfterTheSilentBaselineIsNotifiedAndActivationOpensItsLink) {
    if (!QDBusConnection::sessionBus().isConnected()) GTEST_SKIP() << "no session bus (run under test-session.sh)";
    drovix::pet::testing::FakeNotificationServer notifications;
    QDBusConnection notificationBus = notifications.registerOnSessionBus();
    ASSERT_TRUE(notificationBus.isConnected());
    std::ofstream((dataDir() + "/drovix.json").toStdString()) << kNewsState;

    std::atomic<int> fetches{0};
    server.http().Get("/get_flash_list", [&fetches](const httplib::Request&, httplib::Response& res) {
        const int n = ++fetches;
        // A later answer lands a little after the minute since the baseline,
        // so the push interval has surely passed.
        if (n > 1) std::this_thread::sleep_for(std::chrono::milliseconds(800));
        res.set_content(n == 1 ? kBaselineNews : kLaterNews, "application/json");
    });

    QProcess program;
    start(program);
    // The notification server lives in this process: its calls need our event loop.
    auto waitFor = [&](const std::function<bool()>& done, int ms) {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            program.waitForReadyRead(20);
            log += QString::fromUtf8(program.readAllStandardError());
        }
        return done();
    };
    ASSERT_TRUE(waitFor([&] { return fetches >= 1; }, 30000)) << log.toStdString();
    ASSERT_TRUE(waitFor([&] { return !notifications.shown.empty(); }, 150000)) << log.toStdString();
    EXPECT_GE(fetches, 2);  // the baseline notified nothing
    ASSERT_EQ(notifications.shown.size(), 1u);
    EXPECT_EQ(notifications.shown[0].summary, QStringLiteral("金十快讯 · 最新资讯"));
    EXPECT_EQ(notifications.shown[0].body, QStringLiteral("沪指午后拉升涨超1%"));

    emit notifications.ActionInvoked(101, QStringLiteral("default"));
    EXPECT_TRUE(waitFor([&] { return log.contains("open-url https://flash.jin10.com/detail/8"); }, 10000))
        << log.toStdString();

    program.write("tray quit\n");
    EXPECT_TRUE(waitFor([&] { return program.state() == QProcess::NotRunning; }, 10000));
    notificationBus.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
    QDBusConnection::disconnectFromBus(notificationBus.name());
}

}  // namespace
