// Sina's exchange-rate lines: "var hq_str_fx_susdcny=\"time,bid,…,date\";" in GBK.
#include "fuzz/fuzz_input.h"
#include "host/market/fx_rates.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto rates = drovix::market::parseSinaFxRates(drovix::fuzz::asText(data, size));
    (void)drovix::market::fxRatesJson(rates).dump();
    return 0;
}
