// The quote poll's exchange-rate step: at most one rates call a minute,
// its rates handed to the process's rate book. A failed call changes
// nothing; the book keeps the last rates known (none before the first).
#pragma once

#include <memory>

#include "core/fx_rate_book.h"
#include "feeds/window_loop.h"

namespace drovix::pet {

inline constexpr core::EpochMs kFxRefreshMs = 60'000;

class FxRateFetch {
public:
    explicit FxRateFetch(core::FxRateBook& book = core::FxRateBook::shared()) : book_(book) {}
    ~FxRateFetch() { *alive_ = false; }
    FxRateFetch(const FxRateFetch&) = delete;
    FxRateFetch& operator=(const FxRateFetch&) = delete;

    // Asks once when the last ask is a minute old or there was none.
    void maybeFetch(const panels::HostCall<Ok, market::FxRateQuotes>& fetch, core::EpochMs now);

private:
    core::FxRateBook& book_;
    std::optional<core::EpochMs> lastAsked_;
    bool inFlight_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace drovix::pet
