#include "core/sprite_rules.h"

#include <algorithm>
#include <cmath>

#include "state/pet_actions.h"
#include "state/pet_catalogue.h"

namespace drovix::core {

IdleCycle idleCycle(const PetDefinition& pet, const std::string& primaryAction) {
    using namespace pet_actions;
    static const IdleCycle kBase = {kIdle, kWaving, kIdle, kWaiting, kIdle, kReview};
    const std::string fallback = pet.hasAction(primaryAction) ? primaryAction : kIdle;
    IdleCycle cycle = kBase;
    for (auto& step : cycle) {
        if (!pet.hasAction(step)) step = fallback;
    }
    return cycle;
}

std::string shownAction(const std::string& override, bool hovered, const std::string& hoverAction,
                        const std::string& cycleAction) {
    if (!override.empty()) return override;
    if (hovered) return hoverAction;
    return cycleAction;
}

double effectiveFrameRate(std::string_view action, double speed) {
    const double rate = actionConstants(action).fps * (std::isfinite(speed) ? speed : 1.0);
    return std::max(0.1, rate);
}

int frameIntervalMs(std::string_view action, double speed) {
    return std::max(kMinFrameIntervalMs,
                    static_cast<int>(std::lround(1000.0 / effectiveFrameRate(action, speed))));
}

int stepDurationMs(std::string_view action, int frames, double speed) {
    const double duration = std::max(1, frames) / effectiveFrameRate(action, speed) * 1000.0;
    return std::max(kMinStepDurationMs, static_cast<int>(std::lround(duration)));
}

bool robotMoodNegative(std::string_view shownAction, double displayedReturn) {
    using namespace pet_actions;
    if (shownAction == kSad || shownAction == kFailed) return true;
    const bool celebrating = shownAction == kHappy || shownAction == kJump || shownAction == kWaving;
    return !celebrating && displayedReturn < 0;
}

}  // namespace drovix::core
