// The size of a WebP image as its header states it, read by libwebp without
// decoding the pixels.
#pragma once

#include <string_view>

#include "host/commands/result.h"

namespace drovix::local {

struct ImageSize {
    int width = 0;
    int height = 0;
};

// Fails with libwebp's status, named as the library names it, e.g.
// "bitstream error (VP8_STATUS_BITSTREAM_ERROR)".
Result<ImageSize> readWebpSize(std::string_view bytes);

}  // namespace drovix::local
