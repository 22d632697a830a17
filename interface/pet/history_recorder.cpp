#include "pet/history_recorder.h"

#include <QDateTime>
#include <QLoggingCategory>

#include "core/returns_history.h"

Q_LOGGING_CATEGORY(lcHistory, "drovix.history", QtWarningMsg)

namespace drovix::pet {
namespace {

std::optional<core::EpochMs> instantOfIso(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    const QDateTime time = QDateTime::fromString(QString::fromStdString(*text), Qt::ISODateWithMs);
    if (!time.isValid()) return std::nullopt;
    return time.toMSecsSinceEpoch();
}

bool anyTrading(const std::set<std::string>& markets, core::EpochMs at) {
    for (const auto& market : markets) {
        if (core::marketSession(market, at) != core::Session::Closed) return true;
    }
    return false;
}

bool anyAfterHours(const std::set<std::string>& markets, core::EpochMs at) {
    for (const auto& market : markets) {
        if (core::marketSession(market, at) == core::Session::AfterHours) return true;
    }
    return false;
}

}  // namespace

HistoryRecorder::HistoryRecorder(LoopContext context, core::ReturnsHistoryBook* book, const core::FxRateBook* rates,
                                 QObject* parent)
    : WindowLoop(std::move(context), parent), book_(book), rates_(rates) {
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

void HistoryRecorder::onHydrated() {
    // The stored record's quotes were merged by an earlier run; when they
    // were taken is all that tells whether they describe the day. A cycle
    // after the close stamps its time on figures it kept from before, so
    // only a stamp from trading hours vouches for them.
    const auto& state = context().state.latest();
    seenUpdate_ = state.marketUpdatedAt;
    const auto at = instantOfIso(state.marketUpdatedAt);
    tradingQuotesAt.reset();
    if (at && anyTrading(core::returnMarkets(state), *at)) tradingQuotesAt = at;
    check();
}

void HistoryRecorder::onStateChanged() {
    noteQuotes();
    check();
}

void HistoryRecorder::noteQuotes() {
    const auto& state = context().state.latest();
    if (!context().state.hydrated() || state.marketUpdatedAt == seenUpdate_) return;
    seenUpdate_ = state.marketUpdatedAt;
    // After the close the merge keeps the figures it had, so only a cycle
    // that ran while a market traded brings figures of that day.
    const auto at = instantOfIso(state.marketUpdatedAt);
    if (at && anyTrading(core::returnMarkets(state), *at)) tradingQuotesAt = at;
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
                                        core::marketValue(position, &snapshot)))
            continue;
        corrected = book_->record(std::move(day)) || corrected;
    }
    return corrected;
}

void HistoryRecorder::check() {
    const LoopContext& ctx = context();
    if (!ctx.state.hydrated()) return;
    if (correctEstimatedFunds() && !save_->pending()) save_->start(kHistorySaveDelayMs);
    const core::AppState& state = ctx.state.latest();
    const auto markets = core::returnMarkets(state);
    const core::EpochMs now = ctx.now();
    const auto window = core::recordingWindow(now, markets);
    if (!window || !tradingQuotesAt || *tradingQuotesAt < window->tradingBegan) return;

    const bool known = book_->days().contains(window->date);
    // After-hours trades (the US evening after its close, the mainland's
    // fixed-price session) move quotes but not the day's close.
    if (known && anyAfterHours(markets, now)) return;
    if (!book_->record(core::returnsDayOf(window->date, state, rates_->rates()))) return;
    if (!known) {
        save_->stop();
        if (auto saved = book_->save(); !saved) qCWarning(lcHistory) << saved.error().c_str();
    } else if (!save_->pending()) {
        save_->start(kHistorySaveDelayMs);
    }
}

}  // namespace drovix::pet
