// Where the pet window stands and how large it is. Pure functions over
// rectangles, so the placement rules run without a display. Positions and
// monitor rectangles are physical pixels; sizes asked for are logical.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace drovix::pet {

// Device pixels are whole: every scaled length rounds half away from zero.
inline int roundToInt(double value) { return static_cast<int>(std::lround(value)); }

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
// The quiet look ("低调模式") shows the pet at this share of its own scale.
inline constexpr double kQuietPetScale = 0.75;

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

// A logical size in physical pixels at `scale`, e.g. the window's size on a
// monitor whose scale factor differs from the one it stands on now.
QSize physicalSize(QSize logical, double scale);

// The compact pet's home: 34 logical px from the monitor's right edge and 44
// from its bottom edge.
QPoint bottomRightCorner(const Monitor& monitor, QSize logical);

// Where the compact pet goes: the saved spot moved wholly onto the monitor
// that holds the window's centre there (else `current`), or the bottom-right
// corner of `current`. `logical` is the window's logical size; on each
// monitor it takes that monitor's scale. Nothing without monitor information.
std::optional<QPoint> placeCompact(const std::optional<QPoint>& saved, QSize logical,
                                   const std::vector<Monitor>& monitors, const std::optional<Monitor>& current);

// Qt's logical coordinates beside the physical ones. A screen keeps its
// physical top-left corner as its logical one and scales the distances from
// there, so screens of different scale factors still meet edge to edge.
QPoint logicalToPhysical(QPoint logical, QPoint screenOrigin, double scale);
QPoint physicalToLogical(QPoint physical, QPoint screenOrigin, double scale);

// Stored texts of the page-local keys; anything unusable reads as none.
std::optional<QPoint> parseStoredPosition(const std::optional<std::string>& text);
QSize parseStoredExpandedSize(const std::optional<std::string>& text);
std::string storedPositionText(QPoint position);
std::string storedSizeText(QSize logical);
// Only sizes a user could have meant are remembered.
bool isRememberableExpandedSize(QSize logical);

}  // namespace drovix::pet
