// The index bar: its cards on the holdings panel and the editor that chooses
// them (the fixed suggestion groups, the selected list, the options' marks).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "state/app_state.h"

namespace drovix::panels {

struct IndexOption {
    std::string symbol;  // upper case
    std::string name;
    bool operator==(const IndexOption&) const = default;
};

struct IndexGroup {
    std::string title;
    std::vector<IndexOption> options;
};

// The editor's suggestions in their fixed order.
const std::vector<IndexGroup>& indexGroups();

// Whether the symbol is on the bar (compared upper-cased).
bool isOnIndexBar(const core::AppState& state, std::string_view symbol);

// "已选 · {count}（点勾去除）".
std::string selectedHeading(std::size_t count);
inline constexpr char kNoSelectedIndicesText[] = "暂无，勾选下方指数或搜索添加";

struct IndexCard {
    std::string name;
    std::string price;   // two decimals, "--" until a quote arrives
    std::string change;  // "+12.30 · +0.45%"
    std::string color;   // tone of the change percent
};

IndexCard indexCard(const core::WatchIndex& index, std::string_view priceColorStyle);

}  // namespace drovix::panels
