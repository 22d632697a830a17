// A fund's net-value history page: {"Data":{"LSJZList":[{"FSRQ","DWJZ","JZZZL",…}]},…}.
#include "fund_estimates.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)drovix::market::parseFundNetValues(drovix::fuzz::asText(data, size));
    return 0;
}
