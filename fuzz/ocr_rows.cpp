// Holdings read from recognised screenshot text: any lines at all.
#include "fuzz/fuzz_input.h"
#include "host/local/position_rows.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto lines = drovix::local::splitRecognizedLines(drovix::fuzz::asText(data, size));
    (void)drovix::local::positionsJson(drovix::local::extractPositionRows(lines)).dump();
    return 0;
}
