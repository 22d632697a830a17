/*
 * Decides when a price has crossed an alert's bound and words the result. A check compares the
 * latest state with the boundary stored on each alert, stores all differences through one update,
 * and then speaks and notifies those that reached a bound. That stored boundary is the only memory
 * between checks, so a price that stays beyond its bound fires once. The holdings notice at the
 * end stores nothing.
 */
#include "feeds/alert_check.h"

#include <cmath>

#include "state/number_format.h"
#include "state/portfolio_returns.h"
#include "state/watchlist.h"

namespace drovix::pet {

std::string alertPriceText(double price) {
    // The thresholds see the unrounded price, so 9.9996 still takes three decimals and reads
    // 10.000.
    const int decimals = price >= 1000 ? 1 : price >= 10 ? 2 : 3;
    return core::formatDecimal(price, decimals, decimals, false);
}

std::string alertMessage(const AlertFiring& firing, const core::FigureLook& look) {
    const char* word = firing.boundary == "upper" ? "上穿" : "下穿";
    return firing.priceLabel + " " + look.money(alertPriceText(firing.price)) + "，已" + word + "目标价 " +
           look.money(alertPriceText(firing.target)) + "。宠物正在奔跑提醒你。";
}

std::vector<AlertChange> alertChanges(const core::AppState& state) {
    std::vector<AlertChange> changes;
    // A watched symbol's price monitor fires like a holding's.
    for (const auto& position : core::trackedPositions(state)) {
        const auto alert = state.priceAlerts.find(position.id);
        if (alert == state.priceAlerts.end() || !alert->second.isEnabled) continue;
        const auto market = state.markets.find(position.id);
        if (market == state.markets.end() || !market->second.currentPrice) continue;
        const double price = *market->second.currentPrice;
        // Negated so that NaN is skipped as well. A skipped alert keeps its stored boundary, so a
        // price that drops out neither fires nor re-arms it.
        if (!(price > 0)) continue;  // no live price: nothing to compare
        const auto& bounds = alert->second;
        std::optional<std::string> boundary;
        // Both bounds are inclusive and the lower is tested first: with 97 and 103, a price of 97
        // is lower, 100 leaves the boundary empty and 103 is upper.
        if (bounds.lowerPrice && price <= *bounds.lowerPrice) {
            boundary = "lower";
        } else if (bounds.upperPrice && price >= *bounds.upperPrice) {
            boundary = "upper";
        }
        // A jump from one side straight to the other differs too, and so fires.
        if (boundary != bounds.triggeredBoundary) changes.push_back({position.id, boundary});
    }
    return changes;
}

core::AppState applyAlertChanges(core::AppState state, const std::vector<AlertChange>& changes) {
    for (const auto& change : changes) {
        const auto alert = state.priceAlerts.find(change.positionID);
        if (alert != state.priceAlerts.end()) alert->second.triggeredBoundary = change.boundary;
    }
    return state;
}

std::vector<AlertFiring> firingsOf(const core::AppState& state, const std::vector<AlertChange>& changes) {
    std::vector<AlertFiring> firings;
    for (const auto& change : changes) {
        if (!change.boundary) continue;
        const core::Position* position = state.findTracked(change.positionID);
        // at() throws for an unknown id, so `state` must be the one the changes were computed
        // from. There the price and the crossed bound exist, and the zero fallbacks below stay
        // unused.
        const auto& alert = state.priceAlerts.at(change.positionID);
        const bool upper = *change.boundary == "upper";
        const core::MarketSnapshot& snapshot = state.markets.at(change.positionID);
        const std::string badge = core::fundEstimateBadge(&snapshot);
        firings.push_back({change.positionID, position ? position->name : std::string(), *change.boundary,
                           snapshot.currentPrice.value_or(0), (upper ? alert.upperPrice : alert.lowerPrice).value_or(0),
                           badge == "算" ? "持仓估算" : badge == "估" ? "估值" : "最新价"});
    }
    return firings;
}

AlertCheck::AlertCheck(LoopContext context, std::shared_ptr<Notifier> notifier, Speak speak, QObject* parent)
    : WindowLoop(std::move(context), parent), notifier_(std::move(notifier)), speak_(std::move(speak)) {}

void AlertCheck::check() {
    const LoopContext& ctx = context();
    // The sample holdings shown before hydration are not the user's alerts.
    if (checking_ || !ctx.state.hydrated()) return;
    const core::AppState& latest = ctx.state.latest();
    const auto changes = alertChanges(latest);
    if (changes.empty()) return;
    // Firings and preferences are copied out before the update, since `latest` is a reference and
    // the update may change the state behind it.
    const auto firings = firingsOf(latest, changes);
    const core::Preferences preferences = latest.preferences;
    checking_ = true;  // the update below reports back here at once
    ctx.state.update([&changes](core::AppState state) { return applyAlertChanges(std::move(state), changes); });
    checking_ = false;
    // By now the boundaries are stored, so a later check at the same prices finds no change. After
    // a mere re-arm the list is empty.
    for (const auto& firing : firings) fire(firing, preferences);
}

void AlertCheck::fire(const AlertFiring& firing, const core::Preferences& preferences) {
    const std::string message = alertMessage(firing, core::figureLookOf(preferences));
    if (preferences.liveBroadcastEnabled && speak_)
        speak_("价格监控提醒。" + firing.name + "，" + message, preferences.headphonesOnly);
    if (preferences.notificationsEnabled && notifier_)
        notifier_->notify({firing.name + " · 价格监控", message, {}}, nullptr);
}

std::string holdingsMoveText(double returnPercent, const core::FigureLook& look) {
    const bool rising = returnPercent >= 0;
    // The word carries the direction, so the figure is unsigned; zero counts as rising.
    return std::string("你的总仓位当前") + (rising ? "上涨" : "下跌") + " " +
           look.percent(core::formatDecimal(std::fabs(returnPercent), 2, 2, false) + "%") + "，" +
           (rising ? "牛宠物正在庆祝。" : "熊宠物上线了。");
}

void playHoldingsMoveNotice(const core::AppState& state, double returnPercent, Notifier* notifier,
                            const Speak& speak) {
    // This one preference gates speech as well, whereas in fire() speech follows
    // liveBroadcastEnabled.
    if (!state.preferences.notificationsEnabled) return;
    const std::string text = holdingsMoveText(returnPercent, core::figureLookOf(state.preferences));
    if (speak) speak(text, state.preferences.headphonesOnly);
    if (notifier) notifier->notify({"持仓异动提醒", text, {}}, nullptr);
}

}  // namespace drovix::pet
