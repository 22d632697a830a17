// The CLS telegraph roll list: its errno, its reason and the entries.
#include "fuzz/fuzz_input.h"
#include "host/news/providers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)drovix::news::parseClsRollList(drovix::fuzz::asText(data, size));
    return 0;
}
