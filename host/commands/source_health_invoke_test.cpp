// drovix-invoke source_health against loopback services: every source asked
// once, its state printed as JSON.
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>

#include <nlohmann/json.hpp>

#include "host/market/market_test_support.h"
#include "host/testing/program_process.h"
#include "host/testing/test_paths.h"

namespace {

using drovix::market::testing::FakeServices;
using drovix::market::testing::readTestdata;

const QString kInvoke = QString::fromStdString(drovix::test_paths::binaryDir()) + QStringLiteral("/tools/drovix-invoke");

TEST(SourceHealthInvokeTest, ReportsEachSourceAsItAnswered) {
    FakeServices services;
    // One source in its 2026 shape, one refusing, one answering 200 with no
    // hits, and the rest not there at all (404).
    services.answer("/v1/roll/get_roll_list", 200, readTestdata("cls_roll_list.json"));
    services.answer("/get_flash_list", 502, "<html>502 Bad Gateway</html>");
    services.answer("/search/jsonp", 200, R"(cb({"result":{"passportWeb":[],"cmsArticleWebOld":[]}}))");

    drovix::testing::ProgramProcess harness;
    ASSERT_TRUE(harness.isValid());
    QProcess invoke;
    QStringList args = drovix::testing::ProgramProcess::allEndpointsAt(QString::fromStdString(services.baseUrl()));
    args << "source_health";
    ASSERT_TRUE(harness.start(invoke, kInvoke, args));
    ASSERT_TRUE(invoke.waitForFinished(60000));
    ASSERT_EQ(invoke.exitCode(), 0) << invoke.readAllStandardError().toStdString();
    const auto report = nlohmann::json::parse(invoke.readAllStandardOutput().toStdString());

    std::map<std::string, nlohmann::json> bySource;
    for (const auto& entry : report) bySource[entry.at("source")] = entry;
    ASSERT_EQ(bySource.size(), 9u);

    const auto& cls = bySource.at("cls-telegraph");
    EXPECT_EQ(cls.at("state"), "ok");
    EXPECT_EQ(cls.at("label"), "财联社电报");
    EXPECT_TRUE(cls.at("lastSuccessAt").is_number_integer());
    EXPECT_EQ(cls.at("consecutiveFailures"), 0);
    EXPECT_EQ(cls.at("lastError"), "");

    const auto& jin10 = bySource.at("jin10-flash");
    EXPECT_EQ(jin10.at("state"), "failing");
    EXPECT_EQ(jin10.at("httpStatus"), 502);
    EXPECT_EQ(jin10.at("consecutiveFailures"), 1);
    EXPECT_EQ(jin10.at("lastError"), "HTTP 502 Bad Gateway");
    EXPECT_TRUE(jin10.at("lastSuccessAt").is_null());

    const auto& search = bySource.at("eastmoney-search");
    EXPECT_EQ(search.at("state"), "formatChanged");
    EXPECT_TRUE(search.at("httpStatus").is_null());
    EXPECT_EQ(search.at("lastError"), "东方财富持仓资讯返回空结果");

    for (const char* gone : {"tencent-quote", "sina-quote", "yahoo-chart", "nasdaq-quote", "sina-roll"}) {
        EXPECT_EQ(bySource.at(gone).at("state"), "failing") << gone;
        EXPECT_EQ(bySource.at(gone).at("httpStatus"), 404) << gone;
    }
}

}  // namespace
