// The sample portfolio of the panel benchmarks: `holdings` holdings across
// the four markets, each priced and with a `trendPoints`-point minute trend.
#pragma once

#include <cmath>
#include <string>

#include "state/app_state.h"

namespace drovix::bench {

inline core::AppState portfolio(int holdings, int trendPoints) {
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

}  // namespace drovix::bench
