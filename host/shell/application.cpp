#include "host/shell/application.h"

#include <QApplication>
#include <QFontDatabase>
#include <QIcon>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

#include "host/platform/app_context.h"
#include "host/platform/app_identity.h"
#include "host/platform/boss_key.h"
#include "host/platform/data_paths.h"
#include "host/platform/dispatcher.h"
#include "host/platform/event_bus.h"
#include "host/platform/key_value_store.h"
#include "host/local/recognition_helper.h"
#include "host/local/restore_swap.h"
#include "host/commands/services.h"
#include "host/shell/single_instance.h"
#include "host/shell/tray.h"
#include "host/shell/window_labels.h"
#include "host/shell/window_manager.h"

#include "host/platform/shell_log.h"

namespace drovix {
namespace {

constexpr std::chrono::milliseconds kStoreAutoSave{200};

int startUpFailure(const std::string& cause) {
    std::fprintf(stderr, "failed to run Drovix Windows: %s\n", cause.c_str());
    return 1;
}

QIcon applicationIcon() {
    QIcon icon;
    const auto folder = paths::assetRoot() / "icons" / "hicolor";
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const auto edge = std::to_string(size);
        const auto file = folder / (edge + "x" + edge) / "apps" / "cn.quillmoor.drovix.png";
        std::error_code ec;
        if (std::filesystem::exists(file, ec)) icon.addFile(QString::fromStdString(file.string()), QSize(size, size));
    }
    return icon;
}

void preferChineseFont() {
    // Noto Sans CJK SC is installed with the program; without it Qt would
    // pick the first font fontconfig offers, which may lack Chinese glyphs.
    for (const QString& family : {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans SC")}) {
        if (QFontDatabase::hasFamily(family)) {
            QFont font(family);
            font.setPointSizeF(QApplication::font().pointSizeF());
            QApplication::setFont(font);
            return;
        }
    }
}

// Exit from any thread: ask the event loop to end; if it is blocked and does
// not manage within a grace period, end the process anyway.
void exitFromAnyThread(int code) {
    QMetaObject::invokeMethod(qApp, [code] { QCoreApplication::exit(code); }, Qt::QueuedConnection);
    std::this_thread::sleep_for(std::chrono::seconds(3));
    std::_Exit(code);
}

}  // namespace

int runApplication(const ApplicationOptions& options) {
    QApplication::setApplicationName(QString::fromUtf8(identity::kIdentifier));
    QApplication::setApplicationDisplayName(QString::fromUtf8(identity::kProductName));
    QApplication::setApplicationVersion(QString::fromUtf8(identity::kVersion));
    QApplication::setQuitOnLastWindowClosed(false);

    SingleInstance instance;
    if (instance.handOverToRunningInstance()) return 0;

    preferChineseFont();
    // The windows are small and mostly still: Qt Quick's software renderer
    // draws them for a fraction of the memory a GL context per window costs,
    // and runs the same on every desktop, GPU or not.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);

    ServiceConfig services{options.endpoints, paths::dataDir(), paths::downloadDir(),
                           paths::helperProgram(local::kRecognitionHelperName)};
    CommandRegistry registry;
    registerAllCommands(registry, services);

    EventBus bus;
    Dispatcher dispatcher(registry);
    // A restore a kill or a power cut interrupted is finished before
    // anything reads the files it was swapping.
    if (auto finished = local::finishInterruptedRestore(services.dataDir); !finished)
        std::fprintf(stderr, "%s\n", finished.error().c_str());
    else if (!finished->empty())
        qCInfo(lcShell).noquote() << QString::fromStdString(*finished);
    KeyValueStore store(services.dataDir / identity::kStoreFile, kStoreAutoSave);
    KeyValueStore localStorage(services.dataDir / identity::kLocalStorageFile, kStoreAutoSave);
    for (KeyValueStore* file : {&store, &localStorage}) {
        // A damaged file is kept aside; the program still starts.
        if (auto loaded = file->load(); !loaded) std::fprintf(stderr, "%s\n", loaded.error().c_str());
    }
    AppContext context{&bus, &store, &localStorage, &dispatcher, services.dataDir};
    if (options.sessionServices) options.sessionServices(context);
    const AppContext::Installation installed(context);

    std::string creationError;  // outlives the engine, which may still warn while it goes
    QQmlApplicationEngine engine;
    QObject::connect(&engine, &QQmlApplicationEngine::warnings, [&](const QList<QQmlError>& warnings) {
        for (const auto& w : warnings) creationError += w.toString().toStdString() + "\n";
    });

    WindowManager windows(engine, options.rootQml);
    context.windows = &windows;
    struct ForgetWindows {  // the windows go before the context does
        AppContext& context;
        ~ForgetWindows() { context.windows = nullptr; }
    } forgetWindows{context};
    QObject::connect(&instance, &SingleInstance::secondInstanceStarted,
                     [&windows] { windows.bringToFront(QString::fromLatin1(window_names::kPet)); });

    const auto& table = windowTable();
    if (auto pet = windows.ensureWindow(table.front()); !pet) return startUpFailure(pet.error() + "\n" + creationError);

    // Set-up: the tray, then the hidden windows.
    TrayController tray(windows, bus, exitFromAnyThread);
    const QIcon icon = applicationIcon();
    if (!icon.isNull()) QApplication::setWindowIcon(icon);
    tray.install(icon);
    // Bound once the pet window reports the stored shortcut.
    BossKey bossKey(bus, makeGlobalShortcut(), [&windows] { windows.toggleAllHidden(); });
    for (std::size_t i = 1; i < table.size(); ++i) {
        if (auto made = windows.ensureWindow(table[i]); !made)
            return startUpFailure("error encountered during setup hook: " + made.error());
    }
    qCInfo(lcShell) << "set-up done; windows" << windows.labels();
    if (options.afterSetUp) options.afterSetUp(tray);

    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [&] {
        (void)store.saveNow();
        (void)localStorage.saveNow();
    });
    return QApplication::exec();
}

}  // namespace drovix
