#include "host/local/webp_header.h"

#include <webp/decode.h>

#include <cstdint>
#include <string>

namespace drovix::local {
namespace {

std::string statusText(VP8StatusCode status) {
    switch (status) {
        case VP8_STATUS_OK: return "ok (VP8_STATUS_OK)";
        case VP8_STATUS_OUT_OF_MEMORY: return "out of memory (VP8_STATUS_OUT_OF_MEMORY)";
        case VP8_STATUS_INVALID_PARAM: return "invalid parameter (VP8_STATUS_INVALID_PARAM)";
        case VP8_STATUS_BITSTREAM_ERROR: return "bitstream error (VP8_STATUS_BITSTREAM_ERROR)";
        case VP8_STATUS_UNSUPPORTED_FEATURE: return "unsupported feature (VP8_STATUS_UNSUPPORTED_FEATURE)";
        case VP8_STATUS_SUSPENDED: return "suspended (VP8_STATUS_SUSPENDED)";
        case VP8_STATUS_USER_ABORT: return "user abort (VP8_STATUS_USER_ABORT)";
        case VP8_STATUS_NOT_ENOUGH_DATA: return "not enough data (VP8_STATUS_NOT_ENOUGH_DATA)";
    }
    return "status " + std::to_string(static_cast<int>(status));
}

}  // namespace

Result<ImageSize> readWebpSize(std::string_view bytes) {
    WebPBitstreamFeatures features{};
    const auto status =
        WebPGetFeatures(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), &features);
    if (status != VP8_STATUS_OK) return fail(statusText(status));
    return ImageSize{features.width, features.height};
}

}  // namespace drovix::local
