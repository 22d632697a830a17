#include "state/text_util.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <random>

namespace drovix::core::text {
namespace {

// White space as Qt's QChar::isSpace counts it: the C0 spaces, NEL and every
// separator of the Unicode tables (U+00A0, U+3000, U+2028 …).
bool isUnicodeSpace(UChar32 c) {
    if (c == 0x20 || (c >= 0x09 && c <= 0x0d) || c == 0x85) return true;
    if (c < 0xa0) return false;
    const auto type = u_charType(c);
    return type == U_SPACE_SEPARATOR || type == U_LINE_SEPARATOR || type == U_PARAGRAPH_SEPARATOR;
}

void appendUtf8(std::string& out, UChar32 c) {
    char buffer[U8_MAX_LENGTH];
    int32_t length = 0;
    UBool failed = false;
    U8_APPEND(reinterpret_cast<uint8_t*>(buffer), length, U8_MAX_LENGTH, c, failed);
    if (!failed) out.append(buffer, static_cast<std::size_t>(length));
}

}  // namespace

std::string trim(std::string_view text) {
    // Unicode white space too: names typed with a full-width space or read
    // from a screenshot carry U+3000 and U+00A0. A broken UTF-8 sequence
    // becomes U+FFFD, so what is stored is always valid text.
    std::string decoded;
    decoded.reserve(text.size());
    std::size_t firstKept = std::string::npos;
    std::size_t endOfLastKept = 0;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        if (c < 0) c = 0xfffd;
        if (isUnicodeSpace(c)) {
            if (firstKept != std::string::npos) appendUtf8(decoded, c);
            continue;
        }
        if (firstKept == std::string::npos) firstKept = decoded.size();
        appendUtf8(decoded, c);
        endOfLastKept = decoded.size();
    }
    if (firstKept == std::string::npos) return {};
    return decoded.substr(firstKept, endOfLastKept - firstKept);
}

std::string normalizedSymbol(std::string_view symbol) { return asciiUpper(trim(symbol)); }

std::string newUuid() {
    static thread_local std::mt19937_64 generator{[] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device(), device(), device(), device(), device()};
        return std::mt19937_64(seed);
    }()};
    std::array<uint8_t, 16> bytes{};
    for (std::size_t i = 0; i < bytes.size(); i += 8) {
        const uint64_t word = generator();
        for (std::size_t k = 0; k < 8; ++k) bytes[i + k] = static_cast<uint8_t>(word >> (8 * k));
    }
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0f) | 0x40);  // version 4
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3f) | 0x80);  // RFC 4122 variant
    char out[37];
    std::snprintf(out, sizeof out,
                  "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", bytes[0], bytes[1],
                  bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9], bytes[10],
                  bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return out;
}

}  // namespace drovix::core::text
