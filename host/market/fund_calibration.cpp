#include "host/market/fund_calibration.h"

#include <algorithm>
#include <cmath>

namespace drovix::market {

std::optional<HoldingsMove> holdingsMove(const std::vector<PricedHolding>& priced, std::optional<double> stockShare) {
    double weights = 0;
    double weighted = 0;
    for (const auto& holding : priced) {
        if (!(holding.weight > 0) || !std::isfinite(holding.weight) || !std::isfinite(holding.changePercent)) continue;
        weights += holding.weight;
        weighted += holding.weight * holding.changePercent;
    }
    if (weights < kMinHoldingsCoverage) return std::nullopt;
    const double share = stockShare && std::isfinite(*stockShare) && *stockShare > 0 ? *stockShare : kAssumedStockShare;
    // A leveraged book (above 100 %) is taken as it is disclosed.
    const double inStocks = std::max(share, std::min(100.0, weights));
    return HoldingsMove{inStocks / 100 * weighted / weights, weights};
}

Calibration calibrate(const std::vector<EstimateError>& errors) {
    Calibration out;
    const std::size_t first = errors.size() > kCalibrationDays ? errors.size() - kCalibrationDays : 0;
    double rawSquares = 0;
    double rawTimesPublished = 0;
    double absErrors = 0;
    for (std::size_t i = first; i < errors.size(); ++i) {
        const auto& e = errors[i];
        if (!std::isfinite(e.raw) || !std::isfinite(e.shown) || !std::isfinite(e.published)) continue;
        rawSquares += e.raw * e.raw;
        rawTimesPublished += e.raw * e.published;
        absErrors += std::abs(e.shown - e.published);
        ++out.days;
    }
    if (out.days == 0) return out;
    out.meanAbsError = absErrors / out.days;
    out.largeError = *out.meanAbsError >= kLargeErrorPercent;
    if (static_cast<std::size_t>(out.days) >= kMinCalibrationDays && rawSquares > 1e-9)
        out.scale = std::clamp(rawTimesPublished / rawSquares, kMinScale, kMaxScale);
    return out;
}

std::vector<EstimateError> withError(std::vector<EstimateError> errors, EstimateError next) {
    std::erase_if(errors, [&](const EstimateError& e) { return e.date == next.date; });
    errors.push_back(std::move(next));
    std::sort(errors.begin(), errors.end(), [](const auto& a, const auto& b) { return a.date < b.date; });
    if (errors.size() > kCalibrationDays) errors.erase(errors.begin(), errors.end() - kCalibrationDays);
    return errors;
}

}  // namespace drovix::market
