// Alpaca's snapshots (overnight quotes) and bars (overnight minute trend),
// with a stored key pair so both requests are made.
#include "fuzz/fuzz_input.h"
#include "host/market/minute_trend.h"
#include "host/market/us_quotes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const drovix::fuzz::CannedHttpClient client(drovix::fuzz::asText(data, size));
    const drovix::market::CredentialReader keys = [] {
        return std::optional<drovix::market::AlpacaCredentials>({"key", "secret"});
    };
    drovix::market::QuoteMap quotes;
    (void)drovix::market::applyOvernightQuotes(client, keys, {"usQQQ", "usAAPL"}, quotes);
    (void)drovix::market::fetchMinuteTrend(
        client, keys, {"usQQQ", std::string("2026-12-14T01:00:00Z"), std::string("2026-12-14T09:00:00Z")});
    return 0;
}
