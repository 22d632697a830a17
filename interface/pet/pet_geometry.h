// Where the pet window stands and how large it is. Pure functions over
// rectangles, so the placement rules run without a display. Positions and
// monitor rectangles are physical pixels; sizes asked for are logical.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>
#include <string>
#include <vector>

namespace drovix::pet {

struct Monitor {
    QRect rect;          // full area (not the work area), physical pixels
    double scale = 1.0;  // device pixel ratio
};

struct WindowGeometry {
    QPoint position;  // outer position, physical
    QSize size;       // physical
};

inline constexpr QSize kCompactMinimum{140, 170};
inline constexpr QSize kExpandedMinimum{360, 280};
inline constexpr QSize kExpandedMaximumStored{1600, 1100};
inline constexpr QSize kExpandedDefault{980, 700};

// 116 × c + 92 by 116 × c + 104 with c the pet's scale held to 0.5 … 2.
QSize compactSize(double petScale);

// The new geometry for logical size `logical`, centred where the window was
// and kept on `current` when known.
WindowGeometry resizeKeepingCentre(const WindowGeometry& old, QSize logical, double scaleFactor,
                                   const std::optional<Monitor>& current);

struct FitResult {
    QSize logicalSize;
    std::optional<QPoint> position;  // physical; none without a monitor
};
// The expanded panel: capped to the monitor less a margin, centred on it.
FitResult fitAndCentre(QSize logical, const std::optional<Monitor>& current);

// Where the compact pet goes: the saved spot moved onto the monitor that holds
// its centre (else `current`), or the bottom-right corner of `current`.
// Nothing without monitor information.
std::optional<QPoint> placeCompact(const std::optional<QPoint>& saved, QSize physicalSize,
                                   const std::vector<Monitor>& monitors, const std::optional<Monitor>& current);

// Stored texts of the page-local keys; anything unusable reads as none.
std::optional<QPoint> parseStoredPosition(const std::optional<std::string>& text);
QSize parseStoredExpandedSize(const std::optional<std::string>& text);
std::string storedPositionText(QPoint position);
std::string storedSizeText(QSize logical);
// Only sizes a user could have meant are remembered.
bool isRememberableExpandedSize(QSize logical);

}  // namespace drovix::pet
