#include "host/local/position_rows.h"

#include <gtest/gtest.h>

namespace drovix::local {
namespace {

using Rows = std::vector<RecognizedPosition>;

TEST(PositionRows, OneLineAndTwoLineLayouts) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        Rows rows;
    };
    const std::vector<Case> cases = {
        {"name and figures on one line", {"贵州茅台 1,680.00 +2.35%"}, {{"贵州茅台", 1680, 2.35}}},
        {"name above figures with a minus sign",
         {"中概互联网ETF", "9,846.20 \u22121.55%", "1.00%"},
         {{"中概互联网ETF", 9846.2, -1.55}}},
        {"the first number before the percent wins", {"贵州茅台 600519 1,680.00 +2.35%"}, {{"贵州茅台", 600519, 2.35}}},
        {"a space before the percent sign", {"腾讯控股 380.2 12 %"}, {{"腾讯控股", 380.2, 12}}},
        {"dashes read as minus", {"招商银行 3,210 \u20140.50%", "平安银行 100 \u20131.5%"},
         {{"招商银行", 3210, -0.5}, {"平安银行", 100, -1.5}}},
        {"the first of two equal names is kept", {"宁德时代 100 1%", "宁德时代 200 2%"}, {{"宁德时代", 100, 1}}},
        {"a broker label does not replace the pending name",
         {"比亚迪", "总资产 100,000.00", "5,000.00 +3.10%"},
         {{"比亚迪", 5000, 3.1}}},
        {"a label line with figures is no row", {"总市值 100,000.00 +1.00%", "当日参考盈亏 -300 -0.30%"}, {}},
        {"a one-letter line is no name", {"A", "100 1%"}, {}},
        {"a later name replaces the pending one", {"万科A", "格力电器", "\u00a0 36,000.5\u3000 -0.8% 3 股 "},
         {{"格力电器", 36000.5, -0.8}}},
        {"full-width digits match but are no number", {"腾讯控股 \uff11\uff10\uff10 1%"}, {}},
        {"white space only and empty lines", {"", " \t ", "\u3000"}, {}},
        {"a percent without numbers before it keeps the name pending", {"茅台", "+2.35%", "1,680 +2.35%"},
         {{"茅台", 1680, 2.35}}},
        {"punctuation around a name", {"*ST海航- 2.5 +5%"}, {{"ST海航", 2.5, 5}}},
        {"digits in a name come first", {"沪深300ETF 8,120.40 +0.35%"}, {{"沪深300ETF", 300, 0.35}}},
        {"Latin names", {"Apple Inc 2,000 0.5%", "NVDA 1,234.5 +10%"}, {{"Apple Inc", 2000, 0.5}, {"NVDA", 1234.5, 10}}},
    };
    for (const auto& c : cases) EXPECT_EQ(extractPositionRows(c.lines), c.rows) << c.what;
}

TEST(PositionRows, NameRules) {
    EXPECT_EQ(cleanedName("贵州茅台 600519 1,680.00 "), "贵州茅台");
    EXPECT_EQ(cleanedName("  (腾讯控股)  "), "腾讯控股");
    EXPECT_EQ(cleanedName("9,846.20"), "9,846.20");
    EXPECT_EQ(cleanedName("沪深300 ETF 3.5"), "沪深300 ETF");
    for (const char* name : {"贵州茅台", "AB", "ETF", "ªa", "Ω9"}) EXPECT_TRUE(looksLikeSecurityName(name)) << name;
    for (const char* name : {"A", "茅", "", "12", "+-", "我的持仓", "同花顺证券", "成本/现价"})
        EXPECT_FALSE(looksLikeSecurityName(name)) << name;
}

TEST(PositionRows, RecognisedTextSplitsIntoLines) {
    EXPECT_EQ(splitRecognizedLines("a\r\nb\n\nc\n"), (std::vector<std::string>{"a", "b", "", "c"}));
    EXPECT_EQ(splitRecognizedLines(""), std::vector<std::string>{});
    EXPECT_EQ(splitRecognizedLines("\n"), std::vector<std::string>{""});
}

TEST(PositionRows, JsonKeepsTheRecordKeys) {
    EXPECT_EQ(positionsJson({{"贵州茅台", 1680, 2.35}}).dump(), R"([{"name":"贵州茅台","value":1680.0,"changePercent":2.35}])");
}

}  // namespace
}  // namespace drovix::local
