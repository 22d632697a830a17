#include "app_main.h"

#include <QApplication>
#include <QQmlEngineExtensionPlugin>

#include "display_session.h"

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
    applyDisplayPlatform(argc, argv);
    QApplication app(argc, argv);
    ApplicationOptions options;
    options.rootQml = QUrl(QStringLiteral("qrc:/Tazzle/Main.qml"));
    if (adjust) adjust(options);
    return runApplication(options);
}

}  // namespace drovix
