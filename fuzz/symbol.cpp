// The symbol rule over any text a user, a screenshot or a stored record may
// hold: it never fails, and reading its own result again gives the same.
#include <cstdlib>

#include "fuzz/fuzz_input.h"
#include "host/commands/symbol.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const drovix::Symbol symbol = drovix::parseSymbol(drovix::fuzz::asText(data, size));
    if (!symbol.prefix.empty() && drovix::parseSymbol(symbol.prefix + symbol.code) != symbol) std::abort();
    return 0;
}
