#include "pet/pet_geometry.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "host/commands/bounded_json.h"

namespace drovix::pet {
namespace {


// A window larger than the monitor keeps its top-left corner on it.
QPoint clampOnto(QPoint position, QSize size, const QRect& area) {
    const int right = area.x() + area.width() - size.width();
    const int bottom = area.y() + area.height() - size.height();
    return {std::max(area.x(), std::min(position.x(), right)), std::max(area.y(), std::min(position.y(), bottom))};
}

std::optional<nlohmann::json> parseJson(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    try {
        return parseBoundedJson(*text);
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

std::optional<double> finiteMember(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) return std::nullopt;
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number()) return std::nullopt;
    const double value = it->get<double>();
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

QSize compactSize(double petScale) {
    const double c = std::isfinite(petScale) ? std::clamp(petScale, 0.5, 2.0) : 1.0;
    return {roundToInt(116 * c + 92), roundToInt(116 * c + 104)};
}

WindowGeometry resizeKeepingCentre(const WindowGeometry& old, QSize logical, double scaleFactor,
                                   const std::optional<Monitor>& current) {
    const QSize physical = physicalSize(logical, scaleFactor);
    QPoint position(roundToInt(old.position.x() + (old.size.width() - physical.width()) / 2.0),
                    roundToInt(old.position.y() + (old.size.height() - physical.height()) / 2.0));
    if (current) position = clampOnto(position, physical, current->rect);
    return {position, physical};
}

FitResult fitAndCentre(QSize logical, const std::optional<Monitor>& current) {
    if (!current) return {logical, std::nullopt};
    const double scale = current->scale > 0 ? current->scale : 1.0;
    const int monitorWidth = roundToInt(current->rect.width() / scale);
    const int monitorHeight = roundToInt(current->rect.height() / scale);
    const QSize capped(std::min(logical.width(), std::max(kExpandedMinimum.width(), monitorWidth - 24)),
                       std::min(logical.height(), std::max(kExpandedMinimum.height(), monitorHeight - 24)));
    const QSize physical = physicalSize(capped, scale);
    const QPoint position(current->rect.x() + (current->rect.width() - physical.width()) / 2,
                          current->rect.y() + (current->rect.height() - physical.height()) / 2);
    return {capped, position};
}

QSize physicalSize(QSize logical, double scale) {
    return {roundToInt(logical.width() * scale), roundToInt(logical.height() * scale)};
}

QPoint bottomRightCorner(const Monitor& monitor, QSize logical) {
    const QRect& area = monitor.rect;
    const QSize size = physicalSize(logical, monitor.scale);
    return {area.x() + area.width() - size.width() - roundToInt(34 * monitor.scale),
            area.y() + area.height() - size.height() - roundToInt(44 * monitor.scale)};
}

std::optional<QPoint> placeCompact(const std::optional<QPoint>& saved, QSize logical,
                                   const std::vector<Monitor>& monitors, const std::optional<Monitor>& current) {
    if (!saved) return current ? std::optional(bottomRightCorner(*current, logical)) : std::nullopt;
    std::optional<Monitor> holder;
    for (const auto& monitor : monitors) {
        const QSize size = physicalSize(logical, monitor.scale);
        if (monitor.rect.contains(*saved + QPoint(size.width() / 2, size.height() / 2))) {
            holder = monitor;
            break;
        }
    }
    if (!holder) holder = current;
    if (!holder) return std::nullopt;
    return clampOnto(*saved, physicalSize(logical, holder->scale), holder->rect);
}

QPoint logicalToPhysical(QPoint logical, QPoint screenOrigin, double scale) {
    return screenOrigin + QPoint(roundToInt((logical.x() - screenOrigin.x()) * scale),
                                 roundToInt((logical.y() - screenOrigin.y()) * scale));
}

QPoint physicalToLogical(QPoint physical, QPoint screenOrigin, double scale) {
    if (!(scale > 0)) scale = 1.0;
    return screenOrigin + QPoint(roundToInt((physical.x() - screenOrigin.x()) / scale),
                                 roundToInt((physical.y() - screenOrigin.y()) / scale));
}

std::optional<QPoint> parseStoredPosition(const std::optional<std::string>& text) {
    const auto json = parseJson(text);
    if (!json) return std::nullopt;
    const auto x = finiteMember(*json, "x");
    const auto y = finiteMember(*json, "y");
    if (!x || !y || std::abs(*x) > 1e7 || std::abs(*y) > 1e7) return std::nullopt;
    return QPoint(roundToInt(*x), roundToInt(*y));
}

QSize parseStoredExpandedSize(const std::optional<std::string>& text) {
    const auto json = parseJson(text);
    if (!json) return kExpandedDefault;
    const auto width = finiteMember(*json, "width");
    const auto height = finiteMember(*json, "height");
    if (!width || !height) return kExpandedDefault;
    if (*width < kExpandedMinimum.width() || *width > kExpandedMaximumStored.width() ||
        *height < kExpandedMinimum.height() || *height > kExpandedMaximumStored.height())
        return kExpandedDefault;
    return {roundToInt(*width), roundToInt(*height)};
}

std::string storedPositionText(QPoint position) {
    return nlohmann::json{{"x", position.x()}, {"y", position.y()}}.dump();
}

std::string storedSizeText(QSize logical) {
    return nlohmann::json{{"width", logical.width()}, {"height", logical.height()}}.dump();
}

bool isRememberableExpandedSize(QSize logical) {
    return logical.width() >= kExpandedMinimum.width() && logical.height() >= kExpandedMinimum.height();
}

}  // namespace drovix::pet
