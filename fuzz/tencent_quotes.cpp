// Tencent's quote batch: "v_sh600519=\"1~贵州茅台~…\";" lines in GBK.
#include "fuzz/fuzz_input.h"
#include "host/market/quotes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto quotes = drovix::market::parseTencentQuotes(drovix::fuzz::asText(data, size));
    (void)drovix::market::quoteMapJson(quotes).dump();
    return 0;
}
