// The three US fallback sources: Sina's hq line, Yahoo's chart, Nasdaq's quote.
// The first input byte picks the source, the rest is its answer.
#include "fuzz/fuzz_input.h"
#include "host/market/us_quotes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const drovix::fuzz::CannedHttpClient client(drovix::fuzz::asText(data + 1, size - 1));
    switch (data[0] % 3) {
        case 0: (void)drovix::market::sinaQuote(client, "USQQQ"); break;
        case 1: (void)drovix::market::yahooQuote(client, "USQQQ"); break;
        default: (void)drovix::market::nasdaqQuote(client, "USQQQ"); break;
    }
    return 0;
}
