// Tencent's minute answer for an A-share, a Hong Kong and a US symbol.
#include "fuzz/fuzz_input.h"
#include "host/market/minute_trend.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const drovix::fuzz::CannedHttpClient client(drovix::fuzz::asText(data, size));
    for (const char* symbol : {"sh600519", "hk00700", "usQQQ"})
        (void)drovix::market::fetchMinuteTrend(client, {}, {symbol, std::nullopt, std::nullopt});
    return 0;
}
