/*
 * Builds the pet window's background loops, passes lifecycle and state events to them, and
 * prepares the context and shared records they work with. loopContext wraps the state provider in
 * accessors that still work after it is gone, and PetLoops hands that one context to every loop.
 * PetLoops owns the loops in a single vector, whose order is the order in which each hook reaches
 * them. The two bind functions open files beside the store and only log a failure, so the window
 * carries on without them.
 */
#include "pet/pet_loops.h"

#include <QLoggingCategory>
#include <QPointer>

#include <optional>

#include "state/learned_days_file.h"
#include "core/store_provider.h"
#include "host/platform/dispatcher.h"
#include "host/platform/event_bus.h"
#include "host/platform/event_names.h"
#include "feeds/alert_check.h"
#include "feeds/broadcast_loop.h"
#include "pet/desktop_notifications.h"
#include "feeds/history_recorder.h"
#include "feeds/news_poll.h"
#include "pet/usage_ping.h"
#include "speech/speaker.h"
#include "viewkit/current_host_calls.h"

Q_DECLARE_LOGGING_CATEGORY(lcPet)

namespace drovix::pet {
namespace {

// Tells the shell (tray, boss key) the preferences it acts on whenever they
// change; the sample state before hydration is not the user's.
class ShellPreferencesLoop : public WindowLoop {
public:
    using WindowLoop::WindowLoop;

    void onStateChanged() override {
        if (!context().bus || !context().state.hydrated()) return;
        const auto& p = context().state.latest().preferences;
        const events::ShellPreferences now{p.hideAmounts, p.quietMode, p.bossKeyShortcut};
        // announced_ starts empty, so the first hydrated state is always sent; after that, only a
        // change in one of these three preferences is.
        if (announced_ == now) return;
        announced_ = now;
        context().bus->emitToAll(events::kShellPreferences, now);
    }

private:
    std::optional<events::ShellPreferences> announced_;
};

}  // namespace

void bindReturnsHistory(const std::filesystem::path& dataDir) {
    auto& history = core::ReturnsHistoryBook::shared();
    if (dataDir.empty() || history.bound()) return;
    if (auto opened = history.open(dataDir / core::kReturnsHistoryFileName); !opened)
        qCWarning(lcPet) << opened.error().c_str();
}

// The flag is set before the file is opened, so a failed open is logged once and not tried again
// in this process. An empty folder leaves it unset, and a later call with a real one can still
// bind.
void bindLearnedMarketDays(const std::filesystem::path& dataDir) {
    static bool bound = false;
    if (dataDir.empty() || bound) return;
    bound = true;
    if (auto opened = core::bindLearnedDaysFile(dataDir / core::kLearnedDaysFileName); !opened)
        qCWarning(lcPet) << opened.error().c_str();
}

LoopContext loopContext(core::DrovixStoreProvider* store, Dispatcher* dispatcher, core::Timeline& timeline,
                        EventBus* bus) {
    // Static because the accessor returns a reference, which must stay valid after the call when
    // there is no provider.
    static const core::AppState kNoState;
    // The loops may outlive either: each reach checks it is still there.
    QPointer<core::DrovixStoreProvider> provider = store;
    // Once the provider is destroyed the QPointer reads null: hydrated turns false and updates are
    // dropped. The timeline is passed by address, so it must stay alive as long as the loops use
    // it.
    return {StateAccess{[provider]() -> const core::AppState& { return provider ? provider->state() : kNoState; },
                        [provider] { return provider && provider->hydrated(); },
                        [provider](std::function<core::AppState(core::AppState)> step) {
                            if (provider) provider->update(step);
                        }},
            panels::hostCallsOf(dispatcher), &timeline, bus};
}

PetLoops::PetLoops(const LoopContext& context, const LoopServices& services) {
    // The plain pointer is taken before the unique_ptr is moved away. It stays valid as the vector
    // grows, since only the owning pointers move and not the loop itself. The other three kept
    // pointers rely on the same.
    auto feedback = std::make_unique<ReturnFeedbackLoop>(context);
    feedback_ = feedback.get();
    loops_.push_back(std::move(feedback));
    auto quotes = std::make_unique<QuotePoll>(context);
    quotes_ = quotes.get();
    loops_.push_back(std::move(quotes));

    speech::Speaker* speaker = services.speaker;
    loops_.push_back(std::make_unique<NewsPoll>(context, services.notifier));
    // Without a speaker an empty Speak is passed, as speakCallback() cannot be called on a null
    // pointer.
    loops_.push_back(
        std::make_unique<AlertCheck>(context, services.notifier, speaker ? Speak(speaker->speakCallback()) : Speak{}));
    loops_.push_back(std::make_unique<UsagePing>(context, services.localStorage));
    loops_.push_back(std::make_unique<BroadcastLoop>(context, speaker));
    loops_.push_back(std::make_unique<HistoryRecorder>(context));
    auto tell = std::make_unique<ClosingTell>(context, speaker, services.localStorage);
    closingTell_ = tell.get();
    loops_.push_back(std::move(tell));
    auto sources = std::make_unique<SourceHealthWatch>(context);
    sources_ = sources.get();
    loops_.push_back(std::move(sources));
    // Last, so the shell hears a change once every loop has seen it.
    loops_.push_back(std::make_unique<ShellPreferencesLoop>(context));
}

PetLoops::~PetLoops() = default;

void PetLoops::start() {
    for (const auto& loop : loops_) loop->start();
}

// Runs in the same order as start, not in reverse.
void PetLoops::stop() {
    for (const auto& loop : loops_) loop->stop();
}

void PetLoops::onHydrated() {
    for (const auto& loop : loops_) loop->onHydrated();
}

void PetLoops::onStateChanged() {
    for (const auto& loop : loops_) loop->onStateChanged();
}

}  // namespace drovix::pet
