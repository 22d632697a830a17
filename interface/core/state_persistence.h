// Where a window's AppState is kept: the store file's key inside the host, the
// page-local storage as JSON text outside it. Reads and writes the record as
// JSON; what the record means is the provider's business.
#pragma once

#include <optional>

#include "state/app_state.h"
#include "host/commands/result.h"

namespace drovix {
class KeyValueStore;
}

namespace drovix::core {

class StatePersistence {
public:
    // Either may be null; with neither, nothing is read and writes fail.
    StatePersistence(KeyValueStore* store, KeyValueStore* localStorage);

    // The stored record, if any.
    std::optional<Json> read() const;
    // Writes and saves the file at once.
    Status write(const Json& record);
    // A record this build cannot use is copied aside once, under a dated key,
    // before the sample state is written over it, so a newer build's data is
    // never lost.
    void keepUnreadable(const Json& record);

private:
    KeyValueStore* target() const;

    KeyValueStore* store_;
    KeyValueStore* localStorage_;
};

}  // namespace drovix::core
