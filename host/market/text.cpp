#include "host/market/text.h"

#include <cstdint>
#include <optional>

namespace drovix::text {
namespace {

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

bool isWhiteCodePoint(std::uint32_t cp) {
    return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
           (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F ||
           cp == 0x205F || cp == 0x3000;
}

// Decodes the code point starting at `pos`; invalid bytes decode as a
// non-space so they are never trimmed away.
std::uint32_t decodeAt(std::string_view text, std::size_t pos, std::size_t& length) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t need = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (need == 0 || pos + need > text.size()) {
        length = 1;
        return 0xFFFD;
    }
    std::uint32_t cp = need == 1 ? lead : need == 2 ? (lead & 0x1F) : need == 3 ? (lead & 0x0F) : (lead & 0x07);
    for (std::size_t k = 1; k < need; ++k) {
        const auto byte = static_cast<unsigned char>(text[pos + k]);
        if (!isContinuation(byte)) {
            length = 1;
            return 0xFFFD;
        }
        cp = (cp << 6) | (byte & 0x3F);
    }
    length = need;
    return cp;
}

// Length of the white-space code point that ends at `end`, 0 when none does.
std::size_t whiteEndingAt(std::string_view text, std::size_t end) {
    std::size_t start = end - 1;
    while (start > 0 && end - start < 4 && isContinuation(static_cast<unsigned char>(text[start]))) --start;
    std::size_t length = 0;
    const auto cp = decodeAt(text, start, length);
    return (start + length == end && isWhiteCodePoint(cp)) ? length : 0;
}

}  // namespace

std::string_view trim(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t length = 0;
        if (!isWhiteCodePoint(decodeAt(text, begin, length))) break;
        begin += length;
    }
    std::size_t end = text.size();
    while (end > begin) {
        const std::size_t length = whiteEndingAt(text, end);
        if (length == 0) break;
        end -= length;
    }
    return text.substr(begin, end - begin);
}

std::vector<std::string_view> splitWhitespace(std::string_view text) {
    std::vector<std::string_view> pieces;
    std::optional<std::size_t> pieceStart;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t length = 0;
        const bool white = isWhiteCodePoint(decodeAt(text, pos, length));
        if (white && pieceStart) {
            pieces.push_back(text.substr(*pieceStart, pos - *pieceStart));
            pieceStart.reset();
        } else if (!white && !pieceStart) {
            pieceStart = pos;
        }
        pos += length;
    }
    if (pieceStart) pieces.push_back(text.substr(*pieceStart));
    return pieces;
}

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        const auto next = text.find(separator, start);
        if (next == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, next - start));
        start = next + 1;
    }
}

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

std::string_view dropCodePoints(std::string_view text, std::size_t count) {
    std::size_t pos = 0;
    for (std::size_t dropped = 0; dropped < count && pos < text.size(); ++dropped) {
        ++pos;
        while (pos < text.size() && isContinuation(static_cast<unsigned char>(text[pos]))) ++pos;
    }
    return text.substr(pos);
}

std::size_t codePointCount(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text)
        if (!isContinuation(static_cast<unsigned char>(c))) ++count;
    return count;
}

}  // namespace drovix::text
