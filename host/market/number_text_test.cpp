#include "host/market/number_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "host/market/text.h"

namespace drovix {
namespace {

struct NumberCase {
    std::string text;
    std::optional<double> expected;
};

class LenientNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(LenientNumberTest, ReadsTextWrittenForPeople) {
    const auto& [text, expected] = GetParam();
    EXPECT_EQ(lenientNumber(text), expected) << "text: [" << text << "]";
}

INSTANTIATE_TEST_SUITE_P(Cases, LenientNumberTest,
                         ::testing::Values(NumberCase{"$98.5", 98.5},  //
                                           NumberCase{"$1,234.50", 1234.5},
                                           NumberCase{"+0.85%", 0.85},
                                           NumberCase{"\u22121.5", -1.5},
                                           NumberCase{"\u20142", -2},
                                           NumberCase{"\u20133.25", -3.25},
                                           NumberCase{"  12.5\u3000", 12.5},
                                           NumberCase{"1e3", 1000},
                                           NumberCase{"n/A", std::nullopt},
                                           NumberCase{"N/A", std::nullopt},
                                           NumberCase{"   ", std::nullopt},
                                           NumberCase{"", std::nullopt},
                                           NumberCase{"$", std::nullopt},
                                           NumberCase{"1 000", std::nullopt},
                                           NumberCase{"12abc", std::nullopt},
                                           NumberCase{"inf", std::nullopt},
                                           NumberCase{"1e999", std::nullopt}));

class DecimalTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(DecimalTest, AcceptsStandardSyntaxOnly) {
    const auto& [text, expected] = GetParam();
    EXPECT_EQ(parseDecimal(text), expected) << "text: [" << text << "]";
}

INSTANTIATE_TEST_SUITE_P(Cases, DecimalTest,
                         ::testing::Values(NumberCase{"268.60", 268.6},  //
                                           NumberCase{"-1.10", -1.1},
                                           NumberCase{"+0.41", 0.41},
                                           NumberCase{".5", 0.5},
                                           NumberCase{"5.", 5},
                                           NumberCase{"2E-2", 0.02},
                                           NumberCase{"0", 0},
                                           NumberCase{"", std::nullopt},
                                           NumberCase{" 1", std::nullopt},
                                           NumberCase{"1,000", std::nullopt},
                                           NumberCase{"-", std::nullopt},
                                           NumberCase{".", std::nullopt},
                                           NumberCase{"1e", std::nullopt},
                                           NumberCase{"nan", std::nullopt},
                                           NumberCase{"0x10", std::nullopt},
                                           NumberCase{"1.2.3", std::nullopt}));

TEST(TextTest, TrimsUnicodeWhiteSpaceButNotOtherBytes) {
    EXPECT_EQ(text::trim("\u00A0\t abc \u3000\n"), "abc");
    EXPECT_EQ(text::trim("\xFF x \xFF"), "\xFF x \xFF");  // invalid UTF-8 is content, not space
    EXPECT_EQ(text::trim(" \u2003 "), "");
    const auto pieces = text::splitWhitespace("  0930  1700.00\t12 ");
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[1], "1700.00");
}

}  // namespace
}  // namespace drovix
