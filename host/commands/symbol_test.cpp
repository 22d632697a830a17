#include "host/commands/symbol.h"

#include <gtest/gtest.h>

namespace drovix {
namespace {

TEST(ParseSymbol, MarketKindCurrencyAndCodeFromOneRule) {
    struct Case {
        const char* text;
        SymbolMarket market;
        SymbolKind kind;
        SymbolCurrency currency;
        const char* prefix;
        const char* code;
    };
    using M = SymbolMarket;
    using K = SymbolKind;
    using C = SymbolCurrency;
    const Case cases[] = {
        {" sh600519 ", M::Cn, K::Stock, C::Cny, "SH", "600519"},
        {"SH000001", M::Cn, K::Index, C::Cny, "SH", "000001"},
        {"SH510300", M::Cn, K::Etf, C::Cny, "SH", "510300"},
        {"SH501018", M::Cn, K::ExchangeFund, C::Cny, "SH", "501018"},
        {"SZ399006", M::Cn, K::Index, C::Cny, "SZ", "399006"},
        {"SZ159915", M::Cn, K::Etf, C::Cny, "SZ", "159915"},
        {"SZ161725", M::Cn, K::ExchangeFund, C::Cny, "SZ", "161725"},
        {"SZ300750", M::Cn, K::Stock, C::Cny, "SZ", "300750"},
        {"BJ430047", M::Cn, K::Stock, C::Cny, "BJ", "430047"},
        {"of161725", M::Cn, K::OffExchangeFund, C::Cny, "OF", "161725"},
        {"HK00700", M::Hk, K::Stock, C::Hkd, "HK", "00700"},
        {"HKHSI", M::Hk, K::Index, C::Hkd, "HK", "HSI"},
        {"USAAPL", M::Us, K::Stock, C::Usd, "US", "AAPL"},
        {"USDJI", M::Us, K::Index, C::Usd, "US", "DJI"},
        {"QQQ", M::Us, K::Stock, C::Usd, "", "QQQ"},
        {"BRK.B", M::Us, K::Stock, C::Usd, "", "BRK.B"},
        {"SHOP", M::Us, K::Stock, C::Usd, "", "SHOP"},  // not SH and six digits
        {"SH60051", M::Cn, K::Stock, C::Cny, "", "SH60051"},
        {"", M::Cn, K::Stock, C::Cny, "", ""},
    };
    for (const auto& c : cases) {
        const Symbol s = parseSymbol(c.text);
        EXPECT_EQ(s.market, c.market) << c.text;
        EXPECT_EQ(s.kind, c.kind) << c.text;
        EXPECT_EQ(s.currency, c.currency) << c.text;
        EXPECT_EQ(s.prefix, c.prefix) << c.text;
        EXPECT_EQ(s.code, c.code) << c.text;
    }
    EXPECT_EQ(parseSymbol("hk00700").marketName(), "hk");
}

TEST(ChangeAmountFromPercent, IsTheMoveThatLedToTheValue) {
    EXPECT_NEAR(changeAmountFromPercent(110, 10), 10, 1e-9);
    EXPECT_NEAR(changeAmountFromPercent(90, -10), -10, 1e-9);
    EXPECT_EQ(changeAmountFromPercent(1.5, 0), 0);
}

}  // namespace
}  // namespace drovix
