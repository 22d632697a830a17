// Image bytes the local service tests build themselves.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace drovix::local::testing {

// A PNG signature, IHDR chunk (with its CRC) and IEND, no image data: enough
// for any header reader, nothing to decode.
inline std::string pngHeaderOnly(std::uint32_t width, std::uint32_t height) {
    auto crc32 = [](const std::string& bytes) {
        std::uint32_t crc = 0xFFFFFFFFu;
        for (unsigned char byte : bytes) {
            crc ^= byte;
            for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        return crc ^ 0xFFFFFFFFu;
    };
    auto bigEndian = [](std::uint32_t n) {
        return std::string{static_cast<char>(n >> 24), static_cast<char>(n >> 16), static_cast<char>(n >> 8),
                           static_cast<char>(n)};
    };
    const std::string chunk = "IHDR" + bigEndian(width) + bigEndian(height) + std::string("\x08\x02\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + bigEndian(13) + chunk + bigEndian(crc32(chunk)) + bigEndian(0) +
           "IEND" + bigEndian(crc32("IEND"));
}

}  // namespace drovix::local::testing
