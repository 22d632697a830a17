// Texts and colours several panels share: clock times of stored instants and
// the tone colour of a figure under the user's colour style.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "state/app_state.h"
#include "host/commands/result.h"

namespace drovix::panels {

// "09:31:05": the local 24-hour clock time of an ISO instant; none when the
// text does not read as a time.
std::optional<std::string> localClockText(std::string_view isoInstant);

// The tone colour (tone_colors.h) of a value under "redUpGreenDown" / "greenUpRedDown".
std::string toneColorOf(double value, std::string_view priceColorStyle);
// The same under the stored preferences, so the quiet look's plain text
// colour reaches every figure.
std::string toneColorOf(double value, const core::Preferences& preferences);

// A host command; `done` runs later on the caller's thread. The arguments
// are taken by value, so a large list can be moved in instead of copied.
using CommandInvoker = std::function<void(const std::string& command, nlohmann::json args,
                                          std::function<void(Result<std::string>)> done)>;

}  // namespace drovix::panels
