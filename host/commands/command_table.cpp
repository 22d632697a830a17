/*
 * Holds the fixed list of commands and finds a row by name. The registry uses a row three ways: to
 * accept or refuse a binding, to decode a call's arguments, and to tell whether the call belongs
 * on the worker pool. A new command needs its row here before a handler can be bound to it.
 */
#include "host/commands/command_table.h"

#include <algorithm>

namespace drovix {

const std::vector<CommandSpec>& commandTable() {
    using enum ArgType;
    // Built once, on first use, and const afterwards, so references and pointers into it stay
    // valid. Argument order matters, since the first failing one is reported: fetch_quotes with
    // bad `symbols` and bad `activeUsSymbols` names `symbols`.
    static const std::vector<CommandSpec> table = {
        {"fetch_quotes", {{"symbols", TextList}, {"overnightSymbols", TextList}, {"activeUsSymbols", TextList}}, true},
        {"fetch_fx_rates", {}, true},
        {"fetch_fund_estimates", {{"symbols", TextList}, {"netValueSymbols", TextList}, {"tradingDay", TextOrNull},
                                  {"tradingDayClose", TextOrNull}},
         true},
        {"fetch_minute_trend", {{"symbol", Text}, {"overnightStart", TextOrNull}, {"overnightEnd", TextOrNull}}, true},
        {"search_stocks", {{"query", Text}}, true},
        {"fetch_kline", {{"symbol", Text}, {"period", Text}, {"count", Count}, {"end", TextOrNull}}, true},
        {"fetch_intraday", {{"symbol", Text}}, true},
        {"fetch_news", {{"providers", TextList}, {"holdingQueries", HoldingQueries}}, true},
        {"save_share_card", {{"dataUrl", Text}}, false},
        {"save_data_export", {{"json", Text}}, false},
        {"save_returns_csv", {{"csv", Text}}, false},
        {"reveal_in_explorer", {{"path", Text}}, false},
        {"create_backup", {}, false},
        {"inspect_backup", {{"path", Text}, {"builtinIds", TextList}}, false},
        {"restore_backup", {{"path", Text}, {"builtinIds", TextList}}, false},
        // Seconds of CPU: on the pool, so the pet keeps animating meanwhile.
        {"recognize_position_screenshot", {{"imageBytes", Bytes}}, true},
        {"import_pet_folder", {{"sourcePath", Text}, {"builtinIds", TextList}}, false},
        {"list_imported_pets", {}, false},
        {"load_imported_pet_sheet", {{"id", Text}}, false},
        {"save_alpaca_credentials", {{"apiKey", Text}, {"apiSecret", Text}}, false},
        {"clear_alpaca_credentials", {}, false},
        {"has_alpaca_credentials", {}, false},
        {"report_app_open", {{"installationId", Text}, {"appVersion", Text}, {"osVersion", Text}, {"locale", Text}}, true},
        {"has_usage_service", {}, false},
        // Asks every outside source once: as long as the slowest time limit.
        {"source_health", {}, true},
        {"recorded_source_health", {}, false},
    };
    return table;
}

// Scans for an exact, case-sensitive match and gives nullptr for an unknown name, so callers must
// check. The pointer leads into the static table and is not the caller's to free.
const CommandSpec* findCommandSpec(std::string_view name) {
    const auto& table = commandTable();
    const auto it = std::find_if(table.begin(), table.end(), [&](const CommandSpec& spec) { return spec.name == name; });
    return it == table.end() ? nullptr : &*it;
}

}  // namespace drovix
