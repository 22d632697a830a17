/*
 * Checks how the command registry decodes arguments, runs handlers and turns results or failures
 * into text. The decoding cases bind the commands of the table to an echoing handler, send one
 * JSON text through invoke and compare the echoed JSON or the error text in full. The other tests
 * bind small handlers of their own to real command names, since bind refuses any other, and look
 * at unknown commands, skipped handlers, the written JSON and failures after decoding. Each test
 * builds its own registry, so no binding carries over.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "host/commands/command_registry.h"

namespace drovix {
namespace {

using nlohmann::json;

// Every command of the table bound to a handler that echoes what it decoded,
// so the tests see exactly what decoding produced.
CommandRegistry echoRegistry() {
    CommandRegistry registry;
    for (const auto& spec : commandTable()) {
        // The handler keeps a reference to the table's row, not a copy. This holds because
        // commandTable returns a static vector, which outlives the registries built here.
        registry.bind(spec.name, [&spec](const CommandArgs& args) -> CommandResult {
            nlohmann::ordered_json out = nlohmann::ordered_json::object();
            // Walks the row's arguments, not the object that was sent, so the echo follows the
            // table's order and drops undeclared keys such as `extra`.
            for (const auto& arg : spec.args) {
                switch (arg.type) {
                    case ArgType::Text: out[arg.key] = args.text(arg.key); break;
                    case ArgType::TextList: out[arg.key] = args.textList(arg.key); break;
                    case ArgType::Bytes: out[arg.key] = args.bytes(arg.key); break;
                    case ArgType::TextOrNull: {
                        const auto& v = args.optionalText(arg.key);
                        // A marker text stands for no value; a missing key and an explicit null
                        // both end up here.
                        out[arg.key] = v ? nlohmann::ordered_json(*v) : nlohmann::ordered_json("<absent>");
                        break;
                    }
                    case ArgType::HoldingQueries:
                        // push_back turns the null that the first out[arg.key] creates into an
                        // array. With an empty list the loop body never runs, and the key stays
                        // out of the echo.
                        for (const auto& q : args.holdingQueries(arg.key))
                            out[arg.key].push_back({{"stock", q.stock}, {"query", q.query}});
                        break;
                }
            }
            return out;
        });
    }
    return registry;
}

// One row of the decoding table. `ok` selects whether `expected` is compared with the call's value
// or with its error.
struct DecodeCase {
    const char* command;
    const char* args;
    bool ok;
    const char* expected;  // the JSON echoed, or the whole error text
};

class ArgumentDecoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(ArgumentDecoding, GivesTheValueOrTheExactErrorText) {
    const auto& c = GetParam();
    const auto registry = echoRegistry();
    // nlohmann::json keeps object keys sorted, so the order written in a case is gone before
    // invoke sees it. Which of two bad keys is reported must therefore come from the table.
    const auto result = registry.invoke(c.command, json::parse(c.args));
    if (c.ok) {
        // ASSERT leaves the test at once, so value() is not reached on an error, where std::get
        // would throw. The streamed error() is evaluated only when the check fails.
        ASSERT_TRUE(result.ok()) << result.error();
        EXPECT_EQ(result.value(), c.expected);
    } else {
        ASSERT_FALSE(result.ok()) << result.value();
        EXPECT_EQ(result.error(), c.expected);
    }
}

// Failing rows pin the whole message, including the prefix with key and command. Bytes must fit 0
// to 255: [0,255,256] fails on 256, while 1.5 fails for its type and not its range. A holding
// query may be an object or an array of exactly two texts, so ["茅台","600519"] echoes as stock and
// query. Arguments that are not an object, like ["茅台"], count as lacking the key, while
// list_imported_pets, which declares none, accepts null.
INSTANTIATE_TEST_SUITE_P(
    Table, ArgumentDecoding,
    ::testing::Values(
        DecodeCase{"import_pet_folder", R"({"sourcePath":"/tmp/p"})", false,
                   "invalid args `builtinIds` for command `import_pet_folder`: "
                   "command import_pet_folder missing required key builtinIds"},
        DecodeCase{"fetch_minute_trend", R"({"symbol":"USQQQ","overnightEnd":null})", true,
                   R"({"symbol":"USQQQ","overnightStart":"<absent>","overnightEnd":"<absent>"})"},
        DecodeCase{"fetch_minute_trend", R"({"symbol":"USQQQ","overnightStart":5})", false,
                   "invalid args `overnightStart` for command `fetch_minute_trend`: "
                   "invalid type: integer `5`, expected a string"},
        DecodeCase{"recognize_position_screenshot", R"({"imageBytes":[0,255,256]})", false,
                   "invalid args `imageBytes` for command `recognize_position_screenshot`: "
                   "invalid value: integer `256`, expected u8"},
        DecodeCase{"recognize_position_screenshot", R"({"imageBytes":[-1]})", false,
                   "invalid args `imageBytes` for command `recognize_position_screenshot`: "
                   "invalid value: integer `-1`, expected u8"},
        DecodeCase{"recognize_position_screenshot", R"({"imageBytes":[1.5]})", false,
                   "invalid args `imageBytes` for command `recognize_position_screenshot`: "
                   "invalid type: floating point `1.5`, expected u8"},
        DecodeCase{"recognize_position_screenshot", R"({"imageBytes":[0,127,255]})", true,
                   R"({"imageBytes":[0,127,255]})"},
        // The first failing key in table order decides, not the order in the object.
        DecodeCase{"fetch_quotes", R"({"activeUsSymbols":7,"symbols":"SH600519"})", false,
                   "invalid args `symbols` for command `fetch_quotes`: "
                   "invalid type: string \"SH600519\", expected a sequence"},
        DecodeCase{"fetch_quotes", R"({"symbols":["A",1],"overnightSymbols":[],"activeUsSymbols":[]})", false,
                   "invalid args `symbols` for command `fetch_quotes`: invalid type: integer `1`, expected a string"},
        DecodeCase{"fetch_quotes", R"({"symbols":[],"overnightSymbols":[],"activeUsSymbols":[],"extra":{}})", true,
                   R"({"symbols":[],"overnightSymbols":[],"activeUsSymbols":[]})"},
        // Keys match exactly, case included.
        DecodeCase{"search_stocks", R"({"Query":"茅台"})", false,
                   "invalid args `query` for command `search_stocks`: command search_stocks missing required key query"},
        DecodeCase{"search_stocks", R"(["茅台"])", false,
                   "invalid args `query` for command `search_stocks`: command search_stocks missing required key query"},
        DecodeCase{"search_stocks", R"({"query":null})", false,
                   "invalid args `query` for command `search_stocks`: invalid type: null, expected a string"},
        DecodeCase{"fetch_news", R"({"providers":["eastMoney"],"holdingQueries":[{"stock":"茅台"}]})", false,
                   "invalid args `holdingQueries` for command `fetch_news`: missing field `query`"},
        DecodeCase{"fetch_news", R"({"providers":[],"holdingQueries":[["茅台","600519"],{"stock":"A","query":"B"}]})",
                   true,
                   R"({"providers":[],"holdingQueries":[{"stock":"茅台","query":"600519"},{"stock":"A","query":"B"}]})"},
        DecodeCase{"fetch_news", R"({"providers":[],"holdingQueries":[["茅台"]]})", false,
                   "invalid args `holdingQueries` for command `fetch_news`: invalid length 1, expected struct "
                   "HoldingNewsQuery with 2 elements"},
        DecodeCase{"fetch_news", R"({"providers":[],"holdingQueries":[["A","B","C"]]})", false,
                   "invalid args `holdingQueries` for command `fetch_news`: invalid length 3, expected fewer "
                   "elements in array"},
        DecodeCase{"fetch_news", R"({"providers":[],"holdingQueries":[["A",5]]})", false,
                   "invalid args `holdingQueries` for command `fetch_news`: invalid type: integer `5`, expected a "
                   "string"},
        DecodeCase{"fetch_news", R"({"providers":[],"holdingQueries":[{"stock":"A","query":"B","x":1}]})", true,
                   R"({"providers":[],"holdingQueries":[{"stock":"A","query":"B"}]})"},
        DecodeCase{"list_imported_pets", "null", true, "{}"},
        DecodeCase{"save_alpaca_credentials", R"({"apiKey":"k","apiSecret":false})", false,
                   "invalid args `apiSecret` for command `save_alpaca_credentials`: "
                   "invalid type: boolean `false`, expected a string"}));

// Both lookups fail with the same text, whether the name is outside the table or merely has no
// handler. An empty array would not decode as fetch_news arguments, so the second message also
// shows that the lookup comes first.
TEST(CommandRegistry, UnknownAndUnboundCommandsFailWithoutRunning) {
    CommandRegistry registry;
    EXPECT_EQ(registry.invoke("nope", json::object()).error(), "command nope not found");
    // In the table but not yet bound: still unknown, and arguments are not looked at.
    EXPECT_EQ(registry.invoke("fetch_news", json::array()).error(), "command fetch_news not found");
    // bind checks the name before it stores anything, so the empty handler given here is never
    // kept.
    EXPECT_THROW(registry.bind("not_in_table", {}), std::logic_error);
}

// Leaves out `builtinIds`, which import_pet_folder requires, and counts handler runs to show that
// invoke returns before reaching the handler.
TEST(CommandRegistry, DecodingFailureStopsTheHandler) {
    CommandRegistry registry;
    int runs = 0;
    registry.bind("import_pet_folder", [&](const CommandArgs&) -> CommandResult {
        ++runs;
        return nlohmann::ordered_json(nullptr);
    });
    EXPECT_FALSE(registry.invoke("import_pet_folder", json{{"sourcePath", "x"}}).ok());
    EXPECT_EQ(runs, 0);
}

TEST(CommandRegistry, ResultsAreWrittenAsJsonWithNonFiniteNumbersAsNull) {
    CommandRegistry registry;
    registry.bind("fetch_minute_trend", [](const CommandArgs&) -> CommandResult {
        return nlohmann::ordered_json::array(
            {1.5, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()});
    });
    registry.bind("fetch_quotes", [](const CommandArgs&) -> CommandResult {
        // Keys keep the order the handler gave them.
        return nlohmann::ordered_json{{"USQQQ", {{"price", 1}, {"changeAmount", 2}, {"changePercent", 3}}}};
    });
    // The handler ignores its arguments, but decoding still comes first, so `symbol` must be sent.
    // The two overnight keys may be null or missing and are left out.
    EXPECT_EQ(registry.invoke("fetch_minute_trend", json{{"symbol", "x"}}).value(), "[1.5,null,null]");
    // All three lists are required, even when empty. Sorted keys would put changeAmount before
    // price, so the expected text shows that the handler's order survives to the output.
    EXPECT_EQ(registry.invoke("fetch_quotes", json{{"symbols", json::array()},
                                                   {"overnightSymbols", json::array()},
                                                   {"activeUsSymbols", json::array()}})
                  .value(),
              R"({"USQQQ":{"price":1,"changeAmount":2,"changePercent":3}})");
}

// Takes one command through three kinds of failure, chosen by the query: a returned error, a
// thrown exception, and a value that cannot be written as JSON.
TEST(CommandRegistry, HandlerFailuresBecomeErrorTexts) {
    CommandRegistry registry;
    registry.bind("search_stocks", [](const CommandArgs& args) -> CommandResult {
        if (args.text("query") == "throw") throw std::runtime_error("boom");
        // Building the JSON value from these bytes succeeds; only dump() checks the encoding, so
        // this failure arises after the handler has returned.
        if (args.text("query") == "bad-utf8") return nlohmann::ordered_json(std::string("\xff\xfe"));
        return fail("证券搜索结果格式无效");
    });
    EXPECT_EQ(registry.invoke("search_stocks", json{{"query", "x"}}).error(), "证券搜索结果格式无效");
    EXPECT_EQ(registry.invoke("search_stocks", json{{"query", "throw"}}).error(), "boom");
    // The writer refuses invalid UTF-8; its message is the call's error.
    const auto bad = registry.invoke("search_stocks", json{{"query", "bad-utf8"}});
    ASSERT_FALSE(bad.ok());
    // Looks for a fragment only, because the full message is worded by the JSON library.
    EXPECT_NE(bad.error().find("UTF-8"), std::string::npos) << bad.error();
}

}  // namespace
}  // namespace drovix
