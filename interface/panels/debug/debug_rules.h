// The debug workshop without a window: the ranges and presets of the preview
// return and the animation speed, and the lock button's texts.
#pragma once

#include <array>
#include <optional>
#include <string>

namespace drovix::panels {

inline constexpr double kPreviewReturnLimit = 10;
inline constexpr double kSpeedMin = 0.25;
inline constexpr double kSpeedMax = 3;
inline constexpr std::array<double, 5> kPreviewReturnPresets = {-10, -5, 0, 5, 10};
inline constexpr std::array<double, 4> kSpeedPresets = {0.5, 1, 1.5, 2};

// A typed value rounded to hundredths and held inside its range; nothing for
// a value that is not a finite number.
std::optional<double> previewReturnOf(double typed);
std::optional<double> speedOf(double typed);
// A return shown when the workshop opens, held inside the preview's range.
double previewReturnInRange(double value);

// "锁定当前收益率（覆盖真实数据）", or the locked value and how to update it.
std::string lockText(bool locked, double lockedValue);
std::string unlockText(bool locked);

}  // namespace drovix::panels
