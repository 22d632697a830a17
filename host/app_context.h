// The process-wide services the windows and view-models share. The shell
// creates them at start-up; tests create their own and install them.
#pragma once

#include <filesystem>

namespace drovix {

class EventBus;
class KeyValueStore;
class Dispatcher;

struct AppContext {
    EventBus* bus = nullptr;
    KeyValueStore* store = nullptr;         // drovix.json
    KeyValueStore* localStorage = nullptr;  // local-storage.json
    Dispatcher* dispatcher = nullptr;
    std::filesystem::path dataDir;          // $XDG_DATA_HOME/cn.quillmoor.drovix

    static AppContext* current();
    static void install(AppContext* context);  // nullptr uninstalls
};

}  // namespace drovix
