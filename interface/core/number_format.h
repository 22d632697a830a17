// The number texts every view shows, and the colour of a signed figure.
#pragma once

#include <string>
#include <string_view>

namespace drovix::core {

// "+1.50%", "-0.30%", "+0.00%".
std::string signedPercent(double value);

// "¥12.35万" from 10,000 up (sign after the "¥"), else the zh-CN yuan currency
// format: "¥1,234.50", "-¥12.00".
std::string formatMoney(double value);

// "+1.23K USD", "-2.5M HKD", "500 CNY": currency from the symbol's prefix.
std::string compactAmount(double amount, std::string_view symbol, bool signedFlag = false);

// Fixed decimals with half-away-from-zero rounding, optional comma grouping.
std::string formatDecimal(double value, int minFraction, int maxFraction, bool grouping);

enum class Tone { Red, Green };
inline constexpr char kRedTone[] = "#FF4650";
inline constexpr char kGreenTone[] = "#27EF91";

// A value >= 0 is a rise; "redUpGreenDown" paints rises red, any other style green.
Tone toneOf(double value, std::string_view priceColorStyle);
std::string_view toneColor(Tone tone);

}  // namespace drovix::core
