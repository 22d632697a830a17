#include "panels/debug/debug_rules.h"

#include <algorithm>
#include <cmath>

#include "state/number_format.h"

namespace drovix::panels {

namespace {
std::optional<double> hundredthsWithin(double typed, double low, double high) {
    if (!std::isfinite(typed)) return std::nullopt;
    return std::clamp(std::round(typed * 100) / 100, low, high);
}
}  // namespace

std::optional<double> previewReturnOf(double typed) {
    return hundredthsWithin(typed, -kPreviewReturnLimit, kPreviewReturnLimit);
}

std::optional<double> speedOf(double typed) { return hundredthsWithin(typed, kSpeedMin, kSpeedMax); }

double previewReturnInRange(double value) { return std::clamp(value, -kPreviewReturnLimit, kPreviewReturnLimit); }

std::string lockText(bool locked, double lockedValue) {
    if (!locked) return "锁定当前收益率（覆盖真实数据）";
    return "已锁定 " + core::signedPercent(lockedValue) + " · 点击更新为当前值";
}

std::string unlockText(bool locked) { return locked ? "解除锁定，恢复真实收益率" : "恢复真实收益率"; }

}  // namespace drovix::panels
