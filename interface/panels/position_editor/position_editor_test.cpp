// The editor's rules without a window: name matching, the import preview and
// its confirm step, and the two host loops on a fake host and manual time.
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <cmath>

#include "state/account_groups.h"

#include <deque>

#include "state/state_actions.h"
#include "panels/position_editor/import_preview.h"
#include "panels/position_editor/name_match.h"
#include "panels/position_editor/position_search.h"
#include "panels/position_editor/screenshot_import.h"
#include "viewkit/fake_host.h"

namespace drovix::panels {
namespace {

// A security a search found.
SearchResult security(std::string symbol, std::string name, std::string kind = "", std::string market = "") {
    SearchResult result;
    result.symbol = std::move(symbol);
    result.name = std::move(name);
    result.instrumentName = std::move(kind);
    result.marketName = std::move(market);
    return result;
}
using Found = Result<std::vector<SearchResult>>;
Found found(std::vector<SearchResult> securities) { return securities; }
Found found(Error error) { return error; }

// ---- name match ----------------------------------------------------------

struct ScoreCase {
    const char* a;
    const char* b;
    int score;
};

TEST(NameMatch, ScoresFollowNormalisationContainmentPrefixAndStem) {
    const ScoreCase cases[] = {
        {"纳指科技ETF景顺", "纳指科技ETF", 117},            // one contains the other, p = 7
        {"纳指科技ETF景顺", "纳指ETF", 0},                  // prefix 2, different stems
        {"中概互联网 ETF", "中概互联网etf", 140},           // equal once normalised
        {"标普500ETF-博时（QDII）", "标普500etf·博时(qdii)", 140},
        {"沪深300ETF华泰", "沪深300指数", 65},              // common prefix of 5
        {"华宝油气LOF", "华宝油气基金", 70},                // prefix 64, same stem lifts it to 70
        {"茅台", "贵州茅台", 0},                            // containment needs 4 characters
        {"", "贵州茅台", 0},
        {"- ·", "- ·", 0},                                  // nothing left after normalising
    };
    for (const auto& c : cases) EXPECT_EQ(matchScore(c.a, c.b), c.score) << c.a << " / " << c.b;
}

TEST(NameMatch, QueriesAreTheNameItsCompactFormAndItsStem) {
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"  纳指科技ETF景顺 ", {"纳指科技ETF景顺", "纳指科技"}},
        {"中概互联网 ETF", {"中概互联网 ETF", "中概互联网ETF", "中概互联网"}},
        {"标普·500_ETF（QDII）", {"标普·500_ETF（QDII）", "标普500ETF（QDII）", "标普500"}},
        {"贵州茅台", {"贵州茅台"}},
        {"A ETF", {"A ETF", "AETF"}},  // a one-character stem is no query
        {"   ", {}},
    };
    for (const auto& [name, queries] : cases) EXPECT_EQ(matchQueries(name), queries) << name;
}

TEST(NameMatch, OnlyASingleBestResultOfSeventyOrMoreMatches) {
    const SearchResult tech = security("SZ159509", "纳指科技ETF", "ETF", "深圳");
    const SearchResult nasdaq = security("SZ159941", "纳指ETF", "ETF", "深圳");
    EXPECT_EQ(bestMatch("纳指科技ETF景顺", {nasdaq, tech}), tech);
    EXPECT_EQ(bestMatch("纳指科技ETF景顺", {nasdaq}), std::nullopt);
    const SearchResult twin = security("SH513300", "纳指科技ETF", "ETF", "上海");
    EXPECT_EQ(bestMatch("纳指科技ETF景顺", {tech, twin}), std::nullopt);
    EXPECT_EQ(bestMatch("纳指科技ETF景顺", {tech, twin, security("SZ1", "纳指科技ETF景顺")})->symbol, "SZ1");
}

TEST(NameMatch, CollectedResultsKeepTheirPlaceAndTakeTheLaterRecord) {
    std::vector<SearchResult> collected;
    collectResults(collected, searchResultsOf({security("sz159509", "旧名"), security("", "无代码"),
                                               security("SH513050", "中概互联网ETF")}));
    collectResults(collected, searchResultsOf({security("SH513300", "纳指"), security("SZ159509", "纳指科技ETF", "ETF", "深圳")}));
    ASSERT_EQ(collected.size(), 3u);
    EXPECT_EQ(collected[0], security("SZ159509", "纳指科技ETF", "ETF", "深圳"));
    EXPECT_EQ(collected[1].symbol, "SH513050");
    EXPECT_EQ(collected[2].symbol, "SH513300");
    EXPECT_TRUE(searchResultsOf({}).empty());
}

// ---- import preview and confirm ------------------------------------------

ImportRow row(const char* name, const char* symbol, double value = 100, double change = 1) {
    return {"id", name, symbol, value, change};
}

TEST(ImportPreview, MessagesCountRowsAndThoseWithoutCode) {
    EXPECT_EQ(recognitionMessage({}), "没有识别到完整仓位，请换一张同时包含名称、市值和涨跌幅的截图");
    EXPECT_EQ(recognitionMessage({row("a", "SH1"), row("b", " "), row("c", "")}),
              "已识别 3 条仓位，还有 2 条需要手动输入证券代码");
    EXPECT_EQ(recognitionMessage({row("a", "SH1"), row("b", "SZ2")}), "已识别 2 条仓位，请核对后更新；原有美股会保留");
    EXPECT_EQ(unresolvedFooter({row("a", ""), row("b", "SZ2")}), "还有 1 条需要手动输入证券代码");
    EXPECT_EQ(unresolvedFooter({row("a", "SH1")}), "");
}

TEST(ImportPreview, TypedNumbersReadAsTheNumberOrZero) {
    const std::pair<const char*, double> cases[] = {
        {"76297.2", 76297.2}, {" -1.5 ", -1.5}, {"+2", 2}, {"12.", 12}, {".5", 0.5}, {"1e3", 1000},
        {"", 0},              {"abc", 0},       {"1,000", 0}, {"12abc", 0}, {"+-3", 0}, {"inf", 0}, {"nan", 0},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(numberOrZero(text), value) << text;
}

TEST(ImportPreview, RecognisedRowsReadNamesAndNumbers) {
    const std::vector<RecognizedRow> rows{{"纳指ETF", 140132.1, -1.5}, {"x", std::nan(""), INFINITY}};
    const ImportRow unreadable = previewRow(rows[1], std::nullopt);
    EXPECT_EQ(unreadable.value, 0);  // a figure that is no number reads as 0
    EXPECT_EQ(unreadable.changePercent, 0);

    const ImportRow matched = previewRow(rows[0], security("sz159941", "纳指ETF广发"));
    EXPECT_EQ(matched.symbol, "SZ159941");
    EXPECT_EQ(matched.name, "纳指ETF广发");
    EXPECT_EQ(previewRow(rows[0], std::nullopt).symbol, "");
    EXPECT_NE(matched.id, previewRow(rows[0], std::nullopt).id);
}

core::AppState mixedHoldings() {
    core::AppState state;
    state.positions = {{"us1", "纳指100", "USQQQ", 5000, {}},
                       {"cn1", "贵州茅台", "SH600519", 30000, {}},
                       {"hk1", "腾讯控股", "HK00700", 10000, {}},
                       {"us2", "伯克希尔", "brk.b", 2000, {}}};
    for (const char* id : {"us1", "cn1", "hk1"}) {
        core::PriceAlert alert;
        alert.positionID = id;
        alert.isEnabled = true;
        state.priceAlerts[id] = alert;
    }
    return state;
}

TEST(ImportConfirm, ReplacesNonUsHoldingsKeepsUsOnesAndTheirAlerts) {
    core::AppState state = mixedHoldings();
    const auto outcome = confirmImport(state, {row(" 纳指科技ETF景顺 ", " sz159509 ", 76297.2, 2.278),
                                               row("纳指", "USQQQ", 1, 1)});
    EXPECT_TRUE(outcome.written);
    EXPECT_EQ(outcome.message, "已写入截图仓位，并保留 2 条美股仓位");
    std::vector<std::string> symbols;
    for (const auto& p : state.positions) symbols.push_back(p.symbol);
    EXPECT_EQ(symbols, (std::vector<std::string>{"USQQQ", "brk.b", "SZ159509"}));
    EXPECT_EQ(state.positions[0].value, 5000);  // an imported US symbol already held is skipped
    EXPECT_EQ(state.positions[2].name, "纳指科技ETF景顺");
    EXPECT_EQ(state.positions[2].manualChangePercent, 2.278);
    EXPECT_TRUE(state.priceAlerts.contains("us1"));
    EXPECT_FALSE(state.priceAlerts.contains("cn1"));
    EXPECT_FALSE(state.priceAlerts.contains("hk1"));

    core::AppState noUs;
    noUs.positions = {{"cn1", "贵州茅台", "SH600519", 30000, {}}};
    EXPECT_EQ(confirmImport(noUs, {row("中概互联网ETF", "SH513050")}).message, "已清空旧仓位并写入截图仓位");
    ASSERT_EQ(noUs.positions.size(), 1u);
    EXPECT_EQ(noUs.positions[0].symbol, "SH513050");
}

TEST(ImportConfirm, AHoldingTheScreenshotNamesKeepsWhatOnlyTheUserKnows) {
    core::AppState state = mixedHoldings();
    state.positions[1].name = "茅台";
    state.positions[1].quantity = 20;
    state.positions[1].costPrice = 1500;
    state.markets["cn1"].currentPrice = 1550;
    state.preferences.returnDisplayMode = "selectedPosition";
    state.preferences.returnDisplayPositionID = "cn1";

    const auto outcome = confirmImport(state, {row("贵州茅台", " sh600519 ", 31000, 1.5), row("中概互联网ETF", "SH513050")});
    EXPECT_TRUE(outcome.written);
    EXPECT_EQ(outcome.message, "已写入截图仓位：1 条原有仓位只更新了市值和涨跌幅，并保留 2 条美股仓位");
    std::vector<std::string> symbols;
    for (const auto& p : state.positions) symbols.push_back(p.symbol);
    EXPECT_EQ(symbols, (std::vector<std::string>{"USQQQ", "SH600519", "brk.b", "SH513050"}));
    const core::Position& kept = state.positions[1];
    EXPECT_EQ(kept.id, "cn1");
    EXPECT_EQ(kept.name, "茅台");
    EXPECT_EQ(kept.quantity, 20);
    EXPECT_EQ(kept.costPrice, 1500);
    EXPECT_EQ(kept.value, 31000);  // the figures the screenshot shows are its own
    EXPECT_EQ(kept.manualChangePercent, 1.5);
    EXPECT_TRUE(state.priceAlerts.contains("cn1"));
    EXPECT_EQ(state.markets["cn1"].currentPrice, 1550);
    EXPECT_EQ(state.preferences.returnDisplayPositionID, std::optional<std::string>("cn1"));
    // The holding the screenshot no longer shows goes, with its alert.
    EXPECT_FALSE(state.priceAlerts.contains("hk1"));
}

TEST(ImportConfirm, AScreenshotOfOneAccountReplacesOnlyThatAccount) {
    core::AppState state = mixedHoldings();
    state.groups = {{"a", "华泰证券"}, {"b", "富途证券"}};
    for (auto& position : state.positions) position.groupID = position.id == "hk1" ? "b" : "a";
    state.positions.push_back({"hk2", "小米集团-W", "HK01810", 8000, {}});
    state.positions.back().groupID = "b";

    // 富途's screenshot: 腾讯 updated, 小米 gone, 茅台 (held at 华泰) left alone.
    const std::vector<ImportRow> rows = {row("腾讯控股", "HK00700", 12000, 1), row("贵州茅台", "SH600519", 1, 1),
                                         row("美团-W", "HK03690", 5000, 2)};
    const ImportNotes notes = importNotes(state, rows, "b");
    EXPECT_EQ(notes.rows[1].text, "已在「华泰证券」中，保持原样，这一行不会写入");
    EXPECT_EQ(notes.removed, "截图中没有的 1 条持仓将被移除：小米集团-W");

    const core::AppState before = state;
    const auto outcome = confirmImport(state, rows, "b");
    EXPECT_TRUE(outcome.written);
    EXPECT_EQ(outcome.message, "已写入截图仓位：1 条原有仓位只更新了市值和涨跌幅");
    EXPECT_EQ(core::positionsInGroup(state, "a"), core::positionsInGroup(before, "a"));
    std::vector<std::string> futu;
    for (const auto& p : core::positionsInGroup(state, "b")) futu.push_back(p.symbol);
    EXPECT_EQ(futu, (std::vector<std::string>{"HK00700", "HK03690"}));
    EXPECT_EQ(state.findPosition("hk1")->value, 12000);
    EXPECT_TRUE(state.priceAlerts.contains("hk1"));
    EXPECT_TRUE(state.priceAlerts.contains("cn1")) << "the other account keeps its alerts";
}

TEST(ImportPreview, EachRowSaysWhatConfirmingDoesAndTheHoldingsThatGoAreNamed) {
    core::AppState state = mixedHoldings();
    state.positions[1].quantity = 20;  // 贵州茅台, with an alert
    state.positions[2].costPrice = 400;
    state.priceAlerts.erase("hk1");
    const std::vector<std::pair<ImportRow, std::string>> cases = {
        {row("贵州茅台", "sh600519"), "已在持仓中：保留数量和价格提醒，只更新持仓市值和涨跌幅"},
        {row("腾讯", "HK00700"), "后面还有同一代码的行，只写入最后一行"},
        {row("腾讯 ", "HK00700"), "已在持仓中：保留名称「腾讯控股」和成本价，只更新持仓市值和涨跌幅"},
        {row("纳指", "USQQQ"), "已有这只美股，保持原样，这一行不会写入"},
        {row("中概互联网ETF", "SH513050"), "新增持仓"},
        {row(" ", "SZ000001"), "没有名称，这一行不会写入"},
        {row("恒生科技", ""), ""},  // its missing code is warned of on its own
    };
    std::vector<ImportRow> rows;
    for (const auto& [r, note] : cases) rows.push_back(r);
    const ImportNotes notes = importNotes(state, rows);
    ASSERT_EQ(notes.rows.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(notes.rows[i].text, cases[i].second) << i;
        EXPECT_EQ(notes.rows[i].held, cases[i].second.starts_with("已在持仓中")) << i;
    }
    EXPECT_EQ(notes.removed, "");

    EXPECT_EQ(importNotes(state, {row("中概互联网ETF", "SH513050")}).removed,
              "截图中没有的 2 条持仓将被移除：贵州茅台、腾讯控股（连同价格提醒）");
    EXPECT_EQ(importNotes(state, {row("贵州茅台", "SH600519")}).removed, "截图中没有的 1 条持仓将被移除：腾讯控股");
    for (int i = 0; i < 5; ++i) state.positions.push_back({"more" + std::to_string(i), "", "SZ00000" + std::to_string(i), 1, {}});
    EXPECT_EQ(importNotes(state, {row("中概互联网ETF", "SH513050")}).removed,
              "截图中没有的 7 条持仓将被移除：贵州茅台、腾讯控股、SZ000000、SZ000001、SZ000002 等（连同价格提醒）");
}

TEST(ImportConfirm, RefusesWhileRowsLackACodeOrThereAreNoRows) {
    core::AppState state = mixedHoldings();
    const core::AppState before = state;
    const auto outcome = confirmImport(state, {row("纳指ETF", "SZ159941"), row(" 恒生科技 ", " "), row("中概", "")});
    EXPECT_FALSE(outcome.written);
    EXPECT_EQ(outcome.message, "请先为「恒生科技、中概」手动输入证券代码");
    EXPECT_EQ(state, before);
    EXPECT_FALSE(confirmImport(state, {}).written);
    EXPECT_EQ(state, before);
}

TEST(ImportPreview, SampleRowsAreTheThreeFictitiousFunds) {
    const auto rows = sampleImportRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2], (ImportRow{rows[2].id, "中概互联网ETF", "SH513050", 9846.2, -1.547}));
    EXPECT_NE(rows[0].id, sampleImportRows()[0].id);
}

// ---- loops on a fake host ------------------------------------------------

using test_support::FakeHost;

class SearchLoop : public testing::Test {
protected:
    core::ManualTimeline time;
    FakeHost host;
    PositionSearch search{host.hostCalls().searchStocks, time};
};

TEST_F(SearchLoop, SendsTheTrimmedQuery280MsAfterTheLastChange) {
    search.setQuery("ndq");
    time.advance(200);
    search.setQuery(" 纳指 ");
    time.advance(279);
    EXPECT_EQ(host.sent, 0u);
    time.advance(1);
    ASSERT_EQ(host.sent, 1u);
    EXPECT_EQ(host.calls.front().command, "search_stocks");
    EXPECT_EQ(host.calls.front().requestOf<std::string>(), "纳指");
    EXPECT_TRUE(search.isSearching());

    search.setQuery("   ");  // only spaces: nothing is sent
    time.advance(1000);
    EXPECT_EQ(host.sent, 1u);
    EXPECT_FALSE(search.isSearching());
}

TEST_F(SearchLoop, OnlyTheAnswerToTheLatestQueryIsUsed) {
    search.setQuery("ndq");
    time.advance(280);
    search.setQuery("纳指");
    time.advance(280);
    ASSERT_EQ(host.sent, 2u);
    host.answerWith(found({security("usndq", "NDQ")}));
    EXPECT_TRUE(search.results().empty());
    EXPECT_TRUE(search.isSearching());
    host.answerWith(found({security("sz159941", "纳指ETF")}));
    ASSERT_EQ(search.results().size(), 1u);
    EXPECT_EQ(search.results()[0].symbol, "SZ159941");
    EXPECT_FALSE(search.isSearching());

    // Earlier results stay while a newer search runs.
    search.setQuery("纳指科技");
    time.advance(280);
    EXPECT_TRUE(search.isSearching());
    EXPECT_EQ(search.results().size(), 1u);

    // Clearing while in flight stops the search; its late answer is dropped.
    search.clear();
    EXPECT_FALSE(search.isSearching());
    EXPECT_TRUE(search.results().empty());
    host.answerWith(found({security("SZ159509", "纳指科技ETF")}));
    EXPECT_TRUE(search.results().empty());
}

TEST_F(SearchLoop, EmptyAnswersAndFailuresShowTheirMessages) {
    search.setQuery("zzz");
    time.advance(280);
    host.answerWith(Found(std::vector<SearchResult>{}));
    EXPECT_EQ(search.message(), kNoSearchResultsMessage);

    search.setQuery("纳指");
    time.advance(280);
    host.answerWith(found({security("SZ159941", "纳指ETF")}));
    search.setQuery("纳指E");
    time.advance(280);
    EXPECT_EQ(search.message(), "");
    host.answerWith(found(fail("证券搜索服务返回 HTTP 502 Bad Gateway")));
    EXPECT_EQ(search.message(), kSearchFailedMessage);
    EXPECT_TRUE(search.results().empty());

    search.setQuery("纳指ET");  // the next keystroke searches again
    time.advance(280);
    EXPECT_EQ(host.sent, 4u);
    EXPECT_EQ(search.message(), "");

    PositionSearch offline{{}, time};
    offline.setQuery("纳指");
    time.advance(280);
    EXPECT_EQ(offline.message(), kNoSearchResultsMessage);
}

class ImportLoop : public testing::Test {
protected:
    std::string writeFile(const QByteArray& bytes) {
        const QString path = dir.filePath(QStringLiteral("shot.png"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path.toStdString();
    }
    // Answers every open search from a table of query -> answer (nothing found otherwise).
    void answerSearches(const std::map<std::string, Found>& answers) {
        while (!host.calls.empty()) {
            ASSERT_EQ(host.calls.front().command, "search_stocks");
            const std::string query = host.calls.front().requestOf<std::string>();
            queries.push_back(query);
            const auto answer = answers.find(query);
            host.answerWith(answer != answers.end() ? answer->second : Found(std::vector<SearchResult>{}));
        }
    }

    // Lets the worker reading a file finish and its result arrive.
    static void settle() {
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
    }

    QTemporaryDir dir;
    FakeHost host;
    ScreenshotImport flow{host.hostCalls()};
    std::vector<std::string> queries;
};

TEST_F(ImportLoop, RecognisesTheFileAndMatchesEveryRowAtTheSameTime) {
    const std::string path = writeFile(QByteArray("\x89PNG\0\xff", 6));
    flow.recognizeFile(path);
    EXPECT_TRUE(flow.isRecognising());
    EXPECT_EQ(flow.message(), kRecognisingMessage);
    EXPECT_EQ(host.sent, 0u) << "the file was read on the GUI thread";
    settle();
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls.front().command, "recognize_position_screenshot");
    EXPECT_EQ(host.calls.front().requestOf<std::vector<std::uint8_t>>(),
              (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', 0, 0xff}));
    flow.recognizeFile(path);  // one recognition at a time
    settle();
    EXPECT_EQ(host.sent, 1u);

    host.answerWith(Result<std::vector<RecognizedRow>>(std::vector<RecognizedRow>{{"纳指科技ETF景顺", 76297.2, 2.278}, {"中概互联网 ETF", 9846.2, -1.547}}));
    // Both rows search at once, before either is answered.
    ASSERT_EQ(host.calls.size(), 2u);
    EXPECT_EQ(host.calls[0].requestOf<std::string>(), "纳指科技ETF景顺");
    EXPECT_EQ(host.calls[1].requestOf<std::string>(), "中概互联网 ETF");

    answerSearches({
        {"纳指科技ETF景顺", found({security("SZ159941", "纳指ETF")})},
        {"纳指科技", found({security("sz159509", "纳指科技ETF")})},
        {"中概互联网 ETF", found(fail("timeout"))},  // counts as no results for this spelling only
        {"中概互联网ETF", found({security("SH513050", "中概互联网ETF"), security("SZ159605", "中概互联网ETF")})},
    });
    EXPECT_EQ(host.sent, 1u + 5u);  // at most three searches per row; a duplicate spelling is not searched
    EXPECT_FALSE(flow.isRecognising());
    ASSERT_EQ(flow.rows().size(), 2u);
    EXPECT_EQ(flow.rows()[0].name, "纳指科技ETF");
    EXPECT_EQ(flow.rows()[0].symbol, "SZ159509");
    EXPECT_EQ(flow.rows()[0].value, 76297.2);
    // Two equally good results: the code stays for the user to fill in.
    EXPECT_EQ(flow.rows()[1].name, "中概互联网 ETF");
    EXPECT_EQ(flow.rows()[1].symbol, "");
    EXPECT_EQ(flow.rows()[1].changePercent, -1.547);
    EXPECT_EQ(flow.message(), "已识别 2 条仓位，还有 1 条需要手动输入证券代码");

    // The same file again is recognised again.
    flow.recognizeFile(path);
    EXPECT_TRUE(flow.rows().empty());
    settle();
    EXPECT_EQ(host.calls.size(), 1u);
}

TEST_F(ImportLoop, AFileOverTheHostsLimitFailsBeforeItIsRead) {
    const QString large = dir.filePath(QStringLiteral("large.png"));
    QFile file(large);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(static_cast<qint64>(kMaxScreenshotBytes) + 1));  // sparse: no disk used
    file.close();
    EXPECT_EQ(readScreenshotFile(large.toStdString()).error(), "file too large");

    flow.recognizeFile(large.toStdString());
    settle();
    EXPECT_EQ(host.sent, 0u);
    EXPECT_FALSE(flow.isRecognising());
    EXPECT_EQ(flow.message(), kRecognitionFailedMessage);
}

TEST_F(ImportLoop, FailuresAndEmptyRecognitionsShowTheirMessages) {
    flow.recognizeFile("");
    EXPECT_EQ(host.sent, 0u);
    EXPECT_EQ(flow.message(), "");

    flow.recognizeFile(dir.filePath("missing.png").toStdString());
    settle();
    EXPECT_EQ(host.sent, 0u);
    EXPECT_FALSE(flow.isRecognising());
    EXPECT_EQ(flow.message(), kRecognitionFailedMessage);

    const std::string path = writeFile("not an image");
    flow.recognizeFile(path);
    settle();
    host.answerWith<std::vector<RecognizedRow>>(fail("无法读取图片"));
    EXPECT_EQ(flow.message(), kRecognitionFailedMessage);
    EXPECT_TRUE(flow.rows().empty());

    flow.recognizeFile(path);
    settle();
    host.answerWith(Result<std::vector<RecognizedRow>>(std::vector<RecognizedRow>{}));
    EXPECT_EQ(flow.message(), "没有识别到完整仓位，请换一张同时包含名称、市值和涨跌幅的截图");
    EXPECT_FALSE(flow.isRecognising());

    ScreenshotImport offline{HostCalls{}};
    offline.recognizeFile(path);
    settle();
    EXPECT_EQ(offline.message(), kRecognitionFailedMessage);
}

TEST_F(ImportLoop, ResetDropsARecognitionStillRunning) {
    flow.recognizeFile(writeFile("png"));
    flow.reset();  // while the file is still being read
    settle();
    EXPECT_EQ(host.sent, 0u);
    EXPECT_EQ(flow.message(), "");

    flow.recognizeFile(writeFile("png"));
    settle();
    flow.reset();
    EXPECT_FALSE(flow.isRecognising());
    host.answerWith(Result<std::vector<RecognizedRow>>(std::vector<RecognizedRow>{{"纳指ETF", 1, 1}}));
    EXPECT_TRUE(host.calls.empty());
    EXPECT_TRUE(flow.rows().empty());
    EXPECT_EQ(flow.message(), "");
}

TEST_F(ImportLoop, RowEditsStoreCodesUpperCasedAndTheOutcomeEndsThePreview) {
    flow.loadSample();
    EXPECT_EQ(flow.message(), kSampleImportMessage);
    const std::string id = flow.rows()[1].id;
    flow.setRowSymbol(id, " sz159941x ");
    EXPECT_EQ(flow.rows()[1].symbol, "SZ159941X");
    flow.finish({false, "请先为「x」手动输入证券代码"});
    EXPECT_EQ(flow.rows().size(), 3u);
    flow.finish({true, "已清空旧仓位并写入截图仓位"});
    EXPECT_TRUE(flow.rows().empty());
    EXPECT_EQ(flow.message(), "已清空旧仓位并写入截图仓位");
}

}  // namespace
}  // namespace drovix::panels
