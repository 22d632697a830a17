#include "panels/minute_detail/sparkline.h"

#include <algorithm>
#include <cmath>

namespace drovix::panels {
namespace {

double oneDecimal(double value) { return std::round(value * 10) / 10; }

}  // namespace

SparklineGeometry sparklineGeometry(const std::vector<double>& values) {
    std::vector<double> finite;
    finite.reserve(values.size());
    std::copy_if(values.begin(), values.end(), std::back_inserter(finite), [](double v) { return std::isfinite(v); });
    if (finite.empty()) finite.push_back(0);

    const auto [lowIt, highIt] = std::minmax_element(finite.begin(), finite.end());
    const double low = *lowIt;
    const double range = std::max(0.01, *highIt - low);
    const std::size_t count = finite.size();

    SparklineGeometry geometry;
    geometry.points.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double x = count <= 1 ? 0 : static_cast<double>(i) / static_cast<double>(count - 1) * kSparklineWidth;
        const double y = 50 - (finite[i] - low) / range * 46;
        geometry.points.push_back({oneDecimal(x), oneDecimal(y)});
    }
    geometry.dot = {kSparklineWidth, geometry.points.back().y};
    return geometry;
}

}  // namespace drovix::panels
