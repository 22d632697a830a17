// Where the pet window stands and how large it is, on a real window: the
// compact size kept centred, the saved spot, the expanded size, the form of
// each, and remembering the spot and the size 180 ms after the last move or
// resize. Pixel arithmetic stays here; the rules themselves are pet_geometry.
#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QScreen>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/timeline.h"
#include "pet/pet_geometry.h"

namespace drovix {
class KeyValueStore;
}

namespace drovix::pet {

inline constexpr char kCompactPositionKey[] = "drovix-main-compact-position-v1";
inline constexpr char kExpandedSizeKey[] = "drovix-main-expanded-size-v1";
inline constexpr char kExpandedKey[] = "drovix-main-expanded-v1";
inline constexpr int kRememberDelayMs = 180;

// The pixel arithmetic of a real window, shared with the compact popover's
// placement: its screen as a Monitor, its outer geometry and moving it, all
// in physical pixels.
std::optional<Monitor> monitorOfWindow(const QWindow& window);
WindowGeometry physicalGeometryOf(const QWindow& window);
void setPhysicalPosition(QWindow& window, QPoint position);

class PetPlacement {
public:
    // `localStorage` may be null: nothing is then read or remembered.
    PetPlacement(QQuickWindow& window, KeyValueStore* localStorage, core::Timeline& timeline);
    ~PetPlacement();
    PetPlacement(const PetPlacement&) = delete;
    PetPlacement& operator=(const PetPlacement&) = delete;

    // The form of the compact pet or the expanded panel, with the pin.
    void applyForm(bool expanded, bool pinned);
    void setExpanded(bool expanded);
    bool expanded() const { return expanded_; }

    void resizeCompactKeepingCentre(double petScale);
    std::optional<double> appliedScale() const { return appliedScale_; }
    void placeCompactPet();
    // Fit and centre to the stored expanded size, or the default.
    void fitExpanded();

    // From the window's own signals.
    void windowMoved();
    void windowResized();
    // A monitor went away. When it held the window, the compact pet moves to
    // the bottom-right corner of the primary monitor and the panel is centred
    // on it, on the next turn of the event loop.
    void screenRemoved(const QScreen* screen);

private:
    void rememberPosition();
    void rememberExpandedSize();
    void moveOntoPrimary();
    void applyFit(const FitResult& fit);
    std::optional<Monitor> currentMonitor() const;
    std::vector<Monitor> monitors() const;
    std::optional<std::string> localGet(const char* key) const;
    void localSet(const char* key, const std::string& value);

    QPointer<QQuickWindow> window_;
    KeyValueStore* localStorage_;
    bool expanded_ = false;
    std::optional<double> appliedScale_;
    std::unique_ptr<core::Delay> rememberPosition_;
    std::unique_ptr<core::Delay> rememberSize_;
    std::unique_ptr<core::Delay> moveOntoPrimary_;
    QMetaObject::Connection screenRemoved_;
};

}  // namespace drovix::pet
