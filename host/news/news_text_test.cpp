#include "host/news/news_text.h"

#include <gtest/gtest.h>

namespace drovix::news {
namespace {

using nlohmann::json;

TEST(CleanTextTest, TagsEntitiesAndWhiteSpace) {
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"A&amp;B&nbsp;&nbsp;<b>news</b>", "A&B news"},
        {"  多个\t\n空白\u3000和\u00a0不换行  ", "多个 空白 和 不换行"},
        {"<p>段落</p><br/>下一段", "段落 下一段"},
        {"a<>b", "a<>b"},             // nothing between the brackets: no tag
        {"1 < 2 and 3 > 2", "1 2"},   // the regex has no idea of HTML: "< 2 and 3 >" is a tag
        {"x <unclosed", "x <unclosed"},
        {"<<b>>", ">"},
        {"&quot;引号&quot;", "\"引号\""},
        {"&amp;nbsp;", "&nbsp;"},  // decoded once, in order: no second pass
        {"&amp;quot;", "&quot;"},
        {"&NBSP;&lt;", "&NBSP;&lt;"},  // only the three entities, exact case
        {"", ""},
        {" \u2028 ", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(cleanText(c.in), c.out) << c.in;
}

TEST(CleanTextTest, InvalidUtf8StaysAsItIsWithoutCrashing) {
    EXPECT_EQ(cleanText("a\xFF  b"), "a\xFF b");
}

TEST(ValueTextTest, OnlyStringsHaveText) {
    const json entry = json::parse(R"({"s":"文本","n":12,"f":1.5,"b":true,"z":null,"o":{"a":1},"a":[1]})");
    EXPECT_EQ(memberText(entry, "s"), "文本");
    for (const char* key : {"n", "f", "b", "z", "o", "a", "missing"}) EXPECT_EQ(memberText(entry, key), "") << key;
    EXPECT_EQ(memberText(json::array({1, 2}), "s"), "");
    EXPECT_EQ(memberText(json("text"), "s"), "");
}

TEST(IdTextTest, CompactJsonWithoutSurroundingQuotes) {
    const json entry = json::parse(R"({"n":1234,"s":"x","q":"\"\"quoted\"","e":"a\"b","f":3.5,"z":null,)"
                                   R"("o":{"b":1,"a":[true]},"empty":"","big":18446744073709551615,"neg":-7})");
    const struct {
        const char* key;
        std::string out;
    } cases[] = {
        {"n", "1234"},           {"s", "x"},       {"q", "\\\"\\\"quoted\\"},  // escapes stay as JSON writes them
        {"e", "a\\\"b"},         {"f", "3.5"},     {"z", "null"},
        {"o", R"({"a":[true],"b":1})"},            {"empty", ""},      {"missing", ""},
        {"big", "18446744073709551615"},           {"neg", "-7"},
    };
    for (const auto& c : cases) EXPECT_EQ(memberIdText(entry, c.key), c.out) << c.key;
    EXPECT_EQ(memberJsonText(entry, "s"), "\"x\"");
    EXPECT_EQ(memberJsonText(entry, "n"), "1234");
    EXPECT_EQ(memberJsonText(entry, "missing"), "");
}

TEST(IdTextTest, ValueNestedBeyondReasonIsWrittenAsNothing) {
    std::string deep(100000, '[');
    deep += std::string(100000, ']');
    json entry = json::object();
    entry["id"] = json::parse(deep);  // moved in: copying recurses as deep as the value
    EXPECT_EQ(memberIdText(entry, "id"), "");
    EXPECT_EQ(memberIdText(json{{"id", json::parse("[[[1]]]")}}, "id"), "[[[1]]]");
}

TEST(LowerCaseTest, WholeUnicodeNotJustAscii) {
    EXPECT_EQ(lowerCase("ÉTÉ Ａ股 ABC 中文"), "été ａ股 abc 中文");
    EXPECT_EQ(lowerCase(""), "");
}

}  // namespace
}  // namespace drovix::news
