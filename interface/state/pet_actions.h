// The pets' action names: the rows of a sprite sheet, the values of the
// per-pet role settings and what the debug window broadcasts. C++ and the
// stored settings use these texts; QML receives them from the view-models.
#pragma once

namespace drovix::core::pet_actions {

inline constexpr char kIdle[] = "idle";
inline constexpr char kRunRight[] = "runright";
inline constexpr char kRunLeft[] = "runleft";
inline constexpr char kWaving[] = "waving";
inline constexpr char kJump[] = "jump";
inline constexpr char kFailed[] = "failed";
inline constexpr char kWaiting[] = "waiting";
inline constexpr char kRun[] = "run";
inline constexpr char kReview[] = "review";
// The three-action sets of the robot and the god of wealth.
inline constexpr char kHappy[] = "happy";
inline constexpr char kSad[] = "sad";

}  // namespace drovix::core::pet_actions
