// The one AppState of the program. Every window's view-models read it and
// change it through the pure steps of state_actions.h; every listener hears
// at once which records a change touched. It reads the stored record once
// (StatePersistence), derives the return the pet shows, and hands each change
// to its StoreWriter, which decides when the record reaches the file.
//
// Windows reach it through their DrovixStoreProvider; the process has one
// store per AppContext, made by the first provider and gone with the last.
#pragma once

#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

#include "state/app_state.h"
#include "state/state_changes.h"
#include "core/state_persistence.h"
#include "core/store_writer.h"
#include "core/timeline.h"
#include "host/commands/result.h"

namespace drovix {
struct AppContext;
class KeyValueStore;
class Dispatcher;
}  // namespace drovix

namespace drovix::core {

class AppStore : public QObject {
    Q_OBJECT
public:
    // The services of `services` (none: page-local mode without a store and
    // without a host) on `timeline`.
    AppStore(const AppContext* services, Timeline& timeline, QObject* parent = nullptr);
    ~AppStore() override;

    // The store of `services`, shared by every window of that context; made
    // on `timeline` when none lives. Without services every call makes a
    // store of its own.
    static std::shared_ptr<AppStore> of(const AppContext* services, Timeline& timeline);

    // Reads the stored record and becomes hydrated; later calls do nothing.
    void hydrate();

    const AppState& state() const { return state_; }
    bool hydrated() const { return hydrated_; }
    double displayedReturn() const { return displayedReturn_; }
    QString displayedReturnLabel() const { return displayedReturnLabel_; }

    // Applies an update step to the latest state.
    void update(const std::function<AppState(AppState)>& step);
    // A restored backup: `record` (its stored form, already in the file)
    // replaces the state in one step; a record that does not read gives the
    // sample. Nothing made before it is written after it.
    void replace(const Json& record);
    // Writes the latest state now (quit). A failed write is returned.
    Status saveNow();
    // Asks the host for the imported pets and takes its list into the state
    // (after hydration, and after a restore brought other pets).
    void refreshImportedPets();

signals:
    // After every change, before any write; `changes` names the records.
    void changed(drovix::core::StateChanges changes);
    void hydratedChanged();
    void displayedReturnChanged();
    // After each write of the record to the store (observers and tests).
    void written();

private:
    void commit(AppState next);
    // Recomputes the pet's figure; true when it or its label changed.
    bool refreshDisplayedReturn();

    const KeyValueStore* file_;  // the context's store file when this store was made
    AppState state_;
    bool hydrated_ = false;
    double displayedReturn_ = 0;
    QString displayedReturnLabel_;
    StatePersistence persistence_;
    QPointer<Dispatcher> dispatcher_;
    std::unique_ptr<StoreWriter> writer_;  // last: writes what is pending before the rest goes
};

}  // namespace drovix::core

Q_DECLARE_METATYPE(drovix::core::StateChanges)
