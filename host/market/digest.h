// Message digests as lower-case hex text, for the request signatures some
// services want; a thin seam over OpenSSL's one-shot digest call.
#pragma once

#include <string>
#include <string_view>

namespace drovix::net {

std::string md5Hex(std::string_view bytes);
std::string sha1Hex(std::string_view bytes);

}  // namespace drovix::net
