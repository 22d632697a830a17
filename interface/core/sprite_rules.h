// Timing and choice rules of the sprite animation, free of timers so they can
// be checked on their own.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "state/app_state.h"
#include "core/frame_manifest.h"

namespace drovix::core {

inline constexpr int kMinFrameIntervalMs = 55;
inline constexpr int kMinStepDurationMs = 550;
inline constexpr int kIdleCycleLength = 6;

using IdleCycle = std::array<std::string, kIdleCycleLength>;

// "idle", "waving", "idle", "waiting", "idle", "review", each step the pet
// lacks replaced by its primaryAction (or "idle" if it lacks that too).
IdleCycle idleCycle(const PetDefinition& pet, const std::string& primaryAction);

// The override, else the hover action while hovered, else the cycle step.
std::string shownAction(const std::string& override, bool hovered, const std::string& hoverAction,
                        const std::string& cycleAction);

// Frames per second of an action at a speed factor, never below 0.1.
double effectiveFrameRate(std::string_view action, double speed);
int frameIntervalMs(std::string_view action, double speed);
// One pass through the action's frames, never shorter than 0.55 s.
int stepDurationMs(std::string_view action, int frames, double speed);

// The robot looks glum for its fall actions, and for a negative return unless
// it is celebrating.
bool robotMoodNegative(std::string_view shownAction, double displayedReturn);

}  // namespace drovix::core
