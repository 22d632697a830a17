// The fund-estimate script: "jsonpgz({\"fundcode\":…,\"gsz\":…});" or an empty call.
#include "fuzz/fuzz_input.h"
#include "host/market/fund_estimates.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parsed = drovix::market::parseFundEstimate(drovix::fuzz::asText(data, size));
    (void)parsed;
    const drovix::fuzz::CannedHttpClient client(drovix::fuzz::asText(data, size));
    if (const auto quotes = drovix::market::fetchFundEstimates(client, {"OF161725"}, {}))
        (void)drovix::market::fundQuotesJson(*quotes).dump();
    return 0;
}
