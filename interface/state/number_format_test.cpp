/*
 * Pins the exact figure texts: signs, rounding, the switch to 万, compact units and each currency's
 * sign. The later tests check that FigureLook applies masks, arrows and tones on top of those
 * texts, and that stored preferences lead to the right look. The expected strings hold the literal
 * characters, so a change in ICU's currency output shows up here too.
 */
#include "state/app_state.h"
#include "state/number_format.h"

#include <gtest/gtest.h>

namespace drovix::core {
namespace {

TEST(SignedPercent, PlusForZeroAndAbove) {
    EXPECT_EQ(signedPercent(1.5), "+1.50%");
    EXPECT_EQ(signedPercent(-0.3), "-0.30%");
    EXPECT_EQ(signedPercent(0), "+0.00%");
    EXPECT_EQ(signedPercent(-0.0), "+0.00%");
    // The value is below zero though its digits round to none, so the minus stays; only a true
    // zero gets the plus.
    EXPECT_EQ(signedPercent(-0.004), "-0.00%");
    EXPECT_EQ(signedPercent(12345.678), "+12345.68%");
}

TEST(FormatMoney, YuanAndTenThousands) {
    EXPECT_EQ(formatMoney(1234.5), "¥1,234.50");
    EXPECT_EQ(formatMoney(-12), "-¥12.00");
    EXPECT_EQ(formatMoney(0), "¥0.00");
    // Just under the 万 limit, and chosen to round down to 9,999.99 at two decimals.
    EXPECT_EQ(formatMoney(9999.994), "¥9,999.99");
    EXPECT_EQ(formatMoney(10000), "¥1.00万");
    EXPECT_EQ(formatMoney(123456), "¥12.35万");
    // In the 万 form the minus follows the currency sign, unlike "-¥12.00" above.
    EXPECT_EQ(formatMoney(-25000), "¥-2.50万");
}

TEST(FormatMoney, EachCurrencyWithItsOwnSignAndARawSumWithNone) {
    struct Case {
        double value;
        Currency currency;
        const char* text;
    };
    for (const Case& c : {Case{1234.5, Currency::Cny, "¥1,234.50"},
                          Case{4200, Currency::Hkd, "HK$4,200.00"},
                          Case{-12, Currency::Hkd, "-HK$12.00"},
                          Case{28800, Currency::Hkd, "HK$2.88万"},
                          Case{-25000, Currency::Usd, "US$-2.50万"},
                          Case{9999.994, Currency::Usd, "US$9,999.99"},
                          Case{0, Currency::Usd, "US$0.00"},
                          Case{1234.5, Currency::Unconverted, "1,234.50"},
                          Case{-12, Currency::Unconverted, "-12.00"},
                          Case{-0.0, Currency::Unconverted, "0.00"},
                          Case{194120, Currency::Unconverted, "19.41万"}}) {
        EXPECT_EQ(formatMoney(c.value, c.currency), c.text) << c.value;
    }
}

TEST(FormatMoney, CurrencyOfASymbolIsTheCompactAmountsRule) {
    struct Case {
        const char* symbol;
        Currency currency;
        const char* code;
        const char* sign;
    };
    // The padded lower-case " hk00700 " shows that the prefix is found despite blanks and case; an
    // empty symbol counts as CNY.
    for (const Case& c : {Case{"SH600519", Currency::Cny, "CNY", "¥"}, Case{" hk00700 ", Currency::Hkd, "HKD", "HK$"},
                          Case{"USAAPL", Currency::Usd, "USD", "US$"}, Case{"OF161725", Currency::Cny, "CNY", "¥"},
                          Case{"", Currency::Cny, "CNY", "¥"}}) {
        EXPECT_EQ(currencyOfSymbol(c.symbol), c.currency) << c.symbol;
        EXPECT_EQ(currencyCode(c.currency), c.code) << c.symbol;
        EXPECT_EQ(currencySign(c.currency), c.sign) << c.symbol;
        // compactAmount must name the same currency as currencyOfSymbol, or one holding would show
        // two currencies.
        EXPECT_EQ(compactAmount(1, c.symbol), std::string("1 ") + c.code) << c.symbol;
    }
    EXPECT_EQ(currencyCode(Currency::Unconverted), "");
    EXPECT_EQ(currencySign(Currency::Unconverted), "");
}

TEST(CompactAmount, UnitsSignAndCurrency) {
    EXPECT_EQ(compactAmount(1234.5, "USAAPL", true), "+1.23K USD");
    EXPECT_EQ(compactAmount(-2500000, "HK00700", true), "-2.5M HKD");
    // signedFlag is off by default, so the minus disappears.
    EXPECT_EQ(compactAmount(-500, "SH600519"), "500 CNY");
    EXPECT_EQ(compactAmount(0, "SH600519", true), "0 CNY");
    // 999.999 is below the K limit and rounds to 1,000 afterwards, grouped because only amounts
    // without a unit use commas.
    EXPECT_EQ(compactAmount(999.999, "sh600519"), "1,000 CNY");
    // 999999 / 1000 is 999.999, which rounds to 1000; the unit is not chosen again after rounding.
    EXPECT_EQ(compactAmount(999999, "SH600519"), "1000K CNY");
    EXPECT_EQ(compactAmount(3.2e9, " usqqq "), "3.2B USD");
}

// Zero takes the colour of a rise in both styles. An unknown style name behaves like
// "greenUpRedDown", so a fall is red.
TEST(Tone, FollowsColourStyle) {
    EXPECT_EQ(toneOf(0, "redUpGreenDown"), Tone::Red);
    EXPECT_EQ(toneOf(-1, "redUpGreenDown"), Tone::Green);
    EXPECT_EQ(toneOf(0, "greenUpRedDown"), Tone::Green);
    EXPECT_EQ(toneOf(-1, "anything"), Tone::Red);
    EXPECT_EQ(toneColor(Tone::Red), "#FF4650");
    EXPECT_EQ(toneColor(Tone::Green), "#27EF91");
}

}  // namespace
}  // namespace drovix::core

namespace drovix::core {
namespace {

TEST(FigureLook, QuietLookSignsWithArrowsAndPaintsNoRedOrGreen) {
    const FigureLook quiet{false, false, kQuietColorStyle};
    // Both zeros are included because a tone decided by sign alone could still paint them.
    for (double value : {2.5, 0.0, -0.0, -1.25}) {
        EXPECT_EQ(quiet.tone(value), Tone::Neutral) << value;
        EXPECT_EQ(quiet.color(value), kNeutralTone) << value;
    }
    EXPECT_EQ(quiet.signedPercent(1.5), "▲1.50%");
    EXPECT_EQ(quiet.signedPercent(-0.3), "▼0.30%");
    // Negative zero counts as a rise, so the arrow points up.
    EXPECT_EQ(quiet.signedPercent(-0.0), "▲0.00%");
    // The minus is gone from the amount: only the arrow tells the direction, also in the 万 form.
    EXPECT_EQ(quiet.signedMoney(-25000), "▼¥2.50万");
    EXPECT_EQ(quiet.signedMoney(12), "▲¥12.00");
    // Outside the quiet look the colour style decides, as it always has.
    const FigureLook greenUp{false, false, "greenUpRedDown"};
    EXPECT_EQ(greenUp.color(1), kGreenTone);
    EXPECT_EQ(greenUp.color(-1), kRedTone);
    EXPECT_EQ(greenUp.signedPercent(-0.3), "-0.30%");
    EXPECT_EQ(greenUp.signedMoney(-12), "-¥12.00");
}

// Each row gives three preferences, then the expected masks and style. The third row is the
// telling one: hidePercentages without hideAmounts masks nothing.
TEST(FigureLook, PercentagesHideOnlyAlongWithTheAmounts) {
    struct Case {
        bool hideAmounts, hidePercentages, quietMode;
        bool money, percent;
        const char* style;
    };
    for (const Case& c : {Case{false, false, false, false, false, "redUpGreenDown"},
                          Case{true, false, false, true, false, "redUpGreenDown"},
                          Case{false, true, false, false, false, "redUpGreenDown"},
                          Case{true, true, true, true, true, kQuietColorStyle}}) {
        Preferences preferences;
        preferences.hideAmounts = c.hideAmounts;
        preferences.hidePercentages = c.hidePercentages;
        preferences.quietMode = c.quietMode;
        const FigureLook look = figureLookOf(preferences);
        EXPECT_EQ(look.hideMoney, c.money);
        EXPECT_EQ(look.hidePercent, c.percent);
        EXPECT_EQ(look.colorStyle, c.style);
        // Whatever the amount or currency, a masked figure gives the same text, so neither sign
        // nor size shows through.
        EXPECT_EQ(look.money("¥1.00"), c.money ? kHiddenFigure : "¥1.00");
        EXPECT_EQ(look.signedMoney(1), c.money ? kHiddenFigure : c.quietMode ? "▲¥1.00" : "+¥1.00");
        EXPECT_EQ(look.signedPercent(1), c.percent ? kHiddenFigure : c.quietMode ? "▲1.00%" : "+1.00%");
        EXPECT_EQ(look.signedMoney(4200, Currency::Hkd),
                  c.money ? kHiddenFigure : c.quietMode ? "▲HK$4,200.00" : "+HK$4,200.00");
        // Outside the quiet look no plus is added to a loss, and the minus stays where formatMoney
        // puts it.
        EXPECT_EQ(look.signedMoney(-25000, Currency::Usd),
                  c.money ? kHiddenFigure : c.quietMode ? "▼US$2.50万" : "US$-2.50万");
        EXPECT_EQ(look.signedMoney(-12, Currency::Unconverted),
                  c.money ? kHiddenFigure : c.quietMode ? "▼12.00" : "-12.00");
    }
}

}  // namespace
}  // namespace drovix::core
