// The price monitor: switching a holding's price alert on sets a band 3 %
// either side of the current price, snapped to a step that grows with the
// price; switching it off deletes the alert.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "state/app_state.h"

namespace drovix::panels {

double priceStep(double price);
// max(step, round(x / step) × step), halves rounding up.
double snapToStep(double value, double step);

struct PriceBand {
    double lower = 0;
    double upper = 0;
};
PriceBand alertBand(double price);

// One decimal from 1,000, two from 10, three below; "--" without a price.
std::string monitorPriceText(double price);

// The holding's current price: absent or not a finite number counts as 0.
double currentPriceOf(const core::AppState& state, const std::string& positionId);
bool isMonitored(const core::AppState& state, const std::string& positionId);

struct PriceMonitorView {
    std::string accessibleName;  // "{name}价格监控"
    std::string subtitle;        // "{name} · {CODE}" or "{name} · 未设置代码"
    std::string price;
    bool enabled = false;        // the alert is on
    std::string stateText;       // "监控已开启" / "监控未开启"
    std::string actionText;      // "关闭监控" / "开启监控"
    bool actionEnabled = false;  // only with a positive price
};

PriceMonitorView priceMonitorView(const core::AppState& state, const core::Position& position);

// The step the dialog's one button applies, or none while the price is not
// positive. The band is computed from the price inside the step, so it uses
// the latest price when the step runs.
std::optional<std::function<core::AppState(core::AppState)>> priceMonitorToggle(const core::AppState& state,
                                                                               const std::string& positionId);

}  // namespace drovix::panels
