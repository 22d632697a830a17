#include "qml/app_main.h"

#include <QApplication>
#include <QQmlEngineExtensionPlugin>

#include <malloc.h>

#include "host/platform/app_context.h"
#include "host/platform/display_connection.h"
#include "host/platform/display_session.h"
#if HAVE_DROVIX_PET_QML
#include "pet/desktop_notifications.h"
#include "speech/speaker.h"
#endif

Q_IMPORT_QML_PLUGIN(TazzlePlugin)
Q_IMPORT_QML_PLUGIN(Drovix_HostPlugin)
#if HAVE_DROVIX_CORE_QML
Q_IMPORT_QML_PLUGIN(Drovix_CorePlugin)
#endif
#if HAVE_DROVIX_CONTROLS_QML
Q_IMPORT_QML_PLUGIN(Drovix_ControlsPlugin)
#endif
#if HAVE_DROVIX_PET_QML
Q_IMPORT_QML_PLUGIN(Drovix_PetPlugin)
#endif
#if HAVE_DROVIX_PANELS_QML
Q_IMPORT_QML_PLUGIN(Drovix_PanelsPlugin)
#endif

namespace drovix {

int appMain(int argc, char** argv, const std::function<void(ApplicationOptions&)>& adjust) {
    // Each thread that allocates would otherwise get a heap of its own (up to
    // eight a core), and the short-lived workers that fetch quotes leave each
    // one holding pages. Two heaps keep the GUI thread apart from the rest;
    // the workers allocate too little, too seldom, to queue for one.
    mallopt(M_ARENA_MAX, 2);
    applyDisplayPlatform(argc, argv);
    // A window that asks to be redrawn is drawn 5 ms later, to gather more
    // requests; for a pet drawn a few times a second that is a second
    // wake-up per frame. Its frames are paced by its own timers and Qt
    // Quick's animation clock, so it draws on the event loop's next pass.
    if (!qEnvironmentVariableIsSet("QT_QPA_UPDATE_IDLE_TIME")) qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
    prepareDisplayConnection();
    QApplication app(argc, argv);
    tuneDisplayConnection();
    ApplicationOptions options;
    options.rootQml = QUrl(QStringLiteral("qrc:/Tazzle/Main.qml"));
#if HAVE_DROVIX_PET_QML
    options.sessionServices = [](AppContext& context) {
        context.notifier = std::make_shared<pet::DesktopNotifications>();
        context.speaker = speech::Speaker::shared();
    };
#endif
    if (adjust) adjust(options);
    return runApplication(options);
}

}  // namespace drovix
