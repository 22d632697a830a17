/*
 * Tests the way from service answers to quotes on three levels: parsers on recorded and
 * hand-written bodies, calibration and store on plain numbers, and whole fetches against a
 * loopback server. FakeServices answers by the start of the path and records the requests, so the
 * fetch tests check both the figures and what was asked. A later answer for the same path replaces
 * the earlier one, which is how a test moves from morning to evening while one store carries the
 * state. Calls to fetchFundEstimates pass a fixed clock, whereas those through CommandRegistry run
 * on the real one and avoid checks that depend on the hour.
 */
#include "host/market/fund_estimates.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "host/commands/command_registry.h"
#include "host/market/fund_calibration.h"
#include "host/market/fund_estimate_store.h"
#include "host/market/fund_sources.h"
#include "host/market/market_commands.h"
#include "host/market/market_test_support.h"

namespace drovix::market {
namespace {

using testing::CannedAnswer;
using testing::FakeServices;
using testing::readTestdata;

// 2026-12-15 10:30 in Shanghai, a Tuesday during the morning session.
const auto kMorning = std::chrono::system_clock::time_point(std::chrono::seconds(1797301800));
// Still the same Shanghai date, but past the 15:00 close, when the day's published value can be
// out.
const auto kEvening = kMorning + std::chrono::hours(10);  // 20:30

// Gives a test its own empty folder and removes it with its contents at the end, so no stored
// record leaks into another test or a later run.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "drovix-funds-XXXXXX").string();
        // mkdtemp overwrites the six X characters in place, which is why it gets the data of a
        // mutable string.
        path_ = mkdtemp(pattern.data());
    }
    ~TempFolder() {
        // With an error code remove_all reports trouble instead of throwing, and an exception
        // leaving a destructor would end the test program.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Separates a body that cannot be read, which is an error, from a readable batch without usable
// rows, which is a success with an empty list.
TEST(FundValuationParseTest, RecordedBatchAndWhatIsNoAnswer) {
    const auto batch = parsePlatformValuations(readTestdata("fund_valuation_batch.json"));
    // ASSERT stops the test here; with EXPECT the lines below would go on to read a value that is
    // not there.
    ASSERT_TRUE(batch.ok()) << batch.error();
    ASSERT_EQ(batch->size(), 3u);
    const auto& index = (*batch)[0];
    EXPECT_EQ(index.code, "161725");
    ASSERT_TRUE(index.estimate);
    EXPECT_DOUBLE_EQ(index.estimate->value, 0.8201);
    EXPECT_EQ(index.estimate->time, "2026-12-15 10:29");  // seconds dropped
    EXPECT_EQ(index.navDate, "2026-12-14");
    // Active funds: null or words where the estimate was; the last value stays.
    for (std::size_t i : {1u, 2u}) {
        EXPECT_FALSE((*batch)[i].estimate) << i;
        EXPECT_TRUE((*batch)[i].nav) << i;
    }
    EXPECT_DOUBLE_EQ(*(*batch)[2].nav, 3.512);

    // In turn: a web page, a refusal, `data` as an object instead of an array, a bare array at the
    // top, and an empty body. All end in the same error, which makes fetchValuations turn to the
    // backup.
    for (const char* failure : {"<html><body>notfound</body></html>", R"({"success":false,"errorCode":-1,"data":null})",
                                R"({"success":true,"data":{}})", R"([1,2])", ""}) {
        const auto parsed = parsePlatformValuations(failure);
        ASSERT_FALSE(parsed.ok()) << failure;
        EXPECT_EQ(parsed.error(), kFundValuationUnreadable);
    }
    // Rows with a malformed code or that are no object are skipped without spoiling the batch.
    // fetchValuations is what later turns the empty list into a failure.
    const auto empty = parsePlatformValuations(R"({"success":true,"errorCode":0,"data":[{"FCODE":"abc"},7]})");
    ASSERT_TRUE(empty.ok());
    EXPECT_TRUE(empty->empty());
}

// The parser must pick the period by its date and not by its position, and keep only stocks that
// can be quoted, since an unquotable one would add nothing to the estimate.
TEST(FundArchiveParseTest, NewestPeriodOfTheYearWithStocksOfEachMarket) {
    const auto parsed = parseDisclosedHoldings(readTestdata("fund_archive_005827.js"));
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    EXPECT_EQ(parsed->reportDate, "2026-09-30");  // listed after the older period
    std::vector<std::pair<std::string, double>> stocks;
    for (const auto& stock : parsed->stocks) stocks.emplace_back(stock.symbol, stock.weight);
    // The Beijing stock is not quoted here; the repeated row counts once.
    EXPECT_EQ(stocks, (std::vector<std::pair<std::string, double>>{
                          {"SH600519", 9.5}, {"HK00700", 8.0}, {"SZ300750", 6.5}, {"USNVDA", 1.0}}));
    EXPECT_EQ(parsed->stocks[1].name, "腾讯控股");

    // A fund without stocks is a proper answer, not a failure. Its empty table is therefore stored
    // and not fetched again the same day, where a failure would be retried.
    const auto bond = parseDisclosedHoldings(readTestdata("fund_archive_bond.js"));
    ASSERT_TRUE(bond.ok());
    EXPECT_TRUE(bond->stocks.empty());
    EXPECT_TRUE(bond->reportDate.empty());

    // An error page, content whose string is never closed, nothing at all, and a script that sets
    // another variable.
    for (const char* failure : {"<!DOCTYPE html><html>404</html>", "var apidata={ content:\"<div>cut off", "", "var x=1;"}) {
        const auto refused = parseDisclosedHoldings(failure);
        ASSERT_FALSE(refused.ok()) << failure;
        EXPECT_EQ(refused.error(), kFundArchiveUnreadable);
    }
}

// The newest row is not necessarily usable, because a day is listed before its value is out.
TEST(FundNetValueParseTest, NewestUsableRowWins) {
    const auto recorded = parseFundNetValues(readTestdata("fund_lsjz_161725.json"));
    ASSERT_TRUE(recorded);
    EXPECT_EQ(recorded->date, "2026-12-15");
    EXPECT_DOUBLE_EQ(recorded->value, 0.8215);
    EXPECT_EQ(recorded->changePercent, 1.13);

    // Wraps rows in the envelope of a real page, so each case below differs only in its rows.
    auto page = [](const std::string& rows) { return R"({"Data":{"LSJZList":[)" + rows + R"(]},"ErrCode":0})"; };
    // The first row has a date but empty figures, so the row of the 14th answers. Its empty change
    // leaves changePercent unset instead of reading as 0.
    const auto pending = parseFundNetValues(page(R"({"FSRQ":"2026-12-15","DWJZ":"","JZZZL":""},)"
                                                 R"({"FSRQ":"2026-12-14","DWJZ":"1.0500","JZZZL":""})"));
    ASSERT_TRUE(pending);
    EXPECT_EQ(pending->date, "2026-12-14");
    EXPECT_FALSE(pending->changePercent);

    // No rows, a date with slashes, an error answer where `Data` is text, and a page wrapped in a
    // function call, which is not JSON.
    EXPECT_FALSE(parseFundNetValues(page("")));
    EXPECT_FALSE(parseFundNetValues(page(R"({"FSRQ":"2026/12/14","DWJZ":"1.05"})")));
    EXPECT_FALSE(parseFundNetValues(R"({"Data":"","ErrCode":-999,"ErrMsg":"error"})"));
    EXPECT_FALSE(parseFundNetValues("jQuery123(" + page("") + ")"));
}

// The share is read out of a script, so the parser has to find the assignment and the end of its
// object before any JSON can be parsed.
TEST(FundProfileParseTest, StockShareOfTheNewestPeriod) {
    const auto share = parseStockShare(readTestdata("fund_profile_005827.js"));
    ASSERT_TRUE(share);
    EXPECT_DOUBLE_EQ(share->percent, 85.0);
    EXPECT_EQ(share->date, "2026-09-30");
    // Each body gives nothing rather than a share of 0. That matters because fetchFundEstimates
    // falls back on the assumed share when there is none, while a share of 0 would flatten the
    // estimate.
    const struct {
        const char* what;
        const char* body;
    } none[] = {
        {"a money-market fund's empty allocation", "var Data_assetAllocation = {};var x=1;"},
        {"no allocation at all", R"(var fS_code = "000009";)"},
        {"cut off", R"(var Data_assetAllocation = {"series":[{"name":"股票占净比","data":[80])"},
        {"no stock series", R"(var Data_assetAllocation = {"series":[{"name":"债券占净比","data":[80]}],"categories":["2026-09-30"]};)"},
        {"dates of another shape", R"(var Data_assetAllocation = {"series":[{"name":"股票占净比","data":[80]}],"categories":["2026Q3"]};)"},
        {"not an assignment", R"(Data_assetAllocation({"series":[]});)"},
        {"an error page", "<html>404</html>"},
    };
    for (const auto& c : none) EXPECT_FALSE(parseStockShare(c.body)) << c.what;
    // Braces inside names do not end the object early.
    const auto braces = parseStockShare(
        R"(var Data_assetAllocation = {"series":[{"name":"股票占净比 {注}","data":[70.5]}],"categories":["2026-09-30"]};)");
    ASSERT_TRUE(braces);
    EXPECT_DOUBLE_EQ(braces->percent, 70.5);
}

// These records replace a failed history, so they must meet the same demands: a value and a date
// in the usual shape, with the change optional.
TEST(TencentFundRecordTest, UnitValueChangeAndDateOfEachFund) {
    const auto records = parseTencentFundRecords(readTestdata("tencent_fund_records.txt"));
    // Two funds in one body, each found under its own code without the jj prefix.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_DOUBLE_EQ(records.at("005827").value, 2.118);
    EXPECT_EQ(records.at("005827").changePercent, 0.86);
    EXPECT_EQ(records.at("005827").date, "2026-12-15");
    // Refused records are left out of the map without an error, so one bad line cannot cost the
    // other funds theirs. The code inside a record must also match the one in its variable name.
    const struct {
        const char* what;
        const char* body;
    } refused[] = {
        {"no fund record", R"(v_s_sh600519="1~x~600519~1500~1~0.1";)"},
        {"code of another fund", R"(v_jj005827="000001~x~0~0~~1.0~1.0~0.1~2026-12-15~";)"},
        {"too few fields", R"(v_jj005827="005827~x~0~0~~1.0~1.0";)"},
        {"no value", R"(v_jj005827="005827~x~0~0~~~~~2026-12-15~";)"},
        {"a date of another shape", R"(v_jj005827="005827~x~0~0~~1.0~1.0~0.1~20261215~";)"},
        {"not quoted", R"(v_jj005827=005827~x~0~0~~1.0~1.0~0.1~2026-12-15~;)"},
        {"an error page", "<html>busy</html>"},
    };
    for (const auto& c : refused) EXPECT_TRUE(parseTencentFundRecords(c.body).empty()) << c.what;
    // A record without its change still gives the value.
    const auto bare = parseTencentFundRecords(R"(v_jj005827="005827~x~0~0~~1.0~1.0~--~2026-12-15~";)");
    // "--" in place of the change is read as no change known; the record stays.
    ASSERT_EQ(bare.size(), 1u);
    EXPECT_FALSE(bare.at("005827").changePercent);
}

TEST(FundSymbolTest, OnlyOfAndSixDigits) {
    // The prefix is matched in any case, and the zeros in front of the second code must survive.
    EXPECT_EQ(fundCodeOf("OF161725"), "161725");
    EXPECT_EQ(fundCodeOf("of000001"), "000001");
    // An exchange prefix, one digit too few, one too many, a letter among the digits, no digits,
    // and no text at all.
    for (const char* symbol : {"SZ161725", "OF16172", "OF1617250", "OF16172a", "OF", ""})
        EXPECT_FALSE(fundCodeOf(symbol)) << symbol;
}

// Covers the arithmetic without any service: first the move a set of holdings implies, then the
// scale that fits earlier estimates to what was published.
TEST(FundCalibrationTest, HoldingsMoveAndTheScaleFittedToRecentErrors) {
    // 9.5 % at +2, 8 % at +1, 6.5 % at -1: the known quarter moves +0.86 %,
    // the assumed 90 % stock share moves as they do.
    const auto move = holdingsMove({{9.5, 2}, {8, 1}, {6.5, -1}});
    ASSERT_TRUE(move);
    // The weighted sum is 19 + 8 - 6.5 = 20.5 over 24 % known, a move of about 0.854 % for the
    // stocks. Times the 90 % held in stocks that is about 0.769 % for the fund; the rest counts as
    // unmoved.
    EXPECT_NEAR(move->changePercent, 0.9 * (19 + 8 - 6.5) / 24, 1e-12);
    EXPECT_DOUBLE_EQ(move->coverage, 24);
    // With 95 % known, the known part takes the place of the assumed 90 %, so a +1 % move gives
    // 0.95 % and not 0.9 %.
    EXPECT_NEAR(holdingsMove({{60, 1}, {35, 1}})->changePercent, 0.95, 1e-12);  // more than the assumed share known
    // The same stocks under a disclosed share of 60 %: 0.6 * 20.5 / 24 = 0.5125 %.
    EXPECT_NEAR(holdingsMove({{9.5, 2}, {8, 1}, {6.5, -1}}, 60.0)->changePercent, 0.6 * 20.5 / 24, 1e-12);  // disclosed share
    // Only 9 % of the fund is known here, too little to speak for the rest, so there is no
    // estimate at all.
    EXPECT_FALSE(holdingsMove({{4, 1}, {5, 2}}));                               // a feeder fund's leftovers
    EXPECT_FALSE(holdingsMove({}));

    std::vector<EstimateError> errors;
    EXPECT_EQ(calibrate(errors), Calibration{});
    // The published moves run at 0.8 of the raw ones.
    for (int day = 1; day <= 25; ++day) {
        // Rises on odd days and falls on even ones, in varying sizes: day 1 gives 1.1, day 2 gives
        // -0.6. A fit has to cope with both signs, and a constant offset could not pass for a
        // scale.
        const double raw = day % 2 ? 1.0 + day / 10.0 : -0.5 - day / 20.0;
        char date[16];
        std::snprintf(date, sizeof date, "2026-11-%02d", day);
        errors = withError(std::move(errors), {date, raw, raw, 0.8 * raw});
    }
    // Of 25 days the last 20 are kept, so the first five fall out and the list begins on the 6th.
    ASSERT_EQ(errors.size(), kCalibrationDays);
    EXPECT_EQ(errors.front().date, "2026-11-06");
    const Calibration fitted = calibrate(errors);
    EXPECT_NEAR(fitted.scale, 0.8, 1e-12);
    EXPECT_EQ(fitted.days, 20);
    ASSERT_TRUE(fitted.meanAbsError);
    // Each error is a fifth of the raw move, about 0.385 on average over the days kept. That is
    // not yet a large error, whereas the mean of 1 in the cases below is.
    EXPECT_GT(*fitted.meanAbsError, 0.1);
    EXPECT_FALSE(fitted.largeError);

    struct Case {
        const char* what;
        std::vector<EstimateError> errors;
        double scale;
        double meanAbsError;
        bool large;
    };
    // The last figure of each entry is the published move. Two days, each off by 1, leave the
    // scale at 1. A ratio of 3 is cut to the upper bound, with an error of 2 each day. The lower
    // case has errors of 0.9, 1.8 and 1, together 3.7 over three days. With raw moves of 0 no
    // ratio exists, so the scale stays 1 while the errors of 0.2, 0.2 and 0 still count.
    const Case cases[] = {
        {"two days fit no scale", {{"2026-12-01", 1, 1, 2}, {"2026-12-02", 1, 1, 2}}, 1, 1, true},
        {"bounded above", {{"2026-12-01", 1, 1, 3}, {"2026-12-02", 1, 1, 3}, {"2026-12-03", -1, -1, -3}}, kMaxScale, 2, true},
        {"bounded below", {{"2026-12-01", 1, 1, 0.1}, {"2026-12-02", 2, 2, 0.2}, {"2026-12-03", 1, 1, 0}}, kMinScale, 3.7 / 3,
         true},
        {"flat days leave the scale", {{"2026-12-01", 0, 0, 0.2}, {"2026-12-02", 0, 0, -0.2}, {"2026-12-03", 0, 0, 0}}, 1,
         0.4 / 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Calibration got = calibrate(c.errors);
        EXPECT_NEAR(got.scale, c.scale, 1e-12);
        // A missing mean becomes -1, which no case expects, so it fails the comparison instead of
        // dereferencing an empty optional.
        EXPECT_NEAR(got.meanAbsError.value_or(-1), c.meanAbsError, 1e-12);
        EXPECT_EQ(got.largeError, c.large);
    }
    // Same date again replaces the entry.
    EXPECT_EQ(withError({{"2026-12-01", 1, 1, 2}}, {"2026-12-01", 1, 1, 1}).size(), 1u);
}

// An estimate is judged only by the value of its own day, and the two may arrive in different runs
// of the program, so the pending estimate has to survive in the file.
TEST(FundEstimateStoreTest, JudgesTheDaysLastEstimateAndKeepsItAcrossRuns) {
    TempFolder folder;
    const auto file = folder.path() / kFundEstimatesFile;
    {
        // The inner block ends this store's life before the next one opens the same file, so what
        // is read later can only come from the disk.
        FundEstimateStore store(file);
        store.putHoldings("005827", {"2026-12-15", {"2026-09-30", {{"SH600519", "贵州茅台", 9.5}}}, StockShare{85, "2026-09-30"}});
        store.noteEstimate("005827", "2026-12-15", 1.0, 1.0);
        store.noteEstimate("005827", "2026-12-15", 1.2, 1.2);  // the day's last one counts
        ASSERT_TRUE(store.save(100).ok());
    }
    FundEstimateStore later(file);
    ASSERT_TRUE(later.holdings("005827"));
    EXPECT_EQ(later.holdings("005827")->holdings.reportDate, "2026-09-30");
    ASSERT_TRUE(later.holdings("005827")->stockShare);
    EXPECT_DOUBLE_EQ(later.holdings("005827")->stockShare->percent, 85);
    later.notePublished("005827", "2026-12-14", 0.5);  // another day: judges nothing
    // The value of the 14th finds no estimate of that day, and the pending one of the 15th must
    // remain for its own value.
    EXPECT_EQ(later.calibration("005827").days, 0);
    later.notePublished("005827", "2026-12-15", 0.8);
    const auto judged = later.calibration("005827");
    EXPECT_EQ(judged.days, 1);
    // |1.2 - 0.8| = 0.4. Had the first estimate of the day been kept, the error would be 0.2.
    EXPECT_NEAR(*judged.meanAbsError, 0.4, 1e-12);
    // A second publication of the same day is not a second error.
    later.notePublished("005827", "2026-12-15", 0.8);
    EXPECT_EQ(later.calibration("005827").days, 1);
    ASSERT_TRUE(later.save(101).ok());

    // A damaged record is set aside, and the program starts afresh.
    std::filesystem::resize_file(file, 20);
    // The file was cut to 20 bytes, so it no longer parses. Opening it must neither fail nor bring
    // back half a record.
    FundEstimateStore damaged(file);
    EXPECT_FALSE(damaged.holdings("005827"));
    // concat appends to the path object it is called on, so a copy is made to leave `file` as it
    // is.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(file).concat(".damaged")));
}

// The loopback stands in for the platform, the archive, the history, the
// quote service and the exchange rates.
void answerTheMorning(FakeServices& services) {
    // One batch answers whatever codes are asked, so it also holds a row for a fund the tests did
    // not request; fetchFundEstimates has to ignore that row.
    services.answer("/mm/newCore/FundValuationLast", CannedAnswer{200, readTestdata("fund_valuation_batch.json"), "application/json"});
    services.answer("/FundArchivesDatas.aspx?type=jjcc&code=005827", 200, readTestdata("fund_archive_005827.js"));
    // The path must match exactly what the sorted set of held stocks produces: Hong Kong,
    // Shanghai, Shenzhen, then the US, each in a short and a full form.
    services.answer("/q=s_hk00700,hk00700,s_sh600519,sh600519,s_sz300750,sz300750,s_usnvda,usnvda", 200, readTestdata("tencent_fund_holdings.txt"));
    services.answer("/list=fx_susdcny,fx_shkdcny", 200, readTestdata("sina_fx_rates.txt"));
    services.answer("/f10/lsjz?fundCode=000009", 500, "busy");
    services.answer("/pingzhongdata/005827.js", 200, readTestdata("fund_profile_005827.js"));
}

// Takes three funds through the command at once, one for each outcome: estimated by the platform,
// estimated from holdings, and without any figure.
TEST(FundFetchTest, PlatformEstimateHoldingsEstimateAndAFundWithNothing) {
    FakeServices services;
    answerTheMorning(services);
    TempFolder folder;
    CommandRegistry registry;
    registerMarketCommands(registry, services.client(), [] { return std::optional<AlpacaCredentials>(); }, folder.path());
    // The list has a repeated fund, a lower-case prefix and a share that is no fund; none of them
    // may cause an extra request or an extra entry. OF000009 stands in both lists, so its history
    // is asked as well.
    const nlohmann::json args = {{"symbols", {"OF161725", "of005827", "OF000009", "SH600519", "OF161725"}},
                                 {"netValueSymbols", {"OF000009"}},
                                 {"tradingDay", "2026-12-15"}};
    // The command reads the real clock; the day it is asked about is what counts.
    const auto answer = registry.invoke("fetch_fund_estimates", args);
    ASSERT_TRUE(answer.ok()) << answer.error();
    const auto map = nlohmann::json::parse(answer.value());

    const auto& index = map["OF161725"];
    EXPECT_EQ(index["estimate"]["source"], "platform");
    // The amount is the estimate of 0.8201 less the last value of 0.8123.
    EXPECT_NEAR(index["estimate"]["changeAmount"].get<double>(), 0.0078, 1e-9);
    EXPECT_EQ(index["figure"]["source"], "platform");
    EXPECT_EQ(index["figure"]["time"], "2026-12-15 10:29");
    EXPECT_EQ(index["netValue"]["date"], "2026-12-14");

    // Our own: 9.5 % at +2, 8 % at +1 (and the Hong Kong dollar's -0.078 %),
    // 6.5 % at -1, 1 % at +3 (and the dollar's -0.105 %), over 25 % known,
    // for the 85 % in stocks the allocation discloses.
    const auto& active = map["OF005827"];
    ASSERT_TRUE(active["estimate"].is_object()) << active.dump();
    // The change of the rate is today's rate over the previous one. For the Hong Kong stock this
    // gives about +0.922 % instead of +1 %, for the US one about +2.892 % instead of +3 %.
    const double hk = (1.01 * (0.91449 / 0.91520) - 1) * 100;
    const double us = (1.03 * (7.1170 / 7.1245) - 1) * 100;
    // The weighted sum is about 22.765; divided by 25 and taken for 85 % of the fund it comes to
    // roughly +0.774 %.
    const double expected = 0.85 * (9.5 * 2 + 8 * hk - 6.5 + us) / 25;
    EXPECT_NEAR(active["estimate"]["changePercent"].get<double>(), expected, 1e-9);
    // 2.1 is the platform's last value from before the trading day, which serves as the base.
    EXPECT_NEAR(active["estimate"]["value"].get<double>(), 2.1 * (1 + expected / 100), 1e-9);
    EXPECT_EQ(active["estimate"]["source"], "holdings");
    EXPECT_EQ(active["estimate"]["reportDate"], "2026-09-30");
    EXPECT_DOUBLE_EQ(active["estimate"]["coverage"].get<double>(), 25);
    EXPECT_DOUBLE_EQ(active["estimate"]["stockShare"].get<double>(), 85);
    // No estimate has been judged yet, so the error is null; a 0 would claim a perfect record.
    EXPECT_TRUE(active["estimate"]["errorPercent"].is_null());
    EXPECT_EQ(active["figure"]["source"], "holdings");
    EXPECT_EQ(active["figure"]["reportDate"], "2026-09-30");
    EXPECT_EQ(active["name"], "易方达蓝筹精选混合");

    // No row from the platform, the history failing: nothing to say.
    EXPECT_FALSE(map.contains("OF000009"));
    // The share is dropped silently: it is neither an error nor an entry.
    EXPECT_FALSE(map.contains("SH600519"));
    // 110022 was not asked; one batch for the three funds.
    const auto paths = services.paths();
    // The repeated fund must not lead to a second batch either.
    EXPECT_EQ(std::count_if(paths.begin(), paths.end(), [](const std::string& p) { return p.starts_with("/mm/"); }), 1);
    EXPECT_NE(std::find(paths.begin(), paths.end(),
                        "/mm/newCore/FundValuationLast?FCODES=161725,005827,000009&FIELDS=FCODE,SHORTNAME,GSZZL,GZTIME,GSZ,NAV,PDATE"),
              paths.end());
    // The service answers only requests that seem to come from its own pages, so the header is
    // part of what has to be right.
    for (const auto& request : services.requests()) {
        if (!request.path.starts_with("/mm/")) continue;
        EXPECT_NE(std::find(request.headers.begin(), request.headers.end(),
                            std::pair<std::string, std::string>{"Referer", "https://fund.eastmoney.com/"}),
                  request.headers.end());
    }

    // The holdings are fetched once a day, and a failed fetch (000009's 404)
    // not again at once: a second call asks the archive nothing.
    auto archiveRequests = [&] {
        const auto all = services.paths();
        return std::count_if(all.begin(), all.end(), [](const std::string& p) { return p.starts_with("/FundArchives"); });
    };
    // 005827 and 000009, the two the platform does not estimate. 161725 has an estimate for the
    // day, so its holdings are not needed.
    EXPECT_EQ(archiveRequests(), 2);
    ASSERT_TRUE(registry.invoke("fetch_fund_estimates", args).ok());
    // Two different rules hold the count at 2: the table of 005827 is fresh for today, and 000009
    // is still inside its retry wait.
    EXPECT_EQ(archiveRequests(), 2);
    EXPECT_TRUE(std::filesystem::exists(folder.path() / kFundEstimatesFile));
}

// Follows the calibration loop through one store: an estimate in the morning, its judgement by the
// evening's value, and the scale that results after three judged days.
TEST(FundFetchTest, EveningValueJudgesOurEstimateAndTheNextDayIsScaled) {
    FakeServices services;
    answerTheMorning(services);
    FundEstimateStore store("");
    // The close is left out and takes its default of 15:00, so 10:30 counts as during the session
    // and is the time stamped below.
    FundEstimateRequest morning{{"OF005827"}, {}, "2026-12-15", kMorning};
    const auto first = fetchFundEstimates(*services.client(), morning, &store);
    ASSERT_TRUE(first.ok()) << first.error();
    ASSERT_TRUE(first->at(0).second.estimate);
    // Nothing has been judged so far, so the scale is 1 and the shown move equals the raw one.
    const double raw = first->at(0).second.estimate->changePercent;
    EXPECT_EQ(first->at(0).second.estimate->time, "2026-12-15 10:30");

    // The evening: the history has the day at +0.86 %.
    services.answer("/f10/lsjz?fundCode=005827", 200, readTestdata("fund_lsjz_005827.json"));
    // Asks only for the published value. No new estimate is made, so the morning's stays the last
    // of the day and is the one judged.
    const auto evening = fetchFundEstimates(*services.client(), {{}, {"OF005827"}, "2026-12-15", kEvening}, &store);
    ASSERT_TRUE(evening.ok());
    const auto judged = store.calibration("005827");
    EXPECT_EQ(judged.days, 1);
    EXPECT_NEAR(*judged.meanAbsError, std::abs(raw - 0.86), 1e-9);
    const auto json = fundQuotesJson(*evening, "2026-12-15");
    EXPECT_EQ(json["OF005827"]["figure"]["source"], "published");
    EXPECT_EQ(json["OF005827"]["figure"]["changePercent"], 0.86);

    // Two more such evenings and the next day's estimate runs at their ratio.
    store.noteEstimate("005827", "2026-12-16", 1.0, 1.0);
    store.notePublished("005827", "2026-12-16", 0.86 / raw);
    store.noteEstimate("005827", "2026-12-17", -1.0, -1.0);
    store.notePublished("005827", "2026-12-17", -0.86 / raw);
    services.answer("/f10/lsjz?fundCode=005827", 500, "busy");
    // Goes back to the 15th because the canned batch has its last values from the 14th, which must
    // lie before the day to serve as a base.
    const auto next = fetchFundEstimates(*services.client(), {{"OF005827"}, {}, "2026-12-15", kMorning}, &store);
    ASSERT_TRUE(next.ok());
    const auto& estimate = *next->at(0).second.estimate;
    EXPECT_NEAR(estimate.calibration.scale, 0.86 / raw, 1e-9);
    // The same quotes give the same raw move, and raw * (0.86 / raw) is 0.86.
    EXPECT_NEAR(estimate.changePercent, 0.86, 1e-9);
}

// Checks the time stamp twice: directly with the fixed clock, then through the command, where the
// close arrives as text or is missing.
TEST(FundFetchTest, OurEstimateAfterTheDaysCloseCarriesTheCloseTheCallerSends) {
    FakeServices services;
    answerTheMorning(services);
    CommandRegistry registry;
    registerMarketCommands(registry, services.client(), [] { return std::optional<AlpacaCredentials>(); });
    // A close the caller's calendar puts before the 10:30 of the test clock;
    // the command reads the real clock, which is past any close of that day.
    FundEstimateRequest request{{"OF005827"}, {}, "2026-12-15", kMorning, 10 * 60};
    FundEstimateStore store("");
    const auto early = fetchFundEstimates(*services.client(), request, &store);
    ASSERT_TRUE(early.ok()) << early.error();
    // 10:30 is minute 630, past the close at 600, so the estimate is dated to the close and not to
    // the moment it was made.
    EXPECT_EQ(early->at(0).second.estimate->time, "2026-12-15 10:00");
    const nlohmann::json args = {{"symbols", {"OF005827"}}, {"netValueSymbols", nlohmann::json::array()},
                                 {"tradingDay", "2026-12-15"}};
    // A null close falls back on 15:00, while a given one is used to the minute.
    for (const auto& [close, time] : std::vector<std::pair<nlohmann::json, std::string>>{
             {nullptr, "2026-12-15 15:00"}, {"14:57", "2026-12-15 14:57"}}) {
        nlohmann::json asked = args;
        asked["tradingDayClose"] = close;
        const auto answer = registry.invoke("fetch_fund_estimates", asked);
        ASSERT_TRUE(answer.ok()) << answer.error();
        EXPECT_EQ(nlohmann::json::parse(answer.value())["OF005827"]["estimate"]["time"], time) << close;
    }
}

TEST(FundFetchTest, TencentRecordsStandInWhenTheHistoryFails) {
    FakeServices services;
    answerTheMorning(services);
    FundEstimateStore store("");
    // Leaves an estimate of the 15th in the store; without it the evening's value would have
    // nothing to judge.
    ASSERT_TRUE(fetchFundEstimates(*services.client(), {{"OF005827"}, {}, "2026-12-15", kMorning}, &store).ok());
    services.answer("/f10/lsjz?fundCode=005827", CannedAnswer{200, "<html>error</html>", "text/html"});
    // Only the fund whose history failed is asked for, hence a single code. The recorded body
    // holds two funds, and the second must be ignored.
    services.answer("/q=jj005827", 200, readTestdata("tencent_fund_records.txt"));
    const auto evening = fetchFundEstimates(*services.client(), {{}, {"OF005827"}, "2026-12-15", kEvening}, &store);
    ASSERT_TRUE(evening.ok()) << evening.error();
    ASSERT_TRUE(evening->at(0).second.netValue);
    EXPECT_EQ(evening->at(0).second.netValue->date, "2026-12-15");
    EXPECT_EQ(evening->at(0).second.netValue->changePercent, 0.86);
    EXPECT_EQ(store.calibration("005827").days, 1);  // judged by the stand-in as well
}

// What counts is whether an answer can be used, not whether one arrived: a redirect and an error
// page both lead to the backup.
TEST(FundFetchTest, ARedirectOrAPageIsTheServiceFailingAndTheBackupServes) {
    FakeServices services;
    services.answer("/mm/", CannedAnswer{301, "<html>moved</html>", "text/html"});
    // Both host names lead to the same loopback here, so the backup fails as well. Without a store
    // there are no own estimates to fall back on, and the call has to fail.
    const auto moved = fetchFundEstimates(*services.client(), {{"OF161725"}, {}, "2026-12-15", kMorning}, nullptr);
    ASSERT_FALSE(moved.ok());
    EXPECT_EQ(moved.error(), net::statusErrorText(kFundValuationStatusPrefix, 301));

    services.answer("/mm/", CannedAnswer{200, "<!DOCTYPE html><title>notfound</title>", "text/html"});
    const auto page = fetchFundEstimates(*services.client(), {{"OF161725"}, {}, "2026-12-15", kMorning}, nullptr);
    ASSERT_FALSE(page.ok());
    // The status was 200, so the error speaks of an unreadable answer and not of a status.
    EXPECT_EQ(page.error(), kFundValuationUnreadable);

    // The main host gone, the backup answers.
    FakeServices backup;
    backup.answer("/mm/newCore/FundValuationLast", 200, readTestdata("fund_valuation_batch.json"));
    // Only the main host is pointed at the server that still sends the error page; the backup
    // keeps its answer from this one.
    const auto client = backup.client({{"fund-valuation", services.baseUrl()}});
    const auto served = fetchFundEstimates(*client, {{"OF161725"}, {}, "2026-12-15", kMorning}, nullptr);
    ASSERT_TRUE(served.ok()) << served.error();
    ASSERT_EQ(served->size(), 1u);
    EXPECT_EQ(served->at(0).second.estimate->source, kEstimateSourcePlatform);

    // No fund, no request.
    FakeServices quiet;
    // Neither a share nor OF followed by letters is a fund code, so no job is created and the call
    // returns before its first request.
    const auto none = fetchFundEstimates(*quiet.client(), {{"SH600519", "OFABC"}, {}, "2026-12-15", kMorning}, nullptr);
    ASSERT_TRUE(none.ok());
    EXPECT_TRUE(none->empty());
    EXPECT_TRUE(quiet.requests().empty());
}

// Answers that look like success but hold nothing are the services failing,
// not funds without figures: every service answering a page, and a batch
// that comes back empty for the funds asked (the backup is asked then).
TEST(FundFetchTest, PagesAndAnEmptyBatchAreFailuresNotFundsWithoutFigures) {
    FakeServices pages;
    // The path "/" matches each request, so the valuation and the history both receive the page.
    pages.answer("/", CannedAnswer{200, "<!DOCTYPE html><title>notfound</title>", "text/html"});
    const auto page = fetchFundEstimates(*pages.client(), {{"OF161725"}, {"OF005827"}, "2026-12-15", kMorning}, nullptr);
    ASSERT_FALSE(page.ok());
    // Both services failed, and the error returned is that of the first one asked.
    EXPECT_EQ(page.error(), kFundValuationUnreadable);

    FakeServices empty;
    empty.answer("/mm/", 200, R"({"success":true,"errorCode":0,"data":[]})");
    const auto none = fetchFundEstimates(*empty.client(), {{"OF161725"}, {}, "2026-12-15", kMorning}, nullptr);
    ASSERT_FALSE(none.ok());
    // The answer was readable but held no rows, which has its own error and is kept apart from an
    // unreadable one.
    EXPECT_EQ(none.error(), kFundValuationEmpty);
    const auto paths = empty.paths();
    EXPECT_EQ(std::count_if(paths.begin(), paths.end(), [](const std::string& path) { return path.starts_with("/mm/"); }),
              2);  // the main host and the backup

    FakeServices backup;
    backup.answer("/mm/newCore/FundValuationLast", 200, readTestdata("fund_valuation_batch.json"));
    // The main host gives the empty batch and the backup a full one; taking the empty batch as an
    // answer would lose the fund.
    const auto client = backup.client({{"fund-valuation", empty.baseUrl()}});
    const auto served = fetchFundEstimates(*client, {{"OF161725"}, {}, "2026-12-15", kMorning}, nullptr);
    ASSERT_TRUE(served.ok()) << served.error();
    ASSERT_EQ(served->size(), 1u);
}

TEST(FundFetchTest, TradingDayArgumentMustBeADate) {
    FakeServices services;
    CommandRegistry registry;
    registerMarketCommands(registry, services.client(), [] { return std::optional<AlpacaCredentials>(); });
    // The shape of a date is not enough: no day of the calendar, no request.
    for (const char* day : {"12/15", "2026-13-45", "2026-02-30", "2026-00-10"}) {
        const auto bad = registry.invoke(
            "fetch_fund_estimates", {{"symbols", {"OF161725"}}, {"netValueSymbols", nlohmann::json::array()}, {"tradingDay", day}});
        ASSERT_FALSE(bad.ok()) << day;
        // The message has to name the argument, so a caller who sent several knows which one was
        // refused.
        EXPECT_NE(bad.error().find("tradingDay"), std::string::npos) << day;
    }
    // Words, an hour beyond the day, digits without a colon, and empty text. The day beside them
    // is valid, so only the close can cause the refusal.
    for (const char* close : {"3pm", "25:00", "1500", ""}) {
        const auto bad = registry.invoke("fetch_fund_estimates", {{"symbols", {"OF161725"}},
                                                                  {"netValueSymbols", nlohmann::json::array()},
                                                                  {"tradingDay", "2026-12-15"},
                                                                  {"tradingDayClose", close}});
        ASSERT_FALSE(bad.ok()) << close;
        EXPECT_NE(bad.error().find("tradingDayClose"), std::string::npos) << close;
    }
    // Arguments are checked before anything is sent, so a refused call costs the services nothing.
    EXPECT_TRUE(services.requests().empty());
}

}  // namespace
}  // namespace drovix::market
