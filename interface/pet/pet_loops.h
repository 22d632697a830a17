// The pet window's background loops, made over one LoopContext and heard in
// a fixed order. A new loop is one line in the constructor; the window calls
// the hooks on every loop alike and knows only the three whose state it shows.
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "core/timeline.h"
#include "feeds/closing_tell.h"
#include "feeds/quote_poll.h"
#include "pet/return_feedback_loop.h"
#include "feeds/source_health_watch.h"
#include "feeds/window_loop.h"

namespace drovix {
class Dispatcher;
class KeyValueStore;
namespace core {
class DrovixStoreProvider;
}
namespace speech {
class Speaker;
}
}  // namespace drovix

namespace drovix::pet {

class Notifier;

// What the loops reach beyond their context, each optional: without them the
// loops notify nothing, speak nothing and keep no usage record.
struct LoopServices {
    std::shared_ptr<Notifier> notifier;
    speech::Speaker* speaker = nullptr;
    KeyValueStore* localStorage = nullptr;
};

// The context over a window's state provider. Without a dispatcher (outside
// the host shell) the loops call no host command; without a provider they
// read an empty state and change nothing.
LoopContext loopContext(core::DrovixStoreProvider* store, Dispatcher* dispatcher, core::Timeline& timeline,
                        EventBus* bus);

// The returns record sits beside the store; the first pet window of the
// process binds the shared record to it. An empty folder (tests) keeps the
// record in memory.
void bindReturnsHistory(const std::filesystem::path& dataDir);
// The days the calendar learned from the quotes, kept beside the store and
// read once per process, so that every window's calendar knows them.
void bindLearnedMarketDays(const std::filesystem::path& dataDir);

class PetLoops {
public:
    PetLoops(const LoopContext& context, const LoopServices& services);
    ~PetLoops();
    PetLoops(const PetLoops&) = delete;
    PetLoops& operator=(const PetLoops&) = delete;

    void start();
    void stop();
    void onHydrated();
    void onStateChanged();

    ReturnFeedbackLoop& feedback() const { return *feedback_; }
    QuotePoll& quotes() const { return *quotes_; }
    SourceHealthWatch& sources() const { return *sources_; }
    ClosingTell& closingTell() const { return *closingTell_; }

private:
    std::vector<std::unique_ptr<WindowLoop>> loops_;
    ReturnFeedbackLoop* feedback_ = nullptr;  // one of loops_
    QuotePoll* quotes_ = nullptr;             // one of loops_
    SourceHealthWatch* sources_ = nullptr;    // one of loops_
    ClosingTell* closingTell_ = nullptr;      // one of loops_
};

}  // namespace drovix::pet
