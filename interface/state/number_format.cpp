/*
 * Turns numbers into the texts on screen, with ICU supplying digits, grouping and rounding. A
 * decimal or money figure first loses any negative zero, then runs through a formatter cached per
 * thread; money of 10,000 or more is scaled to 万 on the decimal formatter, while smaller sums use
 * the currency formatter. The signed FigureLook methods sit on top: they test their mask first,
 * then choose between a written sign and an arrow. When ICU cannot build a decimal formatter the
 * digits come out empty, and no error is raised.
 */
#include "state/number_format.h"

#include <unicode/decimfmt.h>
#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/unistr.h>

#include <cmath>
#include <map>
#include <memory>
#include <tuple>

#include "state/app_state.h"
#include "state/text_util.h"
#include "host/commands/symbol.h"

namespace drovix::core {
namespace {

// A null format yields an empty string, so the two caches below can report an ICU failure simply
// by returning null.
std::string formatWith(const icu::NumberFormat* format, double value) {
    if (!format) return {};
    icu::UnicodeString text;
    format->format(value, text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

// ICU rounds halves to even unless told otherwise; kRoundHalfUp sends them away from zero, so
// 0.125 at two decimals gives 0.13 and not 0.12.
void configure(icu::NumberFormat& format, int minFraction, int maxFraction, bool grouping) {
    format.setMinimumFractionDigits(minFraction);
    format.setMaximumFractionDigits(maxFraction);
    format.setGroupingUsed(grouping);
    format.setRoundingMode(icu::NumberFormat::kRoundHalfUp);
}

// -0.0 compares equal to 0, so it is replaced by a plain 0.0; ICU would otherwise print its minus.
double withoutNegativeZero(double value) { return value == 0 ? 0.0 : value; }

// Building an ICU formatter costs about as much as formatting a hundred
// numbers, and a panel refresh formats thousands. ICU formatters are not safe
// to share between threads, so each thread keeps its own, one per setting.
const icu::NumberFormat* decimalFormat(int minFraction, int maxFraction, bool grouping) {
    thread_local std::map<std::tuple<int, int, bool>, std::unique_ptr<icu::NumberFormat>> formats;
    // Indexing creates an empty slot on first use. It is filled only after success, so a failed
    // creation is tried again on the next call.
    auto& slot = formats[{minFraction, maxFraction, grouping}];
    if (!slot) {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::NumberFormat> format(icu::NumberFormat::createInstance(icu::Locale("en", "US"), status));
        if (U_FAILURE(status)) return nullptr;
        configure(*format, minFraction, maxFraction, grouping);
        slot = std::move(format);
    }
    return slot.get();
}

// The zh-CN currency format of one currency: "¥1,234.50", "-HK$12.00".
const icu::NumberFormat* currencyFormat(Currency currency) {
    thread_local std::map<Currency, std::unique_ptr<icu::NumberFormat>> formats;
    auto& slot = formats[currency];
    if (!slot) {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::NumberFormat> made(
            icu::NumberFormat::createCurrencyInstance(icu::Locale("zh", "CN"), status));
        icu::UnicodeString code = icu::UnicodeString::fromUTF8(currencyCode(currency));
        // The status test also guards the pointer, which may be null after a failed creation.
        // setCurrency reads up to a terminating zero, hence the terminated buffer.
        if (U_SUCCESS(status)) made->setCurrency(code.getTerminatedBuffer(), status);
        if (U_FAILURE(status)) return nullptr;
        // Configuring after the currency is set gives the two fixed decimals the last word.
        configure(*made, 2, 2, true);
        slot = std::move(made);
    }
    return slot.get();
}

}  // namespace

std::string formatDecimal(double value, int minFraction, int maxFraction, bool grouping) {
    return formatWith(decimalFormat(minFraction, maxFraction, grouping), withoutNegativeZero(value));
}

std::string signedPercent(double value) {
    value = withoutNegativeZero(value);
    // Only the plus is added here, as ICU writes the minus itself. The sign follows the unrounded
    // value, so -0.004 reads "-0.00%".
    return (value >= 0 ? "+" : "") + formatDecimal(value, 2, 2, false) + "%";
}

Currency currencyOfSymbol(std::string_view symbol) {
    switch (parseSymbol(symbol).currency) {
        case SymbolCurrency::Usd: return Currency::Usd;
        case SymbolCurrency::Hkd: return Currency::Hkd;
        case SymbolCurrency::Cny: break;
    }
    return Currency::Cny;
}

std::string_view currencyCode(Currency currency) {
    switch (currency) {
        case Currency::Cny: return "CNY";
        case Currency::Hkd: return "HKD";
        case Currency::Usd: return "USD";
        case Currency::Unconverted: break;
    }
    return {};
}

std::string_view currencySign(Currency currency) {
    switch (currency) {
        case Currency::Cny: return "¥";
        case Currency::Hkd: return "HK$";
        case Currency::Usd: return "US$";
        case Currency::Unconverted: break;
    }
    return {};
}

std::string formatMoney(double value, Currency currency) {
    value = withoutNegativeZero(value);
    const std::string sign(currencySign(currency));
    // The currency sign goes ahead of the formatted number, minus included: -25000 becomes -2.5
    // and reads "¥-2.50万".
    if (std::abs(value) >= 10'000) return sign + formatDecimal(value / 10'000, 2, 2, false) + "万";
    // A raw sum has no sign and skips the currency formatter, which therefore never sees
    // Unconverted and its empty code.
    const icu::NumberFormat* format = sign.empty() ? nullptr : currencyFormat(currency);
    if (format) return formatWith(format, value);
    // A raw sum, or ICU without its currency data: the grouped number, the
    // minus ahead of the sign as the currency format puts it.
    const std::string number = formatDecimal(std::abs(value), 2, 2, true);
    return (value < 0 ? "-" : "") + sign + number;
}

// The unit is chosen from the unrounded magnitude, so 999999 stays in K and reads "1000K". Without
// signedFlag the direction is dropped: -500 reads "500".
std::string compactAmount(double amount, std::string_view symbol, bool signedFlag) {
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
    return sign + number + " " + std::string(currencyCode(currencyOfSymbol(symbol)));
}

std::string FigureLook::money(std::string text) const { return hideMoney ? std::string(kHiddenFigure) : text; }

std::string FigureLook::percent(std::string text) const { return hidePercent ? std::string(kHiddenFigure) : text; }

namespace {
// A sign spelled as an arrow, so a change reads without its colour.
std::string quietSigned(double value, std::string unsignedText) {
    return (withoutNegativeZero(value) >= 0 ? "▲" : "▼") + unsignedText;
}
}  // namespace

std::string FigureLook::signedPercent(double value) const {
    if (hidePercent) return kHiddenFigure;
    // The core:: prefix is needed: a bare signedPercent would find this member and call itself
    // without end.
    if (!quiet()) return core::signedPercent(value);
    return quietSigned(value, formatDecimal(std::abs(value), 2, 2, false) + "%");
}

std::string FigureLook::signedMoney(double value, Currency currency) const {
    if (hideMoney) return kHiddenFigure;
    if (!quiet()) return (withoutNegativeZero(value) >= 0 ? "+" : "") + formatMoney(value, currency);
    // The arrow carries the direction, so the amount is formatted without its minus: -25000 gives
    // "▼¥2.50万".
    return quietSigned(value, formatMoney(std::abs(value), currency));
}

FigureLook figureLookOf(const Preferences& preferences) {
    FigureLook look;
    look.hideMoney = preferences.hideAmounts;
    look.hidePercent = preferences.hideAmounts && preferences.hidePercentages;
    // Quiet mode overrides the chosen colour style, and quiet() recognises the look by this very
    // text.
    look.colorStyle = preferences.quietMode ? std::string(kQuietColorStyle) : preferences.priceColorStyle;
    return look;
}

}  // namespace drovix::core
