#include "host/commands/symbol.h"

#include <algorithm>
#include <array>

#include "host/commands/ascii_case.h"

namespace drovix {
namespace {

bool allDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}
bool allLetters(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// 1 to 6 letters, optionally "." or "-" and 1 or 2 letters (BRK.B, BF-B).
bool usTicker(std::string_view s) {
    const auto mark = s.find_first_of(".-");
    const std::string_view root = s.substr(0, mark);
    if (!allLetters(root) || root.size() > 6) return false;
    if (mark == std::string_view::npos) return true;
    const std::string_view share = s.substr(mark + 1);
    return allLetters(share) && share.size() <= 2;
}

SymbolKind mainlandKind(std::string_view prefix, std::string_view code) {
    const auto starts = [&](std::string_view head) { return code.starts_with(head); };
    if (prefix == "SH") {
        if (starts("000")) return SymbolKind::Index;
        if (starts("51") || starts("56") || starts("58")) return SymbolKind::Etf;
        if (starts("50")) return SymbolKind::ExchangeFund;
    } else if (prefix == "SZ") {
        if (starts("399")) return SymbolKind::Index;
        if (starts("159")) return SymbolKind::Etf;
        if (starts("16") || starts("18")) return SymbolKind::ExchangeFund;
    } else if (prefix == "BJ") {
        if (starts("899")) return SymbolKind::Index;
    }
    return SymbolKind::Stock;
}

bool usIndex(std::string_view code) {
    static constexpr std::array<std::string_view, 5> kIndices = {"DJI", "IXIC", "INX", "NDX", "SPX"};
    return std::find(kIndices.begin(), kIndices.end(), code) != kIndices.end();
}

std::string trimmedUpper(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text::asciiUpper(text.substr(first, last - first + 1));
}

}  // namespace

std::string_view Symbol::marketName() const {
    switch (market) {
        case SymbolMarket::Hk: return "hk";
        case SymbolMarket::Us: return "us";
        case SymbolMarket::Cn: break;
    }
    return "cn";
}

Symbol parseSymbol(std::string_view text) {
    const std::string upper = trimmedUpper(text);
    const std::string_view head = std::string_view(upper).substr(0, std::min<std::size_t>(2, upper.size()));
    const std::string rest = upper.size() > 2 ? upper.substr(2) : std::string();
    if ((head == "SH" || head == "SZ" || head == "BJ") && rest.size() == 6 && allDigits(rest))
        return {SymbolMarket::Cn, mainlandKind(head, rest), SymbolCurrency::Cny, std::string(head), rest};
    if (head == "OF" && rest.size() == 6 && allDigits(rest))
        return {SymbolMarket::Cn, SymbolKind::OffExchangeFund, SymbolCurrency::Cny, "OF", rest};
    if (head == "HK" && (allDigits(rest) || allLetters(rest)))
        return {SymbolMarket::Hk, allDigits(rest) ? SymbolKind::Stock : SymbolKind::Index, SymbolCurrency::Hkd, "HK",
                rest};
    if (head == "US" && !rest.empty())
        return {SymbolMarket::Us, usIndex(rest) ? SymbolKind::Index : SymbolKind::Stock, SymbolCurrency::Usd, "US",
                rest};
    if (usTicker(upper)) return {SymbolMarket::Us, SymbolKind::Stock, SymbolCurrency::Usd, "", upper};
    // Kept as the markets read it before: a prefix names its market even when the code is odd.
    if (head == "HK") return {SymbolMarket::Hk, SymbolKind::Stock, SymbolCurrency::Hkd, "", upper};
    if (upper == "US") return {SymbolMarket::Us, SymbolKind::Stock, SymbolCurrency::Usd, "", upper};
    return {SymbolMarket::Cn, SymbolKind::Stock, SymbolCurrency::Cny, "", upper};
}

}  // namespace drovix
