// The holdings panel after one quote refresh: 200 holdings with a 240-point
// minute trend each. Figures: the plain rows (texts, tones, phase tags), the
// view-model's whole recompute with its row-level change signals, and the
// sparkline geometry of one row.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <cmath>

#include "holdings_model.h"
#include "holdings_panel.h"
#include "sparkline.h"

namespace {

using namespace drovix;

constexpr core::EpochMs kMondayMorningBeijing = 1772416800000;

core::AppState portfolio(int holdings, int trendPoints) {
    core::AppState state;
    const char* prefixes[] = {"SH60", "SZ00", "HK0", "US"};
    for (int i = 0; i < holdings; ++i) {
        const std::string id = "p" + std::to_string(i);
        state.positions.push_back({id, "持仓" + std::to_string(i), prefixes[i % 4] + std::to_string(1000 + i),
                                   1000.0 + 37 * i, std::nullopt});
        core::MarketSnapshot snapshot;
        snapshot.currentPrice = 10 + i * 0.5;
        snapshot.changePercent = std::sin(i) * 3;
        for (int t = 0; t < trendPoints; ++t) snapshot.trend.push_back(10 + std::sin((i + t) / 20.0));
        state.markets[id] = snapshot;
    }
    state.indices = core::AppState{}.indices;
    return state;
}

// A refresh moves every price a little, as a real quote answer does.
core::AppState refreshed(core::AppState state, int tick) {
    for (auto& [id, snapshot] : state.markets) {
        *snapshot.currentPrice += (tick % 2 ? 0.01 : -0.01);
        snapshot.trend.back() += (tick % 2 ? 0.01 : -0.01);
    }
    return state;
}

void HoldingRowsAfterRefresh(benchmark::State& run) {
    core::AppState state = portfolio(200, 240);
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
    panel.link()->useOwnState(portfolio(200, 240));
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

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
