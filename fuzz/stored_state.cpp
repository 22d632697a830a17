// The stored AppState record: loaded and repaired as at start-up, then
// written back out as the program would save it.
#include "state/app_state_codec.h"
#include "state/state_normalize.h"
#include "fuzz/fuzz_input.h"
#include "host/commands/bounded_json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto record = drovix::parseBoundedJsonOrDiscarded<drovix::core::Json>(drovix::fuzz::asText(data, size));
    if (record.is_discarded()) return 0;
    if (auto state = drovix::core::normalizeState(record))
        (void)drovix::core::toJson(*state).dump(-1, ' ', false, drovix::core::Json::error_handler_t::replace);
    return 0;
}
