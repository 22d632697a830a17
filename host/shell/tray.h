// The tray icon `drovix-tray` and its menu. The handlers are plain slots, so
// tests drive them without a system tray.
#pragma once

#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>

#include <chrono>
#include <functional>
#include <cstdint>
#include <memory>
#include <optional>

namespace drovix {

class EventBus;
class WindowManager;

class TrayController : public QObject {
    Q_OBJECT
public:
    // `exitApplication` ends the process with the given code; it is called
    // from the delayed-exit thread, so it must be safe there.
    TrayController(WindowManager& windows, EventBus& bus, std::function<void(int)> exitApplication,
                   QObject* parent = nullptr);
    ~TrayController() override;

    // Builds the menu and the icon and shows it where a tray exists.
    void install(const QIcon& icon);

    QSystemTrayIcon* icon() const { return tray_.get(); }
    QMenu* menu() const { return menu_.get(); }
    // The menu entry named `id` ("show", "hideAmounts", …).
    QAction* menuItem(const char* id) const;

    static constexpr std::chrono::milliseconds kExitDelay{900};

public slots:
    void handleMenuItem(const QString& id);
    void handleActivation(QSystemTrayIcon::ActivationReason reason);

private:
    WindowManager& windows_;
    EventBus& bus_;
    std::function<void(int)> exitApplication_;
    std::unique_ptr<QMenu> menu_;
    std::unique_ptr<QSystemTrayIcon> tray_;
    std::optional<std::uint64_t> listener_;
};

}  // namespace drovix
