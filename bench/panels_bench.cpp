// The holdings panel after one quote refresh: 200 holdings with a 240-point
// minute trend each. Figures: the plain rows (texts, tones, phase tags), the
// view-model's whole recompute with its row-level change signals, and the
// sparkline geometry of one row.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/panel_sample.h"
#include "panels/holdings/holdings_model.h"
#include "panels/holdings/holdings_rules.h"
#include "panels/minute_detail/sparkline.h"

namespace {

using namespace drovix;

constexpr core::EpochMs kMondayMorningBeijing = 1772416800000;

// A refresh moves every price a little, as a real quote answer does.
core::AppState refreshed(core::AppState state, int tick) {
    for (auto& [id, snapshot] : state.markets) {
        *snapshot.currentPrice += (tick % 2 ? 0.01 : -0.01);
        snapshot.trend.back() += (tick % 2 ? 0.01 : -0.01);
    }
    return state;
}

void HoldingRowsAfterRefresh(benchmark::State& run) {
    core::AppState state = bench::portfolio(200, 240);
    int tick = 0;
    for (auto _ : run) {
        state = refreshed(std::move(state), ++tick);
        benchmark::DoNotOptimize(panels::holdingRows(state, kMondayMorningBeijing));
    }
}
BENCHMARK(HoldingRowsAfterRefresh)->Unit(benchmark::kMillisecond);

void PanelModelRecomputeAfterRefresh(benchmark::State& run) {
    panels::HoldingsPanelModel panel([] { return kMondayMorningBeijing; }, {}, [] {
        return panels::CalendarDate{2026, 3, 2};
    });
    panel.link()->useOwnState(bench::portfolio(200, 240));
    int tick = 0;
    for (auto _ : run) {
        ++tick;
        panel.link()->update([tick](core::AppState state) { return refreshed(std::move(state), tick); });
    }
}
BENCHMARK(PanelModelRecomputeAfterRefresh)->Unit(benchmark::kMillisecond);

void SparklineOfOneRow(benchmark::State& run) {
    std::vector<double> trend;
    for (int t = 0; t < 240; ++t) trend.push_back(10 + std::sin(t / 20.0));
    for (auto _ : run) benchmark::DoNotOptimize(panels::sparklineGeometry(trend));
}
BENCHMARK(SparklineOfOneRow)->Unit(benchmark::kMicrosecond);

}  // namespace
