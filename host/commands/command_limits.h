// Limits on command arguments that the windows check too, before they build
// the arguments: one value for both sides, so a window never reads and sends
// what the host would refuse anyway.
#pragma once

#include <cstddef>

namespace drovix {

// The largest screenshot `recognize_position_screenshot` takes. Sent as a
// list of numbers, a file becomes more than ten times its size in memory.
inline constexpr std::size_t kMaxScreenshotBytes = 50u * 1024 * 1024;

}  // namespace drovix
