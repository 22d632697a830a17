#include "pet_placement.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

#include "key_value_store.h"
#include "window_form.h"

namespace drovix::pet {
namespace {

int roundToInt(double value) { return static_cast<int>(std::lround(value)); }

Monitor monitorOf(const QScreen* screen) {
    const double dpr = screen->devicePixelRatio();
    const QRect g = screen->geometry();
    return {QRect(roundToInt(g.x() * dpr), roundToInt(g.y() * dpr), roundToInt(g.width() * dpr),
                  roundToInt(g.height() * dpr)),
            dpr};
}

}  // namespace

PetPlacement::PetPlacement(QQuickWindow& window, KeyValueStore* localStorage, core::Timeline& timeline)
    : window_(&window), localStorage_(localStorage) {
    rememberPosition_ = timeline.makeDelay([this] { rememberPosition(); });
    rememberSize_ = timeline.makeDelay([this] { rememberExpandedSize(); });
}

void PetPlacement::applyForm(bool expanded, bool pinned) {
    if (!window_) return;
    applyWindowForm(*window_, {expanded ? pinned : true, expanded, expanded ? kExpandedMinimum : kCompactMinimum,
                               expanded});
}

void PetPlacement::setExpanded(bool expanded) {
    expanded_ = expanded;
    localSet(kExpandedKey, expanded ? "true" : "false");
    (expanded ? rememberPosition_ : rememberSize_)->stop();
}

void PetPlacement::windowMoved() {
    if (!expanded_) rememberPosition_->start(kRememberDelayMs);
}

void PetPlacement::windowResized() {
    if (expanded_) rememberSize_->start(kRememberDelayMs);
}

void PetPlacement::rememberPosition() {
    if (!window_ || expanded_) return;
    localSet(kCompactPositionKey, storedPositionText(physicalGeometryOf(*window_).position));
}

void PetPlacement::rememberExpandedSize() {
    if (!window_ || !expanded_) return;
    const QSize logical = window_->size();
    if (isRememberableExpandedSize(logical)) localSet(kExpandedSizeKey, storedSizeText(logical));
}

void PetPlacement::resizeCompactKeepingCentre(double petScale) {
    if (!window_) return;
    appliedScale_ = petScale;
    const QSize logical = compactSize(petScale);
    const WindowGeometry next =
        resizeKeepingCentre(physicalGeometryOf(*window_), logical, window_->devicePixelRatio(), currentMonitor());
    window_->resize(logical);
    setPhysicalPosition(*window_, next.position);
}

void PetPlacement::placeCompactPet() {
    if (!window_) return;
    const auto position = placeCompact(parseStoredPosition(localGet(kCompactPositionKey)), physicalGeometryOf(*window_).size,
                                       monitors(), currentMonitor());
    if (position) setPhysicalPosition(*window_, *position);
}

void PetPlacement::fitExpanded() {
    if (!window_) return;
    const FitResult fit = fitAndCentre(parseStoredExpandedSize(localGet(kExpandedSizeKey)), currentMonitor());
    window_->resize(fit.logicalSize);
    if (fit.position) setPhysicalPosition(*window_, *fit.position);
}

std::optional<Monitor> PetPlacement::currentMonitor() const {
    if (!window_) return std::nullopt;
    return monitorOfWindow(*window_);
}

std::vector<Monitor> PetPlacement::monitors() const {
    std::vector<Monitor> out;
    for (const QScreen* screen : QGuiApplication::screens()) out.push_back(monitorOf(screen));
    return out;
}

std::optional<Monitor> monitorOfWindow(const QWindow& window) {
    if (!window.screen()) return std::nullopt;
    return monitorOf(window.screen());
}

WindowGeometry physicalGeometryOf(const QWindow& window) {
    const double dpr = window.devicePixelRatio();
    const QPoint p = window.position();
    const QSize s = window.size();
    return {QPoint(roundToInt(p.x() * dpr), roundToInt(p.y() * dpr)),
            QSize(roundToInt(s.width() * dpr), roundToInt(s.height() * dpr))};
}

void setPhysicalPosition(QWindow& window, QPoint position) {
    const double dpr = window.devicePixelRatio();
    window.setPosition(roundToInt(position.x() / dpr), roundToInt(position.y() / dpr));
}

std::optional<std::string> PetPlacement::localGet(const char* key) const {
    if (!localStorage_) return std::nullopt;
    const auto value = localStorage_->get(key);
    if (!value || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
}

void PetPlacement::localSet(const char* key, const std::string& value) {
    if (localStorage_) localStorage_->set(key, value);
}

}  // namespace drovix::pet
