/*
 * Lets a rates call through when none is in flight and the last ask is old enough, then feeds a
 * usable answer to the book.
 */
#include "feeds/fx_rate_fetch.h"

#include <QLoggingCategory>

#include "host/commands/bounded_json.h"

Q_LOGGING_CATEGORY(lcFxRates, "drovix.fxrates", QtWarningMsg)

namespace drovix::pet {

void FxRateFetch::maybeFetch(const panels::HostCall<Ok, market::FxRateQuotes>& fetch, core::EpochMs now) {
    if (!fetch || inFlight_) return;
    if (lastAsked_ && now - *lastAsked_ < kFxRefreshMs) return;
    // Stamped before the answer, so a failed call also waits out the interval.
    lastAsked_ = now;
    inFlight_ = true;
    // The answer may come after destruction; this shared flag outlives the object and is checked
    // before any member is touched.
    const auto alive = alive_;
    fetch(Ok{}, [this, alive](Result<market::FxRateQuotes> answer) {
        if (!*alive) return;
        inFlight_ = false;
        if (!answer) {
            qCInfo(lcFxRates).noquote() << "exchange rates not fetched:" << QString::fromStdString(answer.error());
            return;
        }
        if (const auto rates = core::fxRatesFromAnswer(*answer)) book_.update(*rates);
    });
}

}  // namespace drovix::pet
