// What a market symbol says, read by one rule for the host and the interface:
// its market, what kind of security it is, the currency it trades in and the
// exchange's code. Stored symbols are an exchange prefix and the exchange's
// code (SH600519, SZ399001, HK00700, HKHSI, USAAPL, OF161725); a bare US
// ticker (QQQ, BRK.B) as a screenshot or an old record may hold it is a US
// symbol too.
#pragma once

#include <string>
#include <string_view>

namespace drovix {

enum class SymbolMarket { Cn, Hk, Us };
enum class SymbolKind { Stock, Index, Etf, ExchangeFund, OffExchangeFund };
enum class SymbolCurrency { Cny, Hkd, Usd };

struct Symbol {
    SymbolMarket market = SymbolMarket::Cn;
    SymbolKind kind = SymbolKind::Stock;
    SymbolCurrency currency = SymbolCurrency::Cny;
    std::string prefix;  // "SH", "SZ", "BJ", "HK", "US", "OF"; empty for a bare ticker or an unknown text
    std::string code;    // the exchange's code, upper case ("600519", "00700", "HSI", "AAPL")

    // "cn", "hk" or "us": the market as the calendar and the quote lists name it.
    std::string_view marketName() const;
    bool operator==(const Symbol&) const = default;
};

// Trims and upper-cases `text` first. A text that follows no rule is a "cn"
// stock whose code is the whole text, as before any rule knew it.
//
// Kinds from the exchanges' code ranges: SH 000… and SZ 399… and BJ 899…
// are indices, SH 51…/56…/58… and SZ 159… ETFs, SH 50… and SZ 16…/18…
// other listed funds; HK codes of letters are indices (HSI, HSTECH); US
// DJI, IXIC, INX, NDX and SPX are indices. A US ETF cannot be told from its
// ticker and reads as a stock.
Symbol parseSymbol(std::string_view text);

// The change in money that a change of `changePercent` percent made, for a
// value that is the result of that change: value − value / (1 + p / 100).
inline double changeAmountFromPercent(double value, double changePercent) {
    return value - value / (1 + changePercent / 100);
}

}  // namespace drovix
