// Press, move and release on the compact pet: a short click expands the
// window, a pull of 4 px or more hands it to the system's window drag, and
// while dragged the pet runs the way the window goes.
#pragma once

#include <QPointF>

#include <optional>
#include <string>

namespace drovix::pet {

inline constexpr double kDragThreshold = 4.0;
inline constexpr int kRunDirectionThreshold = 2;

class PointerGesture {
public:
    void press(QPointF point, bool primaryButton, bool onButton);

    // The run action when this move starts a drag ("runright" when the
    // pointer is at or right of the pressed point, else "runleft").
    std::optional<std::string> move(QPointF point);

    // True when the release completes a click that should expand the window.
    bool release(bool primaryButton, bool onButton);

    // The system drag finished (or the pointer came back without a button).
    void dragEnded();

    // A move of the window while dragged: the new run action once the window
    // went 2 px or more sideways since the last move seen.
    std::optional<std::string> windowMoved(int x);

    bool dragging() const { return dragging_; }
    bool pressed() const { return pressPoint_.has_value(); }

private:
    std::optional<QPointF> pressPoint_;
    bool dragging_ = false;
    std::optional<int> lastWindowX_;
};

}  // namespace drovix::pet
