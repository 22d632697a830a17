// The smartbox search answer: v_hint="…^…~…".
#include "fuzz/fuzz_input.h"
#include "host/market/search.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)drovix::market::parseSearchAnswer(drovix::fuzz::asText(data, size));
    return 0;
}
