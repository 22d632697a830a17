// The market calendar on the paths that run all day: a session asked on an
// ordinary morning, the same on a year worked out by rule, and the resting
// check (with its search for the next open) over the spring festival break,
// which the poll, the pet and the panel make every few seconds then.
#include <benchmark/benchmark.h>

#include "state/market_calendar.h"
#include "state/market_rest.h"

#include <string>
#include <vector>

namespace {

using drovix::core::EpochMs;

EpochMs beijing(const char* date, int hour, int minute) {
    return *drovix::core::instantOfLocal(date, hour * 60 + minute, drovix::core::kShanghaiZone);
}

void SessionOnAnOrdinaryMorning(benchmark::State& state) {
    const EpochMs at = beijing("2027-03-03", 10, 0);
    for (auto _ : state) benchmark::DoNotOptimize(drovix::core::marketSession("cn", at, false));
}
BENCHMARK(SessionOnAnOrdinaryMorning);

void SessionInAYearByRule(benchmark::State& state) {
    const EpochMs at = beijing("2031-03-03", 10, 0);
    for (auto _ : state) benchmark::DoNotOptimize(drovix::core::marketSession("hk", at, false));
}
BENCHMARK(SessionInAYearByRule);

void RestingOverTheSpringFestival(benchmark::State& state) {
    const EpochMs at = beijing("2027-02-06", 12, 0);  // all three shut
    const std::vector<std::string> markets = {"cn", "hk", "us"};
    for (auto _ : state) benchmark::DoNotOptimize(drovix::core::marketRest(markets, at));
}
BENCHMARK(RestingOverTheSpringFestival);

// A new minute every time: the search itself, as once a minute.
void RestingSearchEachMinute(benchmark::State& state) {
    EpochMs at = beijing("2027-02-06", 12, 0);
    const std::vector<std::string> markets = {"cn", "hk", "us"};
    for (auto _ : state) {
        benchmark::DoNotOptimize(drovix::core::marketRest(markets, at));
        at += 60'000;
        if (at > beijing("2027-02-07", 12, 0)) at = beijing("2027-02-06", 12, 0);
    }
}
BENCHMARK(RestingSearchEachMinute);

}  // namespace

BENCHMARK_MAIN();
