// Jin10's flash list.
#include "fuzz/fuzz_input.h"
#include "host/news/providers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)drovix::news::parseJin10Flash(drovix::fuzz::asText(data, size));
    return 0;
}
