// The expanded window's frames while quotes refresh: the holdings panel with
// 200 holdings and a 240-point trend each, in a real window on Qt Quick's
// software renderer (as the program draws), refreshed every 3 s for 30 s
// while the refresh spinner turns. Prints, for all frames and for the frames
// that follow a refresh, the median and worst time between two presented
// frames, and the GUI thread's time spent applying each refresh.
//   panel_frames [SECONDS] [REFRESH_MS]   (needs a display: tools/test-session.sh)
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QQuickView>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "bench/panel_sample.h"
#include "panels/holdings/holdings_model.h"

Q_IMPORT_QML_PLUGIN(Drovix_PanelsPlugin)
Q_IMPORT_QML_PLUGIN(Drovix_CorePlugin)
Q_IMPORT_QML_PLUGIN(Drovix_ControlsPlugin)

namespace {

using namespace drovix;

struct Spread {
    double median = 0;
    double p99 = 0;
    double worst = 0;
};

Spread spreadOf(std::vector<double> values) {
    if (values.empty()) return {};
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values[std::min(values.size() - 1, values.size() * 99 / 100)], values.back()};
}

}  // namespace

int main(int argc, char** argv) {
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 30;
    const int refreshMs = argc > 2 ? std::atoi(argv[2]) : 3000;

    QQuickView view;
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setColor(Qt::transparent);
    view.setSource(QUrl(QStringLiteral("qrc:/qt-project.org/imports/Drovix/Panels/holdings/HoldingsPanel.qml")));
    if (!view.rootObject()) return 1;
    view.rootObject()->setProperty("refreshing", true);  // the spinner turns throughout
    view.resize(1000, 680);
    auto* panel = view.rootObject()->findChild<panels::HoldingsPanelModel*>();
    if (!panel) return 1;
    panel->link()->useOwnState(bench::portfolio(200, 240));
    view.show();

    QElapsedTimer clock;
    clock.start();
    std::vector<double> intervals;
    std::vector<double> afterRefresh;
    std::vector<double> applyTimes;
    qint64 lastFrame = -1;
    qint64 lastRefresh = -1;
    QObject::connect(&view, &QQuickWindow::frameSwapped, &view, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (lastFrame >= 0) {
            const double ms = (now - lastFrame) / 1e6;
            intervals.push_back(ms);
            if (lastRefresh >= 0 && lastRefresh > lastFrame) afterRefresh.push_back(ms);
        }
        lastFrame = now;
    });

    int tick = 0;
    QTimer refresh;
    QObject::connect(&refresh, &QTimer::timeout, &view, [&] {
        ++tick;
        QElapsedTimer apply;
        apply.start();
        panel->link()->update([tick](core::AppState state) {
            for (auto& [id, snapshot] : state.markets) {
                *snapshot.currentPrice += (tick % 2 ? 0.01 : -0.01);
                snapshot.trend.back() += (tick % 2 ? 0.01 : -0.01);
            }
            return state;
        });
        applyTimes.push_back(apply.nsecsElapsed() / 1e6);
        lastRefresh = clock.nsecsElapsed();
    });
    refresh.start(refreshMs);
    QTimer::singleShot(seconds * 1000, &app, &QGuiApplication::quit);
    app.exec();

    const Spread all = spreadOf(intervals);
    const Spread after = spreadOf(afterRefresh);
    const Spread apply = spreadOf(applyTimes);
    std::printf("frames %zu  interval median %.1f ms  p99 %.1f ms  worst %.1f ms\n", intervals.size(), all.median,
                all.p99, all.worst);
    std::printf("frames after a refresh %zu  interval median %.1f ms  worst %.1f ms\n", afterRefresh.size(),
                after.median, after.worst);
    std::printf("refreshes %zu  applying one (GUI thread) median %.1f ms  worst %.1f ms\n", applyTimes.size(),
                apply.median, apply.worst);
    return 0;
}
