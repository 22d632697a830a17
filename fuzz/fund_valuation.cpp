// The platform's valuation batch, and the whole fetch with every service
// answering the same bytes (valuation, history, archive and quotes alike).
#include "fuzz/fuzz_input.h"
#include "host/market/fund_estimates.h"
#include "host/market/fund_sources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = drovix::fuzz::asText(data, size);
    (void)drovix::market::parsePlatformValuations(text);
    const drovix::fuzz::CannedHttpClient client(text);
    drovix::market::FundEstimateStore store("");
    const drovix::market::FundEstimateRequest request{{"OF161725", "OF005827"}, {"OF005827"}, "2026-12-15", {}};
    if (const auto quotes = drovix::market::fetchFundEstimates(client, request, &store))
        (void)drovix::market::fundQuotesJson(*quotes, request.tradingDay).dump();
    return 0;
}
