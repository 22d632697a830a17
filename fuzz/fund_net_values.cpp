// A fund's net-value history page: {"Data":{"LSJZList":[{"FSRQ","DWJZ","JZZZL",…}]},…}.
#include "fuzz/fuzz_input.h"
#include "host/market/fund_estimates.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)drovix::market::parseFundNetValues(drovix::fuzz::asText(data, size));
    return 0;
}
