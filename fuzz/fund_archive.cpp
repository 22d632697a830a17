// The fund archive's holdings script (var apidata={ content:"<div class='box'>…",arryear:[…]};)
// Tencent's fund records (v_jj161725="161725~…";) and the profile script's
// asset allocation (var Data_assetAllocation = {…};), all scanned text.
#include "fuzz/fuzz_input.h"
#include "host/market/fund_sources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)drovix::market::parseDisclosedHoldings(drovix::fuzz::asText(data, size));
    (void)drovix::market::parseTencentFundRecords(drovix::fuzz::asText(data, size));
    (void)drovix::market::parseStockShare(drovix::fuzz::asText(data, size));
    return 0;
}
