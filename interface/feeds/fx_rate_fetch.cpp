#include "feeds/fx_rate_fetch.h"

#include <QLoggingCategory>

#include "host/commands/bounded_json.h"

Q_LOGGING_CATEGORY(lcFxRates, "drovix.fxrates", QtWarningMsg)

namespace drovix::pet {

void FxRateFetch::maybeFetch(const CommandInvoker& invoke, core::EpochMs now) {
    if (!invoke || inFlight_) return;
    if (lastAsked_ && now - *lastAsked_ < kFxRefreshMs) return;
    lastAsked_ = now;
    inFlight_ = true;
    const auto alive = alive_;
    invoke("fetch_fx_rates", nlohmann::json::object(), [this, alive](Result<std::string> answer) {
        if (!*alive) return;
        inFlight_ = false;
        if (!answer) {
            qCInfo(lcFxRates).noquote() << "exchange rates not fetched:" << QString::fromStdString(answer.error());
            return;
        }
        try {
            if (const auto rates = core::fxRatesFromAnswer(parseBoundedJson(answer.value())))
                book_.update(*rates);
        } catch (const nlohmann::json::exception& e) {
            qCInfo(lcFxRates) << "unreadable exchange rates:" << e.what();
        }
    });
}

}  // namespace drovix::pet
