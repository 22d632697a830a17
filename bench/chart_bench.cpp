// The holding page's charts, drawn as the Qt Quick item draws them on the
// software renderer: QPainter into an ARGB32 premultiplied image of the
// item's size. A frame of 640 day candles with volume, four moving averages,
// the cost line, trade marks and the crosshair; a drag step (the window
// moved a few pixels, then that frame); the intraday chart of a whole
// A-share day; and the averages recomputed after older bars came in.
//   chart_bench [--benchmark_filter=…]   (runs without a display: offscreen)
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>

#include "panels/holding_page/chart_painter.h"
#include "panels/holding_page/holding_page_rules.h"

namespace {

using namespace drovix::panels;

constexpr int kWidth = 1000;
constexpr int kHeight = 560;

std::vector<Candle> sampleCandles(std::size_t count) {
    std::vector<Candle> candles;
    double close = 1600;
    for (std::size_t i = 0; i < count; ++i) {
        const double open = close;
        close = open * (1 + std::sin(i * 0.37) * 0.015 + std::cos(i * 0.11) * 0.006);
        char date[16];
        std::snprintf(date, sizeof date, "2025-%02zu-%02zu", i / 28 % 12 + 1, i % 28 + 1);
        candles.push_back({date, open, std::max(open, close) * 1.01, std::min(open, close) * 0.99, close,
                           20000 + 9000 * std::abs(std::sin(i * 0.2))});
    }
    return candles;
}

struct KlineScene {
    std::vector<Candle> candles = sampleCandles(640);
    std::vector<std::vector<std::optional<double>>> averages;
    std::vector<TradeMark> marks;
    KlineFrame frame;
    ChartStyle style;
    KlineScene() {
        for (std::size_t period : kAveragePeriods) averages.push_back(movingAverage(candles, period));
        for (std::size_t i = 40; i < candles.size(); i += 120)
            marks.push_back({i, {"t", candles[i].date, i % 240 == 40, candles[i].close, 100}});
        frame.candles = &candles;
        frame.averages = &averages;
        frame.marks = &marks;
        frame.viewport.reset(candles.size());
        frame.viewport.zoom(-100, 0.5);  // every one of the 640 bars on screen
        frame.cost = 1600;
        frame.costLabel = "成本 1,600.00";
        frame.hoverBar = 320;
        frame.hoverY = 200;
        const drovix::core::FigureLook look;
        frame.priceLabel = [look](double price) { return look.money(pagePriceText(price, false)); };
        style.rise = QColor("#FF4650");
        style.fall = QColor("#27EF91");
        style.buy = style.rise;
        style.sell = style.fall;
        for (int k = 0; k < 4; ++k) style.averages[k] = QColor(kAverageColors[k]);
    }
};

QImage frameImage() {
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void BM_KlineFrame640(benchmark::State& state) {
    KlineScene scene;
    QImage image = frameImage();
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        paintKline(painter, QRectF(0, 0, kWidth, kHeight), scene.frame, scene.style);
    }
    state.counters["bars"] = static_cast<double>(scene.frame.viewport.endIndex() - scene.frame.viewport.firstIndex());
}
BENCHMARK(BM_KlineFrame640)->Unit(benchmark::kMillisecond);

// The default window of 90 bars, which is what a page opens on.
void BM_KlineFrame90(benchmark::State& state) {
    KlineScene scene;
    scene.frame.viewport.reset(scene.candles.size());
    scene.frame.hoverBar = 600;
    QImage image = frameImage();
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        paintKline(painter, QRectF(0, 0, kWidth, kHeight), scene.frame, scene.style);
    }
}
BENCHMARK(BM_KlineFrame90)->Unit(benchmark::kMillisecond);

// A drag: the window moves by 3 px worth of bars and the frame is drawn again.
void BM_KlinePanStep(benchmark::State& state) {
    KlineScene scene;
    scene.frame.viewport.reset(scene.candles.size());
    scene.frame.viewport.zoom(-6, 1.0);
    QImage image = frameImage();
    double direction = 1;
    for (auto _ : state) {
        auto& view = scene.frame.viewport;
        if (view.atOldest()) direction = -1;
        if (view.endIndex() >= view.total() && direction < 0) direction = 1;
        view.pan(direction * 3.0 / (kWidth - 64) * view.count());
        image.fill(Qt::transparent);
        QPainter painter(&image);
        paintKline(painter, QRectF(0, 0, kWidth, kHeight), scene.frame, scene.style);
    }
}
BENCHMARK(BM_KlinePanStep)->Unit(benchmark::kMillisecond);

void BM_IntradayFrame(benchmark::State& state) {
    const IntradayAxis axis("cn", "2026-12-14");
    std::vector<IntradaySample> samples;
    double volume = 0, amount = 0;
    for (int i = 0; i < 241; ++i) {
        const int minute = i <= 120 ? 570 + i : 780 + (i - 120);
        const double price = 1690 + std::sin(i * 0.05) * 8;
        volume += 80;
        amount += 80 * price * 100;
        char clock[8];
        std::snprintf(clock, sizeof clock, "%02d%02d", minute / 60, minute % 60);
        samples.push_back({clock, price, volume, amount});
    }
    const auto points = intradayPoints(samples, axis);
    IntradayFrame frame;
    frame.points = &points;
    frame.axis = &axis;
    frame.previousClose = 1683;
    frame.hoverIndex = 150;
    const drovix::core::FigureLook look;
    frame.priceLabel = [look](double price) { return look.money(pagePriceText(price, false)); };
    frame.percentLabel = [look](double percent) { return look.signedPercent(percent); };
    KlineScene scene;
    QImage image = frameImage();
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        paintIntraday(painter, QRectF(0, 0, kWidth, kHeight), frame, scene.style);
    }
}
BENCHMARK(BM_IntradayFrame)->Unit(benchmark::kMillisecond);

void BM_FourAveragesOf1280Bars(benchmark::State& state) {
    const auto candles = sampleCandles(1280);
    for (auto _ : state) {
        for (std::size_t period : kAveragePeriods) benchmark::DoNotOptimize(movingAverage(candles, period));
    }
}
BENCHMARK(BM_FourAveragesOf1280Bars)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);  // fonts for the axis texts
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
