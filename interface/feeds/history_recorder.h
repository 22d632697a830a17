// The pet window's returns recorder: once a trading day's markets have
// closed it writes the day's entry into the returns record, and corrects it
// while later quotes of the same day still arrive, until the next session
// opens. It checks on every state change and on a slow beat, so a close
// passes even when no quote moves. A day is written only from figures quoted
// at or after its markets' closes (in this run or the one the stored record
// comes from): a program that was off that day leaves it empty rather than
// repeating an older day's or a morning's figures. Sums of several
// currencies wait for the exchange rates.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/fx_rate_book.h"
#include "core/returns_history_book.h"
#include "feeds/window_loop.h"

namespace drovix::pet {

inline constexpr int kHistoryCheckIntervalMs = 30'000;
// Corrections after the first entry of a day are written at most this often.
inline constexpr int kHistorySaveDelayMs = 60'000;
// How long a day whose sums need exchange rates waits for them before it is
// written in raw sums (flagged as such) rather than not at all.
inline constexpr int kHistoryRatesWaitMs = 10 * 60'000;

class HistoryRecorder : public WindowLoop {
    Q_OBJECT
public:
    explicit HistoryRecorder(LoopContext context, core::ReturnsHistoryBook* book = &core::ReturnsHistoryBook::shared(),
                             const core::FxRateBook* rates = &core::FxRateBook::shared(), QObject* parent = nullptr);
    ~HistoryRecorder() override;

    void start() override;
    void stop() override;
    void onHydrated() override;
    void onStateChanged() override;

    // What the beat does; public so tests run it at instants of their own.
    void check();

private:
    struct RatesWait {
        std::string date;
        core::EpochMs since = 0;
    };
    // True once the day's raw sums have waited long enough for rates.
    bool ratesWaitOver(const std::string& date, core::EpochMs now);
    // A day written from a fund's estimate is corrected once that fund's
    // published value for the day is known, also after the day's window.
    bool correctEstimatedFunds();

    core::ReturnsHistoryBook* book_;
    const core::FxRateBook* rates_;
    std::unique_ptr<core::Delay> beat_;
    std::unique_ptr<core::Delay> save_;
    std::optional<RatesWait> ratesWait_;
};

}  // namespace drovix::pet
