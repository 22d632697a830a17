// Saves the AppState and the page-local keys through the program's own stores,
// over and over, until it is killed. The store's crash test runs it and kills
// it at random moments. Usage: drovix-store-crash-writer DATA_DIR
// After loading it writes one byte to standard output, so the test can tell a
// kill during start-up from one during the writes.
#include <QCoreApplication>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "state/app_state_codec.h"
#include "state/state_normalize.h"
#include "core/state_persistence.h"
#include "core/store_crash_records.h"
#include "host/platform/key_value_store.h"

using namespace drovix;
using namespace std::chrono_literals;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: drovix-store-crash-writer DATA_DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    KeyValueStore store(dir / "drovix.json", 180ms);
    KeyValueStore localStorage(dir / "local-storage.json", 180ms);
    for (KeyValueStore* file : {&store, &localStorage}) {
        if (auto loaded = file->load(); !loaded) {
            std::fprintf(stderr, "%s\n", loaded.error().c_str());
            return 3;
        }
    }
    core::StatePersistence persistence(&store, nullptr);
    long generation = 0;
    if (auto record = persistence.read()) {
        if (auto state = core::normalizeState(*record)) generation = core::crash_test::generationOf(*state).value_or(0);
    }
    (void)!::write(STDOUT_FILENO, "r", 1);

    for (;;) {
        ++generation;
        if (auto written = persistence.write(core::toJson(core::crash_test::stateFor(generation))); !written) {
            std::fprintf(stderr, "%s\n", written.error().c_str());
            return 4;
        }
        localStorage.set(core::crash_test::kGenerationKey, generation);
        localStorage.set(core::crash_test::kPayloadKey, core::crash_test::payloadFor(generation));
        if (auto written = localStorage.saveNow(); !written) {
            std::fprintf(stderr, "%s\n", written.error().c_str());
            return 4;
        }
    }
}
