// The colours a view-model hands to a view, in one place: the tone of a
// signed figure and the few fixed colours of states (a market phase, a
// pending status). The QML theme (interface/controls/Theme.qml) carries the
// same values under its own names for everything a view paints by itself;
// a change of look edits both.
#pragma once

#include <string_view>

namespace drovix::core {

enum class Tone { Red, Green, Neutral };
inline constexpr char kRedTone[] = "#FF4650";
inline constexpr char kGreenTone[] = "#27EF91";
// The ordinary text colour: the quiet look shows rises and falls by sign only.
inline constexpr char kNeutralTone[] = "#FFFFFF";
// The colour style of the quiet look ("低调模式"), beside "redUpGreenDown"
// and "greenUpRedDown"; never stored, it stands in while the look is on.
inline constexpr char kQuietColorStyle[] = "quiet";

// A value >= 0 is a rise; "redUpGreenDown" paints rises red, the quiet style
// nothing, any other style green.
constexpr Tone toneOf(double value, std::string_view priceColorStyle) {
    if (priceColorStyle == kQuietColorStyle) return Tone::Neutral;
    const bool rise = value >= 0;
    const bool redMeansRise = priceColorStyle == "redUpGreenDown";
    return rise == redMeansRise ? Tone::Red : Tone::Green;
}

constexpr std::string_view toneColor(Tone tone) {
    switch (tone) {
        case Tone::Red: return kRedTone;
        case Tone::Green: return kGreenTone;
        case Tone::Neutral: break;
    }
    return kNeutralTone;
}

// Colours of states, the theme's names in brackets.
inline constexpr const char* kPhasePausedColor = "#D5AA45";     // phasePaused: pre-market, lunch, after hours, closed
inline constexpr const char* kPhaseOpenColor = kGreenTone;      // phaseOpen
inline constexpr const char* kPhaseOvernightColor = "#69A9FF";  // phaseOvernight
inline constexpr const char* kStatusPendingColor = "#E7A744";   // statusPending: no stored key, a futures trade
inline constexpr const char* kStatusDoneColor = kGreenTone;     // statusDone: a stored key, a spot trade
inline constexpr const char* kMutedTextColor = "#A8B0BE";       // textMuted: a figure with nothing to show
// The pet's return badge: a deeper green than the figures' so white type stays
// legible on it, and the plain dark pill of the menus for the quiet look.
inline constexpr const char* kBadgeGreenColor = "#14914F";
inline constexpr const char* kBadgePlainColor = "#1B2230";        // textOnLight

}  // namespace drovix::core
