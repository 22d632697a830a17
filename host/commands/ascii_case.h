// Case mapping of the ASCII letters only, for symbols, tickers, codes and ids:
// other bytes pass unchanged, so UTF-8 text stays valid, and the result does
// not depend on the process's locale.
#pragma once

#include <string>
#include <string_view>

namespace drovix::text {

inline std::string asciiUpper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

inline std::string asciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace drovix::text
