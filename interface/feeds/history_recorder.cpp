/*
 * Turns the current state into one returns entry per trading day and decides when that entry may
 * be written, replaced or saved. Start, hydration, state changes and a repeating beat all lead to
 * check(), which first corrects older days from published fund values and then handles the day
 * whose recording window is open. Entries go into the shared book at once, while the file is
 * written immediately for a new day and after a delay for corrections.
 */
#include "feeds/history_recorder.h"

#include <QLoggingCategory>

#include "state/returns_history.h"

Q_LOGGING_CATEGORY(lcHistory, "drovix.history", QtWarningMsg)

namespace drovix::pet {

HistoryRecorder::HistoryRecorder(LoopContext context, core::ReturnsHistoryBook* book, const core::FxRateBook* rates,
                                 QObject* parent)
    : WindowLoop(std::move(context), parent), book_(book), rates_(rates) {
    // The delay fires once, so each beat arms the next one before it checks.
    beat_ = this->context().timeline->makeDelay([this] {
        beat_->start(kHistoryCheckIntervalMs);
        check();
    });
    save_ = this->context().timeline->makeDelay([this] {
        if (auto saved = book_->save(); !saved) qCWarning(lcHistory) << saved.error().c_str();
    });
}

HistoryRecorder::~HistoryRecorder() { (void)book_->save(); }

void HistoryRecorder::start() {
    beat_->start(kHistoryCheckIntervalMs);
    check();
}

void HistoryRecorder::stop() {
    beat_->stop();
    save_->stop();
    (void)book_->save();
}

void HistoryRecorder::onHydrated() { check(); }

void HistoryRecorder::onStateChanged() { check(); }

bool HistoryRecorder::ratesWaitOver(const std::string& date, core::EpochMs now) {
    // Only one date is tracked, and a new date restarts the wait: first seen without rates at
    // 16:15, a day may go in raw from 16:25.
    if (!ratesWait_ || ratesWait_->date != date) ratesWait_ = RatesWait{date, now};
    return now - ratesWait_->since >= kHistoryRatesWaitMs;
}

bool HistoryRecorder::correctEstimatedFunds() {
    const core::AppState& state = context().state.latest();
    bool corrected = false;
    for (const auto& position : state.positions) {
        if (!core::isOffExchangeFund(position.symbol)) continue;
        const auto it = state.markets.find(position.id);
        if (it == state.markets.end()) continue;
        const core::MarketSnapshot& snapshot = it->second;
        if (snapshot.fundFigure != core::kFundFigurePublished || !snapshot.changePercent) continue;
        const auto recorded = book_->days().find(snapshot.fundFigureTime);
        if (recorded == book_->days().end()) continue;
        core::ReturnsDay day = recorded->second;
        if (!core::correctEstimatedFund(day, position.symbol, *snapshot.changePercent,
                                        core::marketValue(position, &snapshot), state.preferences.includeUSInReturn))
            continue;
        // record() stands left of the ||, so it runs for every fund; the other way round, the
        // first success would skip the rest.
        corrected = book_->record(std::move(day)) || corrected;
    }
    return corrected;
}

void HistoryRecorder::check() {
    const LoopContext& ctx = context();
    if (!ctx.state.hydrated()) return;
    // A save already pending is not restarted, so a stream of corrections cannot keep pushing it
    // back.
    if (correctEstimatedFunds() && !save_->pending()) save_->start(kHistorySaveDelayMs);
    const core::AppState& state = ctx.state.latest();
    const auto markets = core::returnMarkets(state);
    const core::EpochMs now = ctx.now();
    const auto window = core::recordingWindow(now, markets);
    if (!window || !core::figuresCloseTheDay(*window, state)) return;

    const auto stored = book_->days().find(window->date);
    const bool known = stored != book_->days().end();
    // Raw sums are accepted only for a date with no entry yet, so they never replace figures in
    // yuan.
    core::ReturnsDay day = core::returnsDayOf(window->date, state, rates_->rates());
    // Yuan and Hong Kong dollars added up are no amount at all; the rates
    // come with the first quote cycles, so the day waits for them.
    if (!day.inCny && (known || !ratesWaitOver(window->date, now))) return;

    // After-hours trades (the US evening after its close, the mainland's
    // fixed-price session) move quotes but not the day's close. A day kept
    // in raw sums takes its yuan figures as soon as they are known.
    const bool storedRaw = known && !stored->second.inCny;
    if (known && !storedRaw) {
        for (const auto& market : markets) {
            if (core::quotedInAfterHours(state, market, window->date)) return;
        }
    }
    if (!book_->record(std::move(day))) return;
    // A new day is saved at once, and that save covers whatever a pending one was to write, so the
    // delay is stopped.
    if (!known) {
        save_->stop();
        if (auto saved = book_->save(); !saved) qCWarning(lcHistory) << saved.error().c_str();
    } else if (!save_->pending()) {
        save_->start(kHistorySaveDelayMs);
    }
}

}  // namespace drovix::pet
