// The fund archive's holdings script: var apidata={ content:"<div class='box'>…",arryear:[…]};
#include "fuzz/fuzz_input.h"
#include "host/market/fund_sources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)drovix::market::parseDisclosedHoldings(drovix::fuzz::asText(data, size));
    return 0;
}
