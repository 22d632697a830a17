// Our own estimate of a fund's day from its disclosed stock holdings, and the
// evening rule that keeps it honest: each published value is compared with
// the day's last estimate, and one bounded scale factor per fund is fitted to
// the recent errors. Pure functions: figures in, figures out.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace drovix::market {

struct PricedHolding {
    double weight = 0;         // share of the fund's net value in percent
    double changePercent = 0;  // the stock's move today in yuan (HK and US through the day's exchange rate)
};

struct HoldingsMove {
    double changePercent = 0;  // the fund's estimated move before calibration
    double coverage = 0;       // combined weight of the priced holdings, percent of net value
};

// The holdings table names the top ten stocks, not the fund's whole stock
// book or its bonds and cash. The rest of the stock book is taken to move
// like the known holdings (their weighted move over their combined weight);
// bonds and cash are taken not to move. The stock share comes from the
// fund's disclosed asset allocation; without it kAssumedStockShare stands in.
// Either way the known holdings' own weight is the least it can be, and the
// calibrated scale absorbs what the rule gets wrong for a fund.
inline constexpr double kAssumedStockShare = 90;
// Below this the known holdings say too little (a feeder fund's leftover stocks).
inline constexpr double kMinHoldingsCoverage = 10;
std::optional<HoldingsMove> holdingsMove(const std::vector<PricedHolding>& priced,
                                         std::optional<double> stockShare = std::nullopt);

// One evening's comparison, in percent: the raw move from the holdings, the
// move shown (raw × the scale in force that day) and the published move.
struct EstimateError {
    std::string date;
    double raw = 0;
    double shown = 0;
    double published = 0;
    bool operator==(const EstimateError&) const = default;
};

inline constexpr std::size_t kCalibrationDays = 20;
inline constexpr double kMinScale = 0.5;
inline constexpr double kMaxScale = 1.5;
// Fewer days than this fit no scale: one odd day would swing it.
inline constexpr std::size_t kMinCalibrationDays = 3;
// A mean absolute error of at least this many percentage points is large.
inline constexpr double kLargeErrorPercent = 1.0;

struct Calibration {
    double scale = 1;
    std::optional<double> meanAbsError;  // of the moves shown, percentage points
    int days = 0;
    bool largeError = false;
    bool operator==(const Calibration&) const = default;
};

// The least-squares scale through the origin (published ≈ scale × raw),
// bounded to [kMinScale, kMaxScale]; 1 with too few days or no raw move.
// The error is that of the estimates as they were shown.
Calibration calibrate(const std::vector<EstimateError>& errors);

// `errors` with `next` added (replacing an entry of the same date), ordered
// by date and cut to the newest kCalibrationDays.
std::vector<EstimateError> withError(std::vector<EstimateError> errors, EstimateError next);

}  // namespace drovix::market
