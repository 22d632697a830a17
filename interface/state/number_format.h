// The number texts every view shows, and the colour of a signed figure.
#pragma once

#include <string>
#include <string_view>

#include "state/tone_colors.h"

namespace drovix::core {

// "+1.50%", "-0.30%", "+0.00%".
std::string signedPercent(double value);

// The currency a money figure is in. A holding's amounts are in its own
// currency; a sum over holdings is in CNY when every rate it needs is known,
// and otherwise a raw sum of several currencies, which carries no sign.
enum class Currency { Cny, Hkd, Usd, Unconverted };

// From the symbol's prefix: "US…" USD, "HK…" HKD, everything else CNY.
Currency currencyOfSymbol(std::string_view symbol);
// "CNY", "HKD", "USD"; empty for a raw sum.
std::string_view currencyCode(Currency currency);
// "¥", "HK$", "US$"; empty for a raw sum.
std::string_view currencySign(Currency currency);

// "¥12.35万" from 10,000 up (sign after the "¥"), else the zh-CN currency
// format: "¥1,234.50", "-¥12.00". Other currencies the same way with their
// own sign ("HK$2.88万", "-US$12.00"); a raw sum with none ("19.41万", "-12.00").
std::string formatMoney(double value, Currency currency = Currency::Cny);

// "+1.23K USD", "-2.5M HKD", "500 CNY": currency from the symbol's prefix.
std::string compactAmount(double amount, std::string_view symbol, bool signedFlag = false);

// Fixed decimals with half-away-from-zero rounding, optional comma grouping.
std::string formatDecimal(double value, int minFraction, int maxFraction, bool grouping);

// What stands in for a figure the user keeps off the screen. The asterisk
// operator sits centred on the text line at the text's size, where a plain
// "*" would hang small near the cap height.
inline constexpr char kHiddenFigure[] = "\u2217\u2217\u2217\u2217";

// How figures show under the user's preferences: money (amounts, prices,
// profits, costs, quantities) and percentages may be masked, and the quiet
// look paints no red or green and signs changes with ▲/▼. Every view takes
// its figure texts and tones through one of these, so a preference reaches
// every window the same way.
struct FigureLook {
    bool hideMoney = false;
    bool hidePercent = false;
    std::string colorStyle = "redUpGreenDown";  // or "greenUpRedDown", kQuietColorStyle

    bool quiet() const { return colorStyle == kQuietColorStyle; }
    // The text of a money figure, or the mask.
    std::string money(std::string text) const;
    // The text of a percentage, or the mask.
    std::string percent(std::string text) const;
    // "+1.50%" ("▲1.50%" in the quiet look), or the mask.
    std::string signedPercent(double value) const;
    // "+¥1,234.50" / "-¥12.00" ("▲¥1,234.50" in the quiet look), or the mask;
    // "+HK$4,200.00" and so on in another currency.
    std::string signedMoney(double value, Currency currency = Currency::Cny) const;
    Tone tone(double value) const { return toneOf(value, colorStyle); }
    std::string color(double value) const { return std::string(toneColor(tone(value))); }
    bool operator==(const FigureLook&) const = default;
};

}  // namespace drovix::core
namespace drovix::core {
struct Preferences;
// The look the stored preferences ask for: the percentages are only hidden
// along with the amounts.
FigureLook figureLookOf(const Preferences& preferences);

}  // namespace drovix::core
