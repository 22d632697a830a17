// The price alerts of the pet window: every change of prices, holdings,
// alerts or the alert preferences checks each enabled alert against its
// holding's live price. A newly crossed bound is stored on the alert (the pet
// window's feedback then makes the pet run) and fires: spoken and notified.
// Back between the bounds, the alert re-arms silently.
//
// The holdings-move notice, which the debug window plays, shares the speech
// and notification seams and so lives here too.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "state/app_state.h"
#include "state/number_format.h"
#include "pet/desktop_notifications.h"
#include "feeds/window_loop.h"

namespace drovix::pet {

// Speaks `text` without waiting; with `headphonesOnly` only when the sound
// goes to headphones. The default speaks nothing.
using Speak = std::function<void(const std::string& text, bool headphonesOnly)>;

// One decimal from 1,000, two from 10, three below: 1234.6, 45.68, 3.142.
std::string alertPriceText(double price);

struct AlertFiring {
    std::string positionID;
    std::string name;
    std::string boundary;  // "upper" or "lower"
    double price = 0;
    double target = 0;
    // What the price is: "最新价", or for a fund showing an estimate "估值"
    // (the platform's) or "持仓估算" (the program's own).
    std::string priceLabel = "最新价";
};

// "最新价 {p}，已上穿目标价 {t}。宠物正在奔跑提醒你。" (下穿 for "lower"),
// the prices masked as `look` says; a fund's estimate says it is one.
std::string alertMessage(const AlertFiring& firing, const core::FigureLook& look = {});

// The boundary each enabled alert's holding is at now, where it differs from
// the stored one; in position order. `boundary` empty means back in range.
struct AlertChange {
    std::string positionID;
    std::optional<std::string> boundary;
};
std::vector<AlertChange> alertChanges(const core::AppState& state);
// Stores the changes (an empty boundary clears it) in one step.
core::AppState applyAlertChanges(core::AppState state, const std::vector<AlertChange>& changes);
// The changes that fire, with the texts' figures.
std::vector<AlertFiring> firingsOf(const core::AppState& state, const std::vector<AlertChange>& changes);

class AlertCheck : public WindowLoop {
    Q_OBJECT
public:
    // Without a notifier (outside the host shell) alerts are only spoken.
    AlertCheck(LoopContext context, std::shared_ptr<Notifier> notifier, Speak speak = {}, QObject* parent = nullptr);

    void onHydrated() override { check(); }
    void onStateChanged() override { check(); }

    void setSpeak(Speak speak) { speak_ = std::move(speak); }

private:
    void check();
    void fire(const AlertFiring& firing, const core::Preferences& preferences);

    std::shared_ptr<Notifier> notifier_;
    Speak speak_;
    bool checking_ = false;
};

// "你的总仓位当前下跌 1.23%，熊宠物上线了。" for -1.234, the percentage
// masked as `look` says.
std::string holdingsMoveText(double returnPercent, const core::FigureLook& look = {});

// With notifications on: speaks the text and, with a notifier (inside the
// host shell), shows it under "持仓异动提醒". Failures are ignored.
void playHoldingsMoveNotice(const core::AppState& state, double returnPercent, Notifier* notifier,
                            const Speak& speak);

}  // namespace drovix::pet
