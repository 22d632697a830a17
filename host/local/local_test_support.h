// Image bytes the local service tests build themselves.
#pragma once

#include <webp/encode.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "host/commands/atomic_file.h"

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

inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Every file and folder below `root` with the files' bytes, to see that
// nothing changed or that two folders hold the same.
inline std::map<std::string, std::string> folderSnapshot(const std::filesystem::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string name = std::filesystem::relative(entry.path(), root).string();
        if (entry.is_regular_file())
            files[name] = readWholeFile(entry.path()).value();
        else
            files[name + "/"] = "";
    }
    return files;
}

// The moment the backup tests restore at: 2026-03-10 10:00:00 UTC.
inline std::chrono::system_clock::time_point restoreMorning() {
    return std::chrono::system_clock::time_point(std::chrono::seconds(1'773'136'800));
}

// A real sheet encoded by libwebp, made once: encoding 1536 × 1872 pixels
// is the slow part of these tests.
inline std::string webpOfSize(int width, int height) {
    static std::map<std::pair<int, int>, std::string> made;
    auto& bytes = made[{width, height}];
    if (bytes.empty()) {
        std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3, 0x80);
        std::uint8_t* output = nullptr;
        const auto size = WebPEncodeLosslessRGB(rgb.data(), width, height, width * 3, &output);
        bytes.assign(reinterpret_cast<const char*>(output), size);
        WebPFree(output);
    }
    return bytes;
}

}  // namespace drovix::local::testing
