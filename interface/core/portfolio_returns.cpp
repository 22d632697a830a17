#include "portfolio_returns.h"

#include <algorithm>

#include "text_util.h"

namespace drovix::core {
namespace {

std::vector<const Position*> includedPositions(const std::vector<Position>& positions, bool includeUSInReturn) {
    std::vector<const Position*> out;
    for (const auto& position : positions) {
        if (includeUSInReturn || marketOfSymbol(position.symbol) != "us") out.push_back(&position);
    }
    return out;
}

const MarketSnapshot* snapshotOf(const std::map<std::string, MarketSnapshot>& markets, const Position& position) {
    auto it = markets.find(position.id);
    return it == markets.end() ? nullptr : &it->second;
}

}  // namespace

std::string marketOfSymbol(std::string_view symbol) {
    const std::string upper = text::asciiUpper(text::trim(symbol));
    if (upper.starts_with("HK")) return "hk";
    if (upper.starts_with("US")) return "us";
    return "cn";
}

double dayChange(const Position& position, const MarketSnapshot* snapshot) {
    if (snapshot && snapshot->changePercent) return *snapshot->changePercent;
    return position.manualChangePercent.value_or(0);
}

double weightedDailyReturn(const std::vector<Position>& positions,
                           const std::map<std::string, MarketSnapshot>& markets, bool includeUSInReturn) {
    const auto included = includedPositions(positions, includeUSInReturn);
    if (included.empty()) return 0;
    double total = 0;
    for (const auto* position : included) total += std::max(0.0, position->value);
    if (total == 0) {
        // Nothing carries weight, so every holding counts the same.
        double sum = 0;
        for (const auto* position : included) sum += dayChange(*position, snapshotOf(markets, *position));
        return sum / static_cast<double>(included.size());
    }
    double result = 0;
    for (const auto* position : included) {
        result += dayChange(*position, snapshotOf(markets, *position)) * std::max(0.0, position->value) / total;
    }
    return result;
}

double dayProfitEstimate(const std::vector<Position>& positions,
                         const std::map<std::string, MarketSnapshot>& markets, bool includeUSInReturn) {
    double result = 0;
    for (const auto* position : includedPositions(positions, includeUSInReturn)) {
        const double value = std::max(0.0, position->value);
        const double growth = 1 + dayChange(*position, snapshotOf(markets, *position)) / 100;
        // A fall of 99 % or more would blow the value before the move up.
        if (value <= 0 || growth <= 0.01) continue;
        result += value - value / growth;
    }
    return result;
}

}  // namespace drovix::core
