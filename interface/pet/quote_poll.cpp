#include "quote_poll.h"

#include "quote_merge.h"

namespace drovix::pet {

struct QuotePoll::Cycle {
    core::AppState started;
    CycleResult result;
    int pendingTrends = 0;
    bool quotesDone = false;
    bool quotesFailed = false;
};

QuotePoll::QuotePoll(StateAccess state, CommandInvoker invoke, std::function<core::EpochMs()> clock, QObject* parent)
    : QObject(parent), state_(std::move(state)), invoke_(std::move(invoke)), clock_(std::move(clock)) {
    timer_.setInterval(kQuotePollIntervalMs);
    connect(&timer_, &QTimer::timeout, this, &QuotePoll::tick);
}

QuotePoll::~QuotePoll() { *alive_ = false; }

void QuotePoll::start() {
    refresh(true);
    timer_.start();
}

void QuotePoll::stop() { timer_.stop(); }

void QuotePoll::tick() {
    ++ticks_;
    if (inFlight_) return;
    runCycle(ticks_ % kTrendEveryTicks == 0);
}

void QuotePoll::refresh(bool withTrends) {
    if (inFlight_) return;
    runCycle(withTrends);
}

void QuotePoll::onHydrated() {
    if (!heldBack_ || inFlight_) return;
    heldBack_ = false;
    runCycle(std::exchange(heldBackWithTrends_, false));
}

void QuotePoll::runCycle(bool withTrends) {
    if (!invoke_) return;
    if (!state_.hydrated()) {
        heldBack_ = true;
        heldBackWithTrends_ = heldBackWithTrends_ || withTrends;
        return;
    }
    auto cycle = std::make_shared<Cycle>();
    cycle->started = state_.latest();
    cycle->result.startedAt = clock_();
    cycle->result.withTrends = withTrends;
    inFlight_ = true;
    emit refreshingChanged();

    const auto alive = alive_;
    if (withTrends) {
        cycle->pendingTrends = static_cast<int>(cycle->started.positions.size());
        for (const auto& position : cycle->started.positions) {
            invoke_("fetch_minute_trend", trendRequestArgs(position.symbol, cycle->result.startedAt),
                    [this, alive, cycle, id = position.id](Result<std::string> answer) {
                        if (!*alive) return;
                        std::vector<double> series;  // a failed call counts as no series
                        if (answer) {
                            try {
                                for (const auto& point : nlohmann::json::parse(answer.value()))
                                    if (point.is_number()) series.push_back(point.get<double>());
                            } catch (const nlohmann::json::exception&) {
                                series.clear();
                            }
                        }
                        cycle->result.trends[id] = std::move(series);
                        --cycle->pendingTrends;
                        finish(cycle);
                    });
        }
    }
    invoke_("fetch_quotes", quoteRequestArgs(cycle->started, cycle->result.startedAt),
            [this, alive, cycle](Result<std::string> answer) {
                if (!*alive) return;
                cycle->quotesDone = true;
                if (!answer) {
                    cycle->quotesFailed = true;
                } else {
                    try {
                        cycle->result.quotes = parseQuoteMap(nlohmann::json::parse(answer.value()));
                    } catch (const nlohmann::json::exception&) {
                        cycle->quotesFailed = true;
                    }
                }
                finish(cycle);
            });
}

void QuotePoll::finish(const std::shared_ptr<Cycle>& cycle) {
    if (!cycle->quotesDone || cycle->pendingTrends > 0) return;
    if (cycle->quotesFailed) {
        setError(QString::fromUtf8(kQuoteErrorText));
    } else {
        state_.update([cycle](core::AppState latest) { return applyCycle(std::move(latest), cycle->started, cycle->result); });
        setError({});
    }
    inFlight_ = false;
    emit refreshingChanged();
    emit cycleFinished();
}

void QuotePoll::setError(const QString& text) {
    if (error_ == text) return;
    error_ = text;
    emit errorChanged();
}

}  // namespace drovix::pet
