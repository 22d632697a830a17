// The process-wide services the windows and view-models share. The shell
// creates them at start-up; tests create their own. An Installation makes
// them the current ones for exactly its own lifetime, so no early return can
// leave a dangling context behind. Objects made by QML read the current
// context once, when they are made, and keep what they need.
#pragma once

#include <filesystem>
#include <memory>

namespace drovix {

class EventBus;
class KeyValueStore;
class Dispatcher;
class WindowManager;
namespace pet {
class Notifier;
}
namespace speech {
class Speaker;
}

struct AppContext {
    EventBus* bus = nullptr;
    KeyValueStore* store = nullptr;         // drovix.json
    KeyValueStore* localStorage = nullptr;  // local-storage.json
    Dispatcher* dispatcher = nullptr;
    std::filesystem::path dataDir;          // $XDG_DATA_HOME/cn.quillmoor.drovix
    WindowManager* windows = nullptr;       // the shell's windows; none in most tests
    // The desktop session's notification and speech services. Only the
    // program itself sets them: a test or tool that leaves them out notifies
    // and speaks nothing, whatever else it provides.
    std::shared_ptr<pet::Notifier> notifier;
    speech::Speaker* speaker = nullptr;

    static AppContext* current();
    static void install(AppContext* context);  // nullptr uninstalls; prefer an Installation

    // Installs `context` now and uninstalls it (restoring the one before) when
    // it goes.
    class Installation {
    public:
        explicit Installation(AppContext& context);
        ~Installation();
        Installation(const Installation&) = delete;
        Installation& operator=(const Installation&) = delete;

    private:
        AppContext* previous_;
    };
};

}  // namespace drovix
