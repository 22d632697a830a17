#include "core/store_crash_records.h"

#include "state/state_normalize.h"

namespace drovix::core::crash_test {
namespace {

int holdingsOf(long generation) { return 1 + static_cast<int>(generation % 40); }

Position holding(long generation, int index) {
    const std::string tag = std::to_string(generation) + "-" + std::to_string(index);
    Position position{"g" + tag, "持仓" + tag, "sh6000" + std::to_string(10 + index % 90),
                      static_cast<double>(generation) * 10 + index, std::nullopt};
    position.groupID = kDefaultGroupId;  // as every stored holding is once loaded
    return position;
}

}  // namespace

AppState stateFor(long generation) {
    AppState state = sampleState();
    state.positions.clear();
    for (int i = 0; i < holdingsOf(generation); ++i) state.positions.push_back(holding(generation, i));
    state.markets.clear();
    return state;
}

std::optional<long> generationOf(const AppState& state) {
    if (state.positions.empty()) return std::nullopt;
    const std::string& first = state.positions.front().id;
    const auto dash = first.find('-');
    if (first.size() < 2 || first[0] != 'g' || dash == std::string::npos) return std::nullopt;
    long generation = 0;
    try {
        generation = std::stol(first.substr(1, dash - 1));
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (static_cast<int>(state.positions.size()) != holdingsOf(generation)) return std::nullopt;
    for (int i = 0; i < holdingsOf(generation); ++i) {
        if (!(state.positions[i] == holding(generation, i))) return std::nullopt;
    }
    return generation;
}

std::string payloadFor(long generation) {
    // Some kilobytes, varying in length, so a write takes more than one block.
    return std::string(static_cast<std::size_t>(2000 + generation % 7000), static_cast<char>('a' + generation % 26));
}

}  // namespace drovix::core::crash_test
