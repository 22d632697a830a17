// tazzle-e2e [--endpoint NAME=URL]... [--tray ITEM@MS]...
//
// Starts the full program exactly as `tazzle` does, with service addresses
// replaced (loopback servers in tests). --tray chooses a tray menu item MS
// milliseconds after set-up, as a user would; a line "tray ITEM" on standard
// input does the same at once, and a line "screenshot PATH [LABEL]" saves what
// the window LABEL (default: the pet window) shows as a PNG ("screenshot saved
// PATH" or "screenshot failed PATH" on stderr). "geometry LABEL" prints where
// a window is. "resize LABEL W H", "invoke
// LABEL OBJECT METHOD [ARG]...", "set LABEL OBJECT PROPERTY VALUE" and
// "hover LABEL OBJECT" reach named objects of a window, and "folder PATH|cancel" answers the views'
// folder choices in place of the desktop's dialog (tools/e2e_commands.h).
// "frame LABEL" times the window's next drawn frame, and the pet window's
// first one is reported as "first-frame pet EPOCH_MS".
// The shell's log lines (windows created, brought to front, tray items) go to
// stderr.
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QSocketNotifier>
#include <QTimer>

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/shell/tray.h"
#include "qml/app_main.h"
#include "tools/e2e_commands.h"

namespace {

struct TrayStep {
    QString item;
    int delayMs;
};

int usage(const std::string& problem) {
    std::fprintf(stderr, "tazzle-e2e: %s\nusage: tazzle-e2e [--endpoint NAME=URL]... [--tray ITEM@MS]...\n",
                 problem.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    drovix::net::EndpointTable endpoints = drovix::net::EndpointTable::defaults();
    std::vector<TrayStep> traySteps;
    std::vector<char*> qtArgs{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--endpoint" && i + 1 < argc) {
            if (auto applied = endpoints.applyOverride(argv[++i]); !applied) return usage(applied.error());
        } else if (arg == "--tray" && i + 1 < argc) {
            const std::string step = argv[++i];
            const auto at = step.find('@');
            if (at == std::string::npos) return usage("--tray needs ITEM@MS");
            traySteps.push_back({QString::fromStdString(step.substr(0, at)), std::stoi(step.substr(at + 1))});
        } else {
            qtArgs.push_back(argv[i]);  // Qt's own options, e.g. -platform
        }
    }
    QLoggingCategory::setFilterRules(QStringLiteral("drovix.*.info=true"));
    int qtArgc = static_cast<int>(qtArgs.size());
    qtArgs.push_back(nullptr);
    return drovix::appMain(qtArgc, qtArgs.data(), [&](drovix::ApplicationOptions& options) {
        options.endpoints = endpoints;
        options.afterSetUp = [traySteps](drovix::TrayController& tray) {
            drovix::e2e::logOpenedUrls();
            drovix::e2e::reportFirstFrame(QStringLiteral("pet"));
            for (const auto& step : traySteps) {
                QTimer::singleShot(step.delayMs, &tray, [&tray, item = step.item] { tray.handleMenuItem(item); });
            }
            auto* input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, &tray);
            // Lines may arrive split across reads; only whole lines run.
            auto pending = std::make_shared<QByteArray>();
            QObject::connect(input, &QSocketNotifier::activated, &tray, [&tray, input, pending] {
                char buffer[4096];
                const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
                if (n <= 0) {
                    input->setEnabled(false);  // end of input: stop listening
                    return;
                }
                pending->append(buffer, n);
                qsizetype newline;
                while ((newline = pending->indexOf('\n')) >= 0) {
                    const QString line = QString::fromUtf8(pending->left(newline)).trimmed();
                    pending->remove(0, newline + 1);
                    const QString rest = line.section(' ', 1).trimmed();
                    if (line.startsWith(QLatin1String("tray "))) tray.handleMenuItem(rest);
                    if (line.startsWith(QLatin1String("screenshot "))) drovix::e2e::screenshotWindow(rest);
                    if (line.startsWith(QLatin1String("resize "))) drovix::e2e::resizeWindow(rest);
                    if (line.startsWith(QLatin1String("geometry "))) drovix::e2e::reportGeometry(rest);
                    if (line.startsWith(QLatin1String("invoke "))) drovix::e2e::invokeMethod(rest);
                    if (line.startsWith(QLatin1String("set "))) drovix::e2e::setProperty(rest);
                    if (line.startsWith(QLatin1String("hover "))) drovix::e2e::hoverItem(rest);
                    if (line.startsWith(QLatin1String("folder "))) drovix::e2e::answerFolderChoices(rest);
                    if (line.startsWith(QLatin1String("file "))) drovix::e2e::answerFileChoices(rest);
                    if (line.startsWith(QLatin1String("frame "))) drovix::e2e::timeNextFrame(rest);
                }
            });
        };
    });
}
