// Where the compact popover opens beside the pet: a pure rule over physical
// rectangles, so it runs without a display. Left of the pet with a small gap,
// or right of it when the left side would leave the monitor.
#pragma once

#include <QPoint>
#include <QSize>

#include <optional>
#include <string_view>

#include "pet/pet_geometry.h"

namespace drovix::pet {

enum class PopoverMode { Positions, News };

// "positions" / "news"; anything else is no mode.
std::optional<PopoverMode> popoverModeNamed(std::string_view name);
const char* popoverModeName(PopoverMode mode);

// 188 × 130 for the holdings, 278 × 322 for the news.
QSize popoverLogicalSize(PopoverMode mode);

struct PopoverGeometry {
    QSize logicalSize;
    QPoint position;  // physical
};

// `pet` is the pet window's outer geometry and `scale` its device pixel ratio.
// Without a monitor its left counts as 0, nothing limits the right, and the
// popover's top goes to 0.
PopoverGeometry placePopover(PopoverMode mode, const WindowGeometry& pet, double scale,
                             const std::optional<Monitor>& monitor);

}  // namespace drovix::pet
