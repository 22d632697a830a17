// The funds' own-estimate record on disk (holdings, open estimates, errors).
#include "fuzz/fuzz_input.h"
#include "host/market/fund_estimate_store.h"
#include "host/market/json_lookup.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto document = drovix::market::parseJson(drovix::fuzz::asText(data, size));
    if (!document) return 0;
    if (const auto funds = drovix::market::fundRecordsFromJson(*document)) {
        (void)drovix::market::fundRecordsJson(*funds).dump();
        for (const auto& [code, record] : *funds) (void)drovix::market::calibrate(record.errors);
    }
    return 0;
}
