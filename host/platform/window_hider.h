// Hides every shown window of the program at once and shows the same ones
// again where they were: the "老板键". Nothing of it is stored; a restart
// shows the pet as always.
#pragma once

#include <QPointer>
#include <QRect>
#include <QWindow>

#include <vector>

namespace drovix {

class WindowHider {
public:
    // Hides the visible ones among `windows`, remembering where each was.
    void hide(const std::vector<QWindow*>& windows);
    // Shows the hidden ones again at their places; those closed meanwhile
    // are skipped.
    void restore();
    // Hides when nothing is hidden, else restores.
    void toggle(const std::vector<QWindow*>& windows);
    bool hiding() const { return !hidden_.empty(); }

private:
    struct Hidden {
        QPointer<QWindow> window;
        QRect geometry;
    };
    std::vector<Hidden> hidden_;
};

}  // namespace drovix
