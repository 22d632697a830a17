#include "number_format.h"

#include <unicode/decimfmt.h>
#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/unistr.h>

#include <cmath>
#include <memory>

#include "text_util.h"

namespace drovix::core {
namespace {

// ICU formatters are not cheap to build; one per call keeps this free of
// shared mutable state, which matters more here than speed.
std::string formatWith(icu::NumberFormat* format, double value) {
    if (!format) return {};
    icu::UnicodeString text;
    format->format(value, text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

void configure(icu::NumberFormat& format, int minFraction, int maxFraction, bool grouping) {
    format.setMinimumFractionDigits(minFraction);
    format.setMaximumFractionDigits(maxFraction);
    format.setGroupingUsed(grouping);
    format.setRoundingMode(icu::NumberFormat::kRoundHalfUp);
}

double withoutNegativeZero(double value) { return value == 0 ? 0.0 : value; }

}  // namespace

std::string formatDecimal(double value, int minFraction, int maxFraction, bool grouping) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> format(icu::NumberFormat::createInstance(icu::Locale("en", "US"), status));
    if (U_FAILURE(status)) return {};
    configure(*format, minFraction, maxFraction, grouping);
    return formatWith(format.get(), withoutNegativeZero(value));
}

std::string signedPercent(double value) {
    value = withoutNegativeZero(value);
    return (value >= 0 ? "+" : "") + formatDecimal(value, 2, 2, false) + "%";
}

std::string formatMoney(double value) {
    value = withoutNegativeZero(value);
    if (std::abs(value) >= 10'000) return "¥" + formatDecimal(value / 10'000, 2, 2, false) + "万";
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> format(
        icu::NumberFormat::createCurrencyInstance(icu::Locale("zh", "CN"), status));
    if (U_FAILURE(status)) return formatDecimal(value, 2, 2, true);
    static const char16_t kYuan[] = u"CNY";
    format->setCurrency(kYuan, status);
    configure(*format, 2, 2, true);
    return formatWith(format.get(), value);
}

std::string compactAmount(double amount, std::string_view symbol, bool signedFlag) {
    const std::string upper = text::normalizedSymbol(symbol);
    const char* currency = upper.starts_with("US") ? "USD" : upper.starts_with("HK") ? "HKD" : "CNY";
    const double magnitude = std::abs(amount);
    std::string number;
    if (magnitude >= 1e9) {
        number = formatDecimal(magnitude / 1e9, 0, 2, false) + "B";
    } else if (magnitude >= 1e6) {
        number = formatDecimal(magnitude / 1e6, 0, 2, false) + "M";
    } else if (magnitude >= 1e3) {
        number = formatDecimal(magnitude / 1e3, 0, 2, false) + "K";
    } else {
        number = formatDecimal(magnitude, 0, 2, true);
    }
    std::string sign;
    if (signedFlag && amount > 0) sign = "+";
    if (signedFlag && amount < 0) sign = "-";
    return sign + number + " " + currency;
}

Tone toneOf(double value, std::string_view priceColorStyle) {
    const bool rise = value >= 0;
    const bool redMeansRise = priceColorStyle == "redUpGreenDown";
    return rise == redMeansRise ? Tone::Red : Tone::Green;
}

std::string_view toneColor(Tone tone) { return tone == Tone::Red ? kRedTone : kGreenTone; }

}  // namespace drovix::core
