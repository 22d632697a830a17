/*
 * Builds the tray icon with its menu and turns clicks into window operations, bus events or the
 * end of the program. install creates the menu, the icon and the bus subscription, which the
 * destructor drops again. Every entry carries its id as object name, and handleMenuItem chooses
 * the action by that id. The two switches go round through the bus: a click sends a toggle
 * request, and the check marks are set from the preferences event.
 */
#include "host/shell/tray.h"

#include <QLoggingCategory>

#include <cstdio>
#include <cstdlib>
#include <thread>

#include "host/platform/event_bus.h"
#include "host/platform/event_names.h"
#include "host/shell/window_labels.h"
#include "host/shell/window_manager.h"

#include "host/platform/shell_log.h"

namespace drovix {

TrayController::TrayController(WindowManager& windows, EventBus& bus, std::function<void(int)> exitApplication,
                               QObject* parent)
    : QObject(parent), windows_(windows), bus_(bus), exitApplication_(std::move(exitApplication)) {}

TrayController::~TrayController() {
    // The subscription's callback captures this, so it must be gone before the menu is. It is
    // empty when install never ran.
    if (listener_) bus_.unlisten(*listener_);
}

// Works because addAction makes the menu the parent of its actions. Null before install and for an
// unknown id.
QAction* TrayController::menuItem(const char* id) const {
    return menu_ ? menu_->findChild<QAction*>(QString::fromLatin1(id)) : nullptr;
}

void TrayController::install(const QIcon& icon) {
    menu_ = std::make_unique<QMenu>();
    struct Item {
        const char* id;
        QString text;
    };
    for (const Item& item : {Item{"show", QStringLiteral("显示人物")}, Item{"hideAmounts", QStringLiteral("隐藏金额")},
                             Item{"quietMode", QStringLiteral("低调模式")},
                             Item{"hideWindows", QStringLiteral("隐藏全部窗口")}, Item{"settings", QStringLiteral("设置")},
                             Item{"quit", QStringLiteral("退出啵啵鲸")}}) {
        QAction* action = menu_->addAction(item.text);
        action->setObjectName(QString::fromLatin1(item.id));
        const QString id = QString::fromLatin1(item.id);
        connect(action, &QAction::triggered, this, [this, id] { handleMenuItem(id); });
    }
    for (const char* id : {"hideAmounts", "quietMode"}) menuItem(id)->setCheckable(true);
    // The switches follow the stored preferences, whichever window changed them.
    listener_ = bus_.listen(events::kShellPreferences, [this](const nlohmann::json& payload) {
        const auto preferences = payload.get<events::ShellPreferences>();
        // setChecked emits toggled but not triggered, so following the preferences does not run
        // handleMenuItem and send another toggle.
        menuItem("hideAmounts")->setChecked(preferences.hideAmounts);
        menuItem("quietMode")->setChecked(preferences.quietMode);
    });
    // The text is chosen each time the menu opens, since windows can be shown or hidden by other
    // ways than this entry.
    connect(menu_.get(), &QMenu::aboutToShow, this, [this] {
        menuItem("hideWindows")->setText(windows_.allHidden() ? QStringLiteral("显示全部窗口")
                                                              : QStringLiteral("隐藏全部窗口"));
    });

    // The icon does not take ownership of its context menu; menu_ keeps it alive.
    tray_ = std::make_unique<QSystemTrayIcon>(icon);
    tray_->setObjectName(QStringLiteral("drovix-tray"));
    tray_->setToolTip(QStringLiteral("啵啵鲸"));
    // Qt opens the context menu on right click only; a left click reaches
    // handleActivation as Trigger.
    tray_->setContextMenu(menu_.get());
    connect(tray_.get(), &QSystemTrayIcon::activated, this, &TrayController::handleActivation);
    tray_->show();
}

void TrayController::handleMenuItem(const QString& id) {
    qCInfo(lcShell) << "tray item" << id;
    if (id == QLatin1String("show")) {
        windows_.bringToFront(QString::fromLatin1(window_names::kPet));
    } else if (id == QLatin1String("hideAmounts") || id == QLatin1String("quietMode")) {
        // Only the key is sent, not the wanted value, so the receiver works out the new state.
        bus_.emitToAll(events::kTogglePreference, nlohmann::json{{"key", id.toStdString()}});
    } else if (id == QLatin1String("hideWindows")) {
        windows_.toggleAllHidden();
    } else if (id == QLatin1String("settings")) {
        windows_.bringToFront(QString::fromLatin1(window_names::kPreferences));
    } else if (id == QLatin1String("quit")) {
        bus_.emitToAll(events::kExitRequested, nullptr);
        // The pet window normally saves and exits at once; this is the
        // guarantee that the program ends even when it does not answer.
        try {
            // The thread holds its own copy of exitApplication_ and does not touch this object,
            // which may be gone by then. The function is called on that thread, not on the GUI
            // thread.
            std::thread([exit = exitApplication_] {
                std::this_thread::sleep_for(kExitDelay);
                exit(0);
            }).detach();
        } catch (const std::system_error&) {
            // Without the thread nothing would guarantee the exit, so the program is ended here at
            // once.
            std::fputs("failed to spawn thread\n", stderr);
            std::abort();
        }
    }
}

void TrayController::handleActivation(QSystemTrayIcon::ActivationReason reason) {
    // Trigger is Qt's left click (delivered on release); double clicks,
    // middle clicks and the context request are left alone.
    if (reason == QSystemTrayIcon::Trigger) windows_.bringToFront(QString::fromLatin1(window_names::kPet));
}

}  // namespace drovix
