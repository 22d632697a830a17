// tazzle-e2e [--endpoint NAME=URL]... [--tray ITEM@MS]...
//
// Starts the full program exactly as `tazzle` does, with service addresses
// replaced (loopback servers in tests). --tray chooses a tray menu item MS
// milliseconds after set-up, as a user would; a line "tray ITEM" on standard
// input does the same at once, and a line "screenshot PATH [LABEL]" saves what
// the window LABEL (default: the pet window) shows as a PNG ("screenshot saved
// PATH" or "screenshot failed PATH" on stderr). The shell's log lines
// (windows created, brought to front, tray items) go to stderr.
#include <QGuiApplication>
#include <QImage>
#include <QLoggingCategory>
#include <QQuickWindow>
#include <QSocketNotifier>
#include <QTimer>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app_main.h"
#include "tray.h"

namespace {

struct TrayStep {
    QString item;
    int delayMs;
};

// "PATH [LABEL]": the path may not contain spaces when a label follows.
void screenshotWindow(const QString& request) {
    QString path = request;
    QString label = QStringLiteral("pet");
    const auto parts = request.split(' ', Qt::SkipEmptyParts);
    if (parts.size() == 2) {
        path = parts[0];
        label = parts[1];
    }
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        auto* quick = qobject_cast<QQuickWindow*>(window);
        if (!quick || quick->property("label").toString() != label) continue;
        const bool saved = quick->grabWindow().save(path, "PNG");
        std::fprintf(stderr, "screenshot %s %s\n", saved ? "saved" : "failed", qPrintable(path));
        return;
    }
    std::fprintf(stderr, "screenshot failed %s\n", qPrintable(path));
}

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
            for (const auto& step : traySteps) {
                QTimer::singleShot(step.delayMs, &tray, [&tray, item = step.item] { tray.handleMenuItem(item); });
            }
            auto* input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, &tray);
            QObject::connect(input, &QSocketNotifier::activated, &tray, [&tray, input] {
                char buffer[256];
                const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer - 1);
                if (n <= 0) {
                    input->setEnabled(false);  // end of input: stop listening
                    return;
                }
                for (const auto& line : QString::fromUtf8(buffer, n).split('\n', Qt::SkipEmptyParts)) {
                    if (line.startsWith(QLatin1String("tray "))) tray.handleMenuItem(line.mid(5).trimmed());
                    if (line.startsWith(QLatin1String("screenshot "))) screenshotWindow(line.mid(11).trimmed());
                }
            });
        };
    });
}
