// Standard Base64 (RFC 4648 alphabet, "=" padding) for the data addresses
// the share card and the imported sheets travel in. The decoder is strict:
// padding is required, white space and non-canonical endings are errors.
#pragma once

#include <string>
#include <string_view>

#include "host/commands/result.h"

namespace drovix::local {

std::string base64Encode(std::string_view bytes);

// The error names what is wrong and where, e.g. "invalid Base64 length 11".
Result<std::string> base64Decode(std::string_view text);

}  // namespace drovix::local
