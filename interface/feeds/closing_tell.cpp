/*
 * Announces the day's result once, shortly after a market closes, and holds the sentence while it
 * shows. A repeating beat and incoming state changes both lead to check(), which asks
 * closingTellDue() for a date; that in turn asks mainMarketOf() whose close counts. The last date
 * told links one run to the next: it is read from storage on construction, passed to the rule, and
 * written back before the sentence is built. Checks begin with start(), and stop() halts both
 * timers.
 */
#include "feeds/closing_tell.h"

#include <map>

#include "state/attribution_text.h"
#include "state/benchmark.h"
#include "state/day_attribution.h"
#include "core/fx_rate_book.h"
#include "state/market_calendar.h"
#include "speech/speaker.h"

namespace drovix::pet {

std::optional<std::string> mainMarketOf(const core::AppState& state, const core::FxRates& rates) {
    std::vector<core::Position> counted;
    for (const auto& position : state.positions) {
        if (state.preferences.includeUSInReturn || core::marketOfSymbol(position.symbol) != "us")
            counted.push_back(position);
    }
    if (counted.empty()) return std::nullopt;
    const auto conversion = core::cnyConversionFor(counted, rates);
    std::map<std::string, double> values;
    for (const auto& position : counted) {
        const auto it = state.markets.find(position.id);
        const double value = core::marketValue(position, it == state.markets.end() ? nullptr : &it->second);
        // A value that is not finite adds 0 and a negative one is clipped to 0, so one bad quote
        // cannot spoil the sum, yet its market still gets an entry.
        values[core::marketOfSymbol(position.symbol)] += std::isfinite(value) ? std::max(0.0, value) * conversion.factor(position) : 0;
    }
    std::optional<std::string> main;
    // Starting below zero lets a market whose holdings all come to 0 still be chosen.
    double largest = -1;
    // The mainland first, then Hong Kong and the US, among equal values.
    for (const char* market : {"cn", "hk", "us"}) {
        const auto it = values.find(market);
        if (it != values.end() && it->second > largest) {
            largest = it->second;
            main = market;
        }
    }
    return main;
}

std::optional<std::string> closingTellDue(const core::AppState& state, const core::FxRates& rates,
                                          core::EpochMs now, const std::string& lastTold) {
    const auto market = mainMarketOf(state, rates);
    if (!market) return std::nullopt;
    const std::string zone(core::marketZone(*market));
    const std::string date = core::zoneClock(now, zone).dateKey;
    const auto hours = core::marketHours(*market, date);
    if (!hours || date == lastTold) return std::nullopt;
    const auto close = core::instantOfLocal(date, hours->close, zone);
    // Both ends are inclusive: for a close at 15:00 the date is due from 15:02 through 19:00.
    if (!close || now < *close + kClosingSettleMs || now > *close + kClosingLateMs) return std::nullopt;
    return date;
}

ClosingTell::ClosingTell(LoopContext context, speech::Speaker* speaker, KeyValueStore* localStorage,
                         QObject* parent)
    : WindowLoop(std::move(context), parent), speaker_(speaker), localStorage_(localStorage) {
    // The constructor's parameter hides the accessor of the same name and has been moved from, so
    // the accessor is reached through this.
    beat_ = this->context().timeline->makeDelay([this] { check(); });
    // message() turns empty by the clock alone; this second signal makes listeners read it again.
    expiry_ = this->context().timeline->makeDelay([this] { emit changed(); });
    if (localStorage_) {
        if (const auto told = localStorage_->get(kClosingToldDayKey); told && told->is_string())
            lastTold_ = told->get<std::string>();
    }
}

void ClosingTell::start() {
    running_ = true;
    beat_->start(static_cast<int>(kClosingCheckMs));
}

void ClosingTell::stop() {
    running_ = false;
    beat_->stop();
    expiry_->stop();
}

void ClosingTell::onStateChanged() {
    if (running_) check();
}

std::optional<std::string> ClosingTell::message() const {
    if (message_.empty() || context().now() >= messageUntil_) return std::nullopt;
    return message_;
}

void ClosingTell::check() {
    // Re-armed ahead of the early returns, so an unhydrated state or a day with nothing due does
    // not end the beat. A beat already pending is left alone when a state change leads here.
    if (!beat_->pending()) beat_->start(static_cast<int>(kClosingCheckMs));
    if (!context().state.hydrated()) return;
    const auto& state = context().state.latest();
    const auto& rates = core::FxRateBook::shared().rates();
    const core::EpochMs now = context().now();
    const auto due = closingTellDue(state, rates, now, lastTold_);
    if (!due) return;
    // Told once, whether or not it could be shown or heard.
    lastTold_ = *due;
    if (localStorage_) localStorage_->set(kClosingToldDayKey, lastTold_);
    const auto day = core::dayAttribution(state, rates, now);
    const bool hidden = core::figureLookOf(state.preferences).hidePercent;
    message_ = core::closingSentence(day, core::benchmarkDayChange(state), hidden);
    messageUntil_ = now + kClosingBubbleMs;
    expiry_->start(static_cast<int>(kClosingBubbleMs));
    emit changed();
    // The full stop is added for speech; the bubble shows the sentence without it.
    if (speaker_ && state.preferences.liveBroadcastEnabled)
        speaker_->speak(message_ + "。", state.preferences.headphonesOnly);
}

}  // namespace drovix::pet
