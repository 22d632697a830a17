// Texts and colours several panels share: clock times of stored instants and
// the tone colour of a figure under the user's colour style.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "state/app_state.h"

namespace drovix::panels {

// "09:31:05": the local 24-hour clock time of an ISO instant; none when the
// text does not read as a time.
std::optional<std::string> localClockText(std::string_view isoInstant);

// The tone colour (tone_colors.h) of a value under "redUpGreenDown" / "greenUpRedDown".
std::string toneColorOf(double value, std::string_view priceColorStyle);
// The same under the stored preferences, so the quiet look's plain text
// colour reaches every figure.
std::string toneColorOf(double value, const core::Preferences& preferences);

}  // namespace drovix::panels
