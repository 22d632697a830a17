// The returns record file: read as at start-up, then summed and written back
// out as the calendar and the next save would.
#include "state/returns_history.h"
#include "fuzz/fuzz_input.h"
#include "host/commands/bounded_json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto document = drovix::parseBoundedJsonOrDiscarded(drovix::fuzz::asText(data, size));
    if (document.is_discarded()) return 0;
    if (auto days = drovix::core::returnsHistoryFromJson(document)) {
        (void)drovix::core::summarizePeriod(*days, "0000-01-01", "9999-12-31");
        (void)drovix::core::returnsCsv(*days, "0000-01-01", "9999-12-31");
        (void)drovix::core::returnsHistoryJson(*days).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    return 0;
}
