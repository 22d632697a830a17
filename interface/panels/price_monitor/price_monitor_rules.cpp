#include "panels/price_monitor/price_monitor_rules.h"

#include <algorithm>
#include <cmath>

#include "state/number_format.h"
#include "state/state_actions.h"
#include "state/text_util.h"

namespace drovix::panels {

double priceStep(double price) {
    if (price < 1) return 0.001;
    if (price < 10) return 0.01;
    if (price < 100) return 0.05;
    if (price < 1000) return 0.1;
    return 1;
}

double snapToStep(double value, double step) { return std::max(step, std::floor(value / step + 0.5) * step); }

PriceBand alertBand(double price) {
    const double step = priceStep(price);
    return {snapToStep(price * 0.97, step), snapToStep(price * 1.03, step)};
}

std::string monitorPriceText(double price) {
    if (!(price > 0) || !std::isfinite(price)) return "--";
    const int decimals = price >= 1000 ? 1 : price >= 10 ? 2 : 3;
    return core::formatDecimal(price, decimals, decimals, false);
}

double currentPriceOf(const core::AppState& state, const std::string& positionId) {
    const auto it = state.markets.find(positionId);
    if (it == state.markets.end() || !it->second.currentPrice) return 0;
    const double price = *it->second.currentPrice;
    return std::isfinite(price) ? price : 0;
}

bool isMonitored(const core::AppState& state, const std::string& positionId) {
    const auto it = state.priceAlerts.find(positionId);
    return it != state.priceAlerts.end() && it->second.isEnabled;
}

PriceMonitorView priceMonitorView(const core::AppState& state, const core::Position& position) {
    const double price = currentPriceOf(state, position.id);
    const std::string code = core::text::normalizedSymbol(position.symbol);
    PriceMonitorView view;
    view.accessibleName = position.name + "价格监控";
    view.subtitle = position.name + " · " + (code.empty() ? std::string("未设置代码") : code);
    view.price = core::figureLookOf(state.preferences).money(monitorPriceText(price));
    view.enabled = isMonitored(state, position.id);
    view.stateText = view.enabled ? "监控已开启" : "监控未开启";
    view.actionText = view.enabled ? "关闭监控" : "开启监控";
    view.actionEnabled = price > 0;
    return view;
}

std::optional<std::function<core::AppState(core::AppState)>> priceMonitorToggle(const core::AppState& state,
                                                                               const std::string& positionId) {
    if (!(currentPriceOf(state, positionId) > 0)) return std::nullopt;
    const bool switchOff = isMonitored(state, positionId);
    return [positionId, switchOff](core::AppState latest) {
        if (switchOff) return core::removePriceAlert(std::move(latest), positionId);
        const double price = currentPriceOf(latest, positionId);
        if (!(price > 0)) return latest;
        const PriceBand band = alertBand(price);
        core::PriceAlert alert;
        alert.positionID = positionId;
        alert.lowerPrice = band.lower;
        alert.upperPrice = band.upper;
        alert.isEnabled = true;
        return core::savePriceAlert(std::move(latest), std::move(alert));
    };
}

}  // namespace drovix::panels
