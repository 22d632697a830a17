// The exchange rates every window of the process weighs totals with. Rates
// are fetched by the pet window's quote poll and never stored in the AppState,
// so the windows share them here instead of through the state events.
#pragma once

#include <QObject>

#include <optional>

#include "state/portfolio_returns.h"
#include "host/market/fx_rates.h"
#include <nlohmann/json.hpp>

namespace drovix::core {

class FxRateBook : public QObject {
    Q_OBJECT
public:
    explicit FxRateBook(QObject* parent = nullptr) : QObject(parent) {}

    // The one book of the running program.
    static FxRateBook& shared();

    const FxRates& rates() const { return rates_; }
    // A rate missing from `rates` keeps the last one known: a failed fetch
    // should not swing the totals between CNY and raw sums every minute.
    void update(const FxRates& rates);
    void clear();

signals:
    void changed();

private:
    FxRates rates_;
};

// The answer of fetch_fx_rates; nothing when it names no usable rate (a
// positive finite number), and a previous close only when it is one too.
std::optional<FxRates> fxRatesFromAnswer(const market::FxRateQuotes& answer);

// The summary tooltip's line: "汇率 美元 7.1170 · 港币 0.9145（2026-12-15 15:58:03）",
// or "未折算汇率" when `inCny` is false.
std::string fxRatesLine(const FxRates& rates, bool inCny);

}  // namespace drovix::core
