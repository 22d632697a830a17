// Screenshot recognition: a drawn 1080 × 2400 holdings page of eight
// holdings (a phone's 3× screenshot), read end to end as the command does:
// decode, prepare, Tesseract, row extraction. Reports the rows read right.
// Twice: in this process, and through the drovix-ocr helper as the program
// runs it (a process started per screenshot, confined, its answer read back),
// so the difference is the helper's own cost.
// No name carries digits: the value is the first number on the row, so a
// name like 沪深300ETF would measure that rule rather than the recogniser.
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "host/local/recognition_helper.h"
#include "host/local/screenshot_fixture.h"
#include "host/local/screenshot_ocr.h"

namespace {

using drovix::local::RecognizedPosition;
using drovix::local::testing::DrawnHolding;

const std::vector<DrawnHolding> kHoldings = {
    {"贵州茅台", "1,680.00", "+2.35%"},     {"中概互联网ETF", "9,846.20", "\u22121.55%"},
    {"宁德时代", "23,415.60", "+0.82%"},    {"腾讯控股", "38,020.00", "\u22120.47%"},
    {"招商银行", "12,006.00", "+1.12%"},    {"比亚迪", "45,300.00", "\u22122.08%"},
    {"中国平安", "8,120.40", "+0.35%"},   {"美团-W", "6,540.00", "+3.60%"},
};
const std::vector<RecognizedPosition> kExpected = {
    {"贵州茅台", 1680, 2.35},   {"中概互联网ETF", 9846.2, -1.55}, {"宁德时代", 23415.6, 0.82},
    {"腾讯控股", 38020, -0.47}, {"招商银行", 12006, 1.12},         {"比亚迪", 45300, -2.08},
    {"中国平安", 8120.4, 0.35}, {"美团-W", 6540, 3.6},
};

std::vector<std::uint8_t> g_screenshot;

drovix::Result<std::vector<RecognizedPosition>> inProcess() {
    auto lines = drovix::local::recognizeScreenshotLines(g_screenshot, "chi_sim+eng");
    if (!lines) return drovix::fail(lines.error());
    return drovix::local::extractPositionRows(*lines);
}

drovix::Result<std::vector<RecognizedPosition>> inHelper() {
    return drovix::local::recognizePositionScreenshot({DROVIX_OCR_HELPER}, g_screenshot);
}

template <auto Recognize>
void BM_RecognizeHoldingsScreenshot(benchmark::State& state) {
    std::size_t correct = 0;
    for (auto _ : state) {
        auto rows = Recognize();
        if (!rows) {
            state.SkipWithError(rows.error().c_str());
            return;
        }
        correct = 0;
        for (const auto& expected : kExpected)
            for (const auto& row : *rows) correct += row == expected;
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows_correct"] = static_cast<double>(correct);
    state.counters["rows_expected"] = static_cast<double>(kExpected.size());
}
BENCHMARK(BM_RecognizeHoldingsScreenshot<inProcess>)
    ->Name("BM_RecognizeHoldingsScreenshot/in_process")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_RecognizeHoldingsScreenshot<inHelper>)
    ->Name("BM_RecognizeHoldingsScreenshot/helper_process")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);  // fonts for the drawing
    const auto png = drovix::local::testing::drawHoldingsScreenshot(
        kHoldings, {.width = 1080, .height = 2400, .fontPixels = 45});
    g_screenshot.assign(png.begin(), png.end());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
