// At the close of the user's main market the pet tells the day once: a
// bubble and, with speech on, the same sentence spoken ("今天收益+1.20%，主要
// 来自贵州茅台+0.80%，…"). The day told is kept in the page's local storage,
// so a restart the same evening says nothing again; a day the main market
// does not trade says nothing at all.
#pragma once

#include <QPointer>

#include <memory>
#include <optional>
#include <string>

#include "state/portfolio_returns.h"
#include "host/platform/key_value_store.h"
#include "feeds/window_loop.h"

namespace drovix::speech {
class Speaker;
}

namespace drovix::pet {

inline constexpr char kClosingToldDayKey[] = "drovix-closing-told-day-v1";
// The closing figures take a moment to reach the quote services.
inline constexpr core::EpochMs kClosingSettleMs = 120'000;
// A pet started long after the close keeps the day to itself.
inline constexpr core::EpochMs kClosingLateMs = 4 * 3'600'000;
inline constexpr core::EpochMs kClosingCheckMs = 30'000;
inline constexpr core::EpochMs kClosingBubbleMs = 9'000;

// "cn", "hk" or "us": the market that holds the most of the holdings that
// count in the return, by value in CNY where the rates allow; none without them.
std::optional<std::string> mainMarketOf(const core::AppState& state, const core::FxRates& rates);

// The main market's trading date ("2026-12-15", by its own clock) whose close
// passed between kClosingSettleMs and kClosingLateMs ago, unless it is
// `lastTold`; none otherwise.
std::optional<std::string> closingTellDue(const core::AppState& state, const core::FxRates& rates,
                                          core::EpochMs now, const std::string& lastTold);

class ClosingTell : public WindowLoop {
    Q_OBJECT
public:
    // Without a speaker nothing is spoken; without local storage the told
    // day lasts the run.
    ClosingTell(LoopContext context, speech::Speaker* speaker, KeyValueStore* localStorage,
                QObject* parent = nullptr);

    void start() override;
    void stop() override;
    // Fresh quotes come with state changes: the day is told with the first
    // of them after the close settled, not up to a beat later.
    void onStateChanged() override;

    // The sentence while its bubble shows.
    std::optional<std::string> message() const;

signals:
    void changed();

private:
    void check();
    bool running_ = false;

    QPointer<speech::Speaker> speaker_;
    QPointer<KeyValueStore> localStorage_;
    std::string lastTold_;
    std::string message_;
    core::EpochMs messageUntil_ = 0;
    std::unique_ptr<core::Delay> beat_;
    std::unique_ptr<core::Delay> expiry_;
};

}  // namespace drovix::pet
