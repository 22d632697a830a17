/*
 * Checks the depth scan by exact byte offsets, then that both ways of parsing refuse deep text as
 * they refuse bad syntax: by parse_error or by a discarded value.
 */
#include "host/commands/bounded_json.h"

#include <gtest/gtest.h>

#include <string>

namespace drovix {
namespace {

// nested(3) is "[[[]]]"; the bracket that opens level n is at offset n - 1.
std::string nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

std::string repeated(std::string_view part, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) text += part;
    return text;
}

TEST(BoundedJsonTest, CountsOnlyTheBracketsThatNest) {
    struct Case {
        const char* name;
        std::string text;
        std::optional<std::size_t> offset;
    };
    // Offsets count from 0, so one past the limit is the 129th bracket, at 128. Each {"a": is 5
    // bytes long, which puts the 129th object at 128 * 5 = 640. In the last case the outer bracket
    // is level 1 and the nested ones start at offset 5, so level 129 is the 128th of them, at 5 +
    // 127 = 132.
    const std::vector<Case> cases = {
        {"at the limit", nested(kMaxJsonDepth), std::nullopt},
        {"one past", nested(kMaxJsonDepth + 1), kMaxJsonDepth},
        {"objects count too", repeated(R"({"a":)", kMaxJsonDepth + 1), kMaxJsonDepth * 5},
        {"siblings are not deeper", "[" + nested(100) + "," + nested(100) + "]", std::nullopt},
        {"brackets in a string", "[\"" + std::string(500, '[') + "\"]", std::nullopt},
        {"an escaped quote keeps the string open", R"(["\")" + std::string(500, '[') + "\"]", std::nullopt},
        {"an escaped backslash closes it", R"(["\\")" + nested(200), std::size_t{5 + kMaxJsonDepth - 1}},
    };
    for (const auto& c : cases) EXPECT_EQ(offsetPastJsonDepth(c.text), c.offset) << c.name;
}

TEST(BoundedJsonTest, ParsesLikeTheLibraryAndRefusesDepthTheSameWay) {
    EXPECT_EQ(parseBoundedJson(R"({"a":[1,{"b":"]"}]})"), nlohmann::json::parse(R"({"a":[1,{"b":"]"}]})"));
    // Exactly 128 levels must still parse, here into the library's other JSON type.
    EXPECT_TRUE(parseBoundedJson<nlohmann::ordered_json>(nested(kMaxJsonDepth)).is_array());

    // A hundred thousand levels: refused before a value is built, whichever
    // way the caller asks.
    const std::string hostile = nested(100'000);
    EXPECT_TRUE(parseBoundedJsonOrDiscarded(hostile).is_discarded());
    EXPECT_TRUE(parseBoundedJsonOrDiscarded<nlohmann::ordered_json>(hostile).is_discarded());
    try {
        (void)parseBoundedJson(hostile);
        // Reached only if the call above did not throw.
        ADD_FAILURE() << "no error";
    } catch (const nlohmann::json::parse_error& e) {
        // The library counts bytes from 1, so offset 128 is reported as 129.
        EXPECT_EQ(e.byte, kMaxJsonDepth + 1);
        EXPECT_NE(std::string(e.what()).find("nesting deeper than 128 levels"), std::string::npos) << e.what();
    }
    // Syntax errors stay the library's own.
    EXPECT_TRUE(parseBoundedJsonOrDiscarded("[1,").is_discarded());
    EXPECT_THROW((void)parseBoundedJson("[1,"), nlohmann::json::parse_error);
}

}  // namespace
}  // namespace drovix
