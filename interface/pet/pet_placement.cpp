/*
 * Applies the placement rules to the real window and keeps its compact position and expanded size
 * in local storage. Geometry is read from Qt as physical pixels, handed to the pure functions, and
 * set again through setPhysicalPosition, which converts back to logical coordinates. Moves and
 * resizes only start a delay, and the save happens when it fires. expanded_ decides which of the
 * two values may be saved, so setExpanded has to follow each change of form.
 */
#include "pet/pet_placement.h"

#include <QGuiApplication>
#include <QScreen>

#include "host/platform/key_value_store.h"
#include "host/platform/window_form.h"

namespace drovix::pet {
namespace {

// Qt keeps a screen's physical top-left corner as its logical one and scales
// only the size (see logicalToPhysical).
Monitor monitorOf(const QScreen* screen) {
    // Only the size is multiplied: a 1920 by 1080 logical screen at (1920, 0) with ratio 1.5
    // becomes 2880 by 1620 at the same corner.
    const double dpr = screen->devicePixelRatio();
    const QRect g = screen->geometry();
    return {QRect(g.topLeft(), physicalSize(g.size(), dpr)), dpr};
}

const QScreen* screenHolding(QPoint physical) {
    for (const QScreen* screen : QGuiApplication::screens())
        if (monitorOf(screen).rect.contains(physical)) return screen;
    return nullptr;
}

}  // namespace

PetPlacement::PetPlacement(QQuickWindow& window, KeyValueStore* localStorage, core::Timeline& timeline)
    : window_(&window), localStorage_(localStorage) {
    rememberPosition_ = timeline.makeDelay([this] { rememberPosition(); });
    rememberSize_ = timeline.makeDelay([this] { rememberExpandedSize(); });
    moveOntoPrimary_ = timeline.makeDelay([this] { moveOntoPrimary(); });
    // The window as context object ends the connection when it is destroyed. The destructor
    // disconnects as well, because the lambda holds this and the window may live longer.
    screenRemoved_ = QObject::connect(qGuiApp, &QGuiApplication::screenRemoved, window_.data(),
                                      [this](QScreen* screen) { screenRemoved(screen); });
}

PetPlacement::~PetPlacement() { QObject::disconnect(screenRemoved_); }

void PetPlacement::screenRemoved(const QScreen* screen) {
    // Qt hands the window to another screen only after this signal, and the
    // primary screen may be the one leaving: move once that has settled.
    if (window_ && window_->screen() == screen) moveOntoPrimary_->start(0);
}

void PetPlacement::moveOntoPrimary() {
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!window_ || !primary) return;
    const Monitor monitor = monitorOf(primary);
    // Fits the size the window has now, not the stored one, so a resize not yet saved is kept.
    if (expanded_) return applyFit(fitAndCentre(window_->size(), monitor));
    setPhysicalPosition(*window_, bottomRightCorner(monitor, window_->size()));
}

// The compact pet is always pinned; the caller's choice counts only for the expanded form.
void PetPlacement::applyForm(bool expanded, bool pinned) {
    if (!window_) return;
    applyWindowForm(*window_, {expanded ? pinned : true, expanded, expanded ? kExpandedMinimum : kCompactMinimum,
                               expanded});
}

// Stops the pending save of the form being left, so that a delay started there cannot fire later
// and record geometry from after the switch.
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

// The form is checked again because it may have changed since the delay was started.
void PetPlacement::rememberPosition() {
    if (!window_ || expanded_) return;
    localSet(kCompactPositionKey, storedPositionText(physicalGeometryOf(*window_).position));
}

void PetPlacement::rememberExpandedSize() {
    if (!window_ || !expanded_) return;
    const QSize logical = window_->size();
    if (isRememberableExpandedSize(logical)) localSet(kExpandedSizeKey, storedSizeText(logical));
}

// The next geometry must be worked out before resize(), since it needs the old size to find the
// centre.
void PetPlacement::resizeCompactKeepingCentre(double petScale) {
    if (!window_) return;
    appliedScale_ = petScale;
    const QSize logical = compactSize(petScale);
    const WindowGeometry next =
        resizeKeepingCentre(physicalGeometryOf(*window_), logical, window_->devicePixelRatio(), currentMonitor());
    window_->resize(logical);
    setPhysicalPosition(*window_, next.position);
}

// Uses the window's present size, so the compact size must be set beforehand. A missing or
// unusable stored text leads to the bottom-right corner.
void PetPlacement::placeCompactPet() {
    if (!window_) return;
    const auto position =
        placeCompact(parseStoredPosition(localGet(kCompactPositionKey)), window_->size(), monitors(), currentMonitor());
    if (position) setPhysicalPosition(*window_, *position);
}

void PetPlacement::fitExpanded() {
    if (!window_) return;
    applyFit(fitAndCentre(parseStoredExpandedSize(localGet(kExpandedSizeKey)), currentMonitor()));
}

// Does not check window_ itself; both callers do so first.
void PetPlacement::applyFit(const FitResult& fit) {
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
    const QPoint origin = window.screen() ? window.screen()->geometry().topLeft() : QPoint();
    return {logicalToPhysical(window.position(), origin, dpr), physicalSize(window.size(), dpr)};
}

// The logical position is taken on the screen that holds the physical one,
// which is where the window is going, not where it stands.
void setPhysicalPosition(QWindow& window, QPoint position) {
    // The top-left corner alone picks the screen. If it lies on none, the window's own screen is
    // used, then the primary. For (2120, 100) on a 2x screen at (1920, 0), the logical position is
    // (2020, 50).
    const QScreen* target = screenHolding(position);
    if (!target) target = window.screen();
    if (!target) target = QGuiApplication::primaryScreen();
    // With no screen at all there is no scale to apply, so the position is passed on unchanged.
    if (!target) return window.setPosition(position);
    window.setPosition(physicalToLogical(position, target->geometry().topLeft(), target->devicePixelRatio()));
}

// A missing store, a missing key and a value that is not a string all read as none, which the
// parsers accept.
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
