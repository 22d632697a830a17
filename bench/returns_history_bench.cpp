// The returns record after ten years: about 2,600 trading days (mainland,
// Hong Kong and US days together), each with twelve holdings. Measures the
// file's size (counter "bytes"), reading it as the program does at start,
// and one save after a corrected day.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "state/returns_history.h"
#include "state/returns_history_file.h"

namespace {

using namespace drovix::core;

const std::filesystem::path& benchFile() {
    static const std::filesystem::path file = [] {
        auto path = std::filesystem::temp_directory_path() / "drovix-returns-history-bench" / kReturnsHistoryFileName;
        ReturnsHistoryFile history(path);
        std::string date = "2016-01-04";
        int n = 0;
        while (date < "2026-12-31") {
            if (weekdayOfDateKey(date) < 5) {
                ReturnsDay day{date, (n % 37 - 18) * 0.1173, (n % 41 - 20) * 123.45, 250000 + n * 17.31, true, {}};
                for (int h = 0; h < 12; ++h)
                    day.holdings.push_back({"SH6005" + std::to_string(10 + h), "持仓名称" + std::to_string(h),
                                            (h * 7 + n) % 19 * 0.31 - 3, 12000 + h * 1234.56});
                history.put(std::move(day));
                ++n;
            }
            date = shiftDateKey(date, 1);
        }
        (void)history.save();
        return path;
    }();
    return file;
}

void BM_LoadTenYears(benchmark::State& state) {
    const auto& file = benchFile();
    std::size_t days = 0;
    for (auto _ : state) {
        ReturnsHistoryFile history(file);
        if (!history.load()) {
            state.SkipWithError("load failed");
            return;
        }
        days = history.days().size();
        benchmark::DoNotOptimize(days);
    }
    state.counters["days"] = static_cast<double>(days);
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
}
BENCHMARK(BM_LoadTenYears)->Unit(benchmark::kMillisecond);

void BM_SaveAfterACorrection(benchmark::State& state) {
    ReturnsHistoryFile history(benchFile());
    (void)history.load();
    ReturnsDay day = history.days().rbegin()->second;
    for (auto _ : state) {
        day.returnPercent += 0.01;
        history.put(day);
        if (!history.save()) {
            state.SkipWithError("save failed");
            return;
        }
    }
}
BENCHMARK(BM_SaveAfterACorrection)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
