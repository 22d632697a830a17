#include "core/fx_rate_book.h"

#include <cmath>
#include <cstdio>

namespace drovix::core {
namespace {

std::optional<double> usableRate(const std::optional<double>& rate) {
    if (!rate || !std::isfinite(*rate) || *rate <= 0) return std::nullopt;
    return rate;
}

std::string fourPlaces(double rate) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.4f", rate);
    return buffer;
}

}  // namespace

FxRateBook& FxRateBook::shared() {
    static FxRateBook book;
    return book;
}

void FxRateBook::update(const FxRates& rates) {
    FxRates next = rates_;
    if (rates.usdCny) next.usdCny = rates.usdCny;
    if (rates.hkdCny) next.hkdCny = rates.hkdCny;
    // A previous close goes with the rate it came with: a rate without one
    // must not be measured against an older day's close.
    if (rates.usdCny) next.usdCnyPreviousClose = rates.usdCnyPreviousClose;
    if (rates.hkdCny) next.hkdCnyPreviousClose = rates.hkdCnyPreviousClose;
    if (!rates.fetchedAt.empty()) next.fetchedAt = rates.fetchedAt;
    if (next == rates_) return;
    rates_ = std::move(next);
    emit changed();
}

void FxRateBook::clear() {
    if (rates_ == FxRates{}) return;
    rates_ = {};
    emit changed();
}

std::optional<FxRates> fxRatesFromAnswer(const market::FxRateQuotes& answer) {
    const auto rateOf = [](const std::optional<market::FxRate>& pair) {
        return pair ? usableRate(pair->rate) : std::nullopt;
    };
    FxRates rates;
    rates.usdCny = rateOf(answer.usdCny);
    rates.hkdCny = rateOf(answer.hkdCny);
    if (!rates.usdCny && !rates.hkdCny) return std::nullopt;
    if (rates.usdCny) rates.usdCnyPreviousClose = usableRate(answer.usdCny->previousClose);
    if (rates.hkdCny) rates.hkdCnyPreviousClose = usableRate(answer.hkdCny->previousClose);
    rates.fetchedAt = rates.usdCny ? answer.usdCny->time : answer.hkdCny->time;
    return rates;
}

std::string fxRatesLine(const FxRates& rates, bool inCny) {
    if (!inCny) return kNoFxRateText;
    std::string parts;
    auto add = [&](const char* name, const std::optional<double>& rate) {
        if (!rate) return;
        if (!parts.empty()) parts += " · ";
        parts += std::string(name) + " " + fourPlaces(*rate);
    };
    add("美元", rates.usdCny);
    add("港币", rates.hkdCny);
    if (parts.empty()) return "汇率 无需折算";
    std::string line = "汇率 " + parts;
    if (!rates.fetchedAt.empty()) line += "（" + rates.fetchedAt + "）";
    return line;
}

}  // namespace drovix::core
