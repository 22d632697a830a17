// The "老板键": binds the shortcut the pet window reports from the stored
// preferences, toggles every window's hiding when it is pressed, and tells
// the settings window where it stands.
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/platform/event_bus.h"
#include "host/platform/event_names.h"
#include "host/platform/global_shortcut.h"

namespace drovix {

class BossKey : public QObject {
    Q_OBJECT
public:
    BossKey(EventBus& bus, std::unique_ptr<GlobalShortcut> shortcut, std::function<void()> toggleWindows,
            QObject* parent = nullptr);
    ~BossKey() override;

    // The stored text ("Ctrl+Alt+H"; empty for off). The text bound already
    // is bound again unless its grab holds (kBossKeyRetry asks for that too).
    void setShortcut(const std::string& text);
    events::BossKeyStatus status() const;
    GlobalShortcut& shortcut() { return *shortcut_; }

private:
    // Active, being asked for, or off: nothing a new grab could mend.
    bool holds() const;
    void announce();

    QPointer<EventBus> bus_;
    std::unique_ptr<GlobalShortcut> shortcut_;
    std::function<void()> toggleWindows_;
    std::string text_;
    bool bound_ = false;
    bool binding_ = false;
    std::vector<EventBus::ListenerId> listeners_;
};

}  // namespace drovix
