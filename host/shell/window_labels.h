// The program's windows by label, and the views they show. The same texts are
// what QML passes to Host.bringToFront and what Main.qml's view table keys.
#pragma once

namespace drovix::window_names {

// Labels.
inline constexpr char kPet[] = "pet";
inline constexpr char kPreferences[] = "preferences";
inline constexpr char kDebug[] = "debug";
inline constexpr char kCompactPopover[] = "compact-popover";

// Views (the pet window's view is the empty one).
inline constexpr char kPetView[] = "";
inline constexpr char kSettingsView[] = "settings";
inline constexpr char kDebugView[] = "debug";
inline constexpr char kCompactPopoverView[] = "compact-popover";

}  // namespace drovix::window_names
