#include "pet/popover_placement.h"
#include "pet/pet_geometry.h"

#include <algorithm>
#include <cmath>

namespace drovix::pet {
namespace {

constexpr int kGap = 8;

}  // namespace

std::optional<PopoverMode> popoverModeNamed(std::string_view name) {
    if (name == "positions") return PopoverMode::Positions;
    if (name == "news") return PopoverMode::News;
    return std::nullopt;
}

const char* popoverModeName(PopoverMode mode) { return mode == PopoverMode::News ? "news" : "positions"; }

QSize popoverLogicalSize(PopoverMode mode) { return mode == PopoverMode::News ? QSize(278, 322) : QSize(188, 130); }

PopoverGeometry placePopover(PopoverMode mode, const WindowGeometry& pet, double scale,
                             const std::optional<Monitor>& monitor) {
    const QSize logical = popoverLogicalSize(mode);
    const QSize physical = physicalSize(logical, scale);
    const int width = physical.width();
    const int height = physical.height();
    const int gap = roundToInt(kGap * scale);
    const int left = monitor ? monitor->rect.x() : 0;

    int x = pet.position.x() - width - gap;
    if (x < left) {
        x = pet.position.x() + pet.size.width() + gap;
        if (monitor) x = std::min(x, monitor->rect.x() + monitor->rect.width() - width);
    }

    int y = 0;
    if (monitor) {
        const int top = monitor->rect.y();
        const int bottom = top + monitor->rect.height();
        // A popover taller than the monitor keeps its top (and header) on it.
        y = std::max(top, std::min(pet.position.y() + gap, bottom - height));
    }
    return {logical, QPoint(x, y)};
}

}  // namespace drovix::pet
