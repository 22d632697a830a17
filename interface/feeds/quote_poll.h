// The pet window's quote loop: a cycle at start and every 3 seconds (once a
// minute while every held market is shut, until the first opens), minute
// series every tenth tick and on refresh, exchange rates at most once a
// minute, one cycle at a time. Results merge
// into the latest AppState through an update step. The state and the host
// are reached through small seams, so tests drive it with a fake host and a
// test clock.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "state/app_state.h"
#include "state/market_calendar.h"
#include "host/commands/result.h"
#include "feeds/fund_merge.h"
#include "feeds/fx_rate_fetch.h"
#include "feeds/window_loop.h"

namespace drovix::pet {

inline constexpr int kQuotePollIntervalMs = 3000;
inline constexpr int kTrendEveryTicks = 10;
// While every held market is shut.
inline constexpr int kRestingPollIntervalMs = 60'000;
inline constexpr char kQuoteErrorText[] = "行情连接失败，当前展示最后一次本地数据";

class QuotePoll : public WindowLoop {
    Q_OBJECT
    // For the expanded view: a cycle is running; the last one failed.
    Q_PROPERTY(bool refreshing READ isRefreshing NOTIFY refreshingChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
public:
    // Without an invoker (outside the host shell) cycles do nothing.
    explicit QuotePoll(LoopContext context, QObject* parent = nullptr);
    ~QuotePoll() override;

    // A cycle with trends now, then a beat every 3 seconds.
    void start() override;
    // Stops the beat; a cycle already running still merges its result.
    void stop() override;
    // One cycle now unless one is in flight.
    Q_INVOKABLE void refresh(bool withTrends = true);
    // What the timer does on each beat; public so tests beat it themselves.
    void tick();
    // A cycle held back for hydration runs now.
    void onHydrated() override;

    bool isRefreshing() const { return inFlight_; }
    const QString& error() const { return error_; }
    int tickCount() const { return ticks_; }

signals:
    void refreshingChanged();
    void errorChanged();
    void cycleFinished();

private:
    struct Cycle;
    void runCycle(bool withTrends);
    void askFunds(const std::shared_ptr<Cycle>& cycle);
    void finish(const std::shared_ptr<Cycle>& cycle);
    void learnCalendar(const Cycle& cycle);
    int nextBeatMs() const;
    void setError(const QString& text);

    std::unique_ptr<core::Delay> beat_;
    int ticks_ = 0;
    bool inFlight_ = false;
    // A cycle asked for before hydration would see the sample holdings and
    // could overwrite the stored snapshots; it waits for hydration instead.
    bool heldBack_ = false;
    bool heldBackWithTrends_ = false;
    QString error_;
    FxRateFetch fx_;
    FundSchedule funds_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace drovix::pet
