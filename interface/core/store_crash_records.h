// The records the store's crash test writes: each generation's AppState and
// page-local keys are fully determined by its number, so a reader can tell a
// whole record of some generation from a torn or mixed one.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "state/app_state.h"

namespace drovix::core::crash_test {

inline constexpr char kGenerationKey[] = "crash-test-generation";
inline constexpr char kPayloadKey[] = "crash-test-payload";

// Between 1 and 40 holdings, so records grow and shrink from one write to the
// next and a torn write cannot pass for a shorter whole one.
AppState stateFor(long generation);
// The generation `state` was written for, when it is exactly that record.
std::optional<long> generationOf(const AppState& state);

std::string payloadFor(long generation);

}  // namespace drovix::core::crash_test
