// The small line chart of a holding's minute trend, computed in its fixed
// 206 x 54 box; the view stretches the box to its cell.
#pragma once

#include <vector>

namespace drovix::panels {

inline constexpr double kSparklineWidth = 206;
inline constexpr double kSparklineHeight = 54;
inline constexpr double kSparklineMidY = 27;

struct SparkPoint {
    double x = 0;
    double y = 0;
    bool operator==(const SparkPoint&) const = default;
};

struct SparklineGeometry {
    std::vector<SparkPoint> points;  // the polyline
    SparkPoint dot;                  // at the right edge, level with the last point
};

// Coordinates carry one decimal. Values that are not finite numbers are left
// out (a stored trend may hold them), so one bad sample cannot blank the chart;
// an empty list draws the single point of [0].
SparklineGeometry sparklineGeometry(const std::vector<double>& values);

}  // namespace drovix::panels
