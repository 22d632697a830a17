#include "host/market/number_text.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

#include "host/market/text.h"

namespace drovix {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Checks the whole text against sign? digits* (. digits*)? ([eE] sign? digits+)?
// with at least one mantissa digit; from_chars alone would also take "inf".
bool hasDecimalSyntax(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t mantissaDigits = 0;
    while (i < text.size() && isDigit(text[i])) ++i, ++mantissaDigits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) ++i, ++mantissaDigits;
    }
    if (mantissaDigits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        std::size_t exponentDigits = 0;
        while (i < text.size() && isDigit(text[i])) ++i, ++exponentDigits;
        if (exponentDigits == 0) return false;
    }
    return i == text.size();
}

}  // namespace

std::optional<double> parseDecimal(std::string_view text) {
    if (!hasDecimalSyntax(text)) return std::nullopt;
    // from_chars takes no leading "+".
    if (text.front() == '+') text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<double> lenientNumber(std::string_view text) {
    static constexpr std::string_view kDashes[] = {"\u2212", "\u2014", "\u2013"};
    std::string cleaned;
    cleaned.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == ',' || c == '$' || c == '%' || c == '+') {
            ++i;
            continue;
        }
        bool dash = false;
        for (const auto d : kDashes) {
            if (text.substr(i, d.size()) == d) {
                cleaned.push_back('-');
                i += d.size();
                dash = true;
                break;
            }
        }
        if (!dash) cleaned.push_back(text[i++]);
    }
    const auto trimmed = text::trim(cleaned);
    if (trimmed.empty() || text::asciiLower(trimmed) == "n/a") return std::nullopt;
    return parseDecimal(trimmed);
}

}  // namespace drovix
