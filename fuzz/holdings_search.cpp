// Eastmoney's holdings search answer: JSONP around the result.
#include "fuzz/fuzz_input.h"
#include "host/news/holdings_search.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)drovix::news::parseHoldingsSearchAnswer(drovix::fuzz::asText(data, size), "贵州茅台");
    return 0;
}
