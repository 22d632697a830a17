// Tencent's K-line answer for each market's path, an off-exchange fund's
// net-value pages, and the minute answer read with its volumes.
#include "fuzz/fuzz_input.h"
#include "host/market/intraday.h"
#include "host/market/kline.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace drovix::market;
    const drovix::fuzz::CannedHttpClient client(drovix::fuzz::asText(data, size));
    for (const char* symbol : {"SH600519", "HK00700", "USAAPL", "OF161725"})
        (void)fetchKline(client, {symbol, KlinePeriod::Day, 40, std::nullopt});
    (void)fetchKline(client, {"SH000001", KlinePeriod::Month, 640, "2026-06-30"});
    (void)fetchIntraday(client, "sh600519");
    return 0;
}
