// A window's handle on the program's one AppStore. Every window declares one;
// all of them read and change the same state, so a change made in one window
// is in every other window the moment it is made.
//
// C++ view-models change the state only through update() with the pure steps
// of state_actions.h, and read it through state():
//
//     store->update([&](AppState s) { return core::hideNews(std::move(s), {id}); });
//     const AppState& now = store->state();   // the latest, after the step
//
// and hear about every change through stateChanged(), or recordsChanged()
// to know which records it touched. QML sees only the provider's few
// read-only properties: views bind to their view-models, never to the raw
// state, and cannot write it.
#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QQmlParserStatus>

#include <functional>
#include <memory>

#include "state/app_state.h"
#include "core/app_store.h"
#include "state/state_changes.h"
#include "core/store_writer.h"
#include "core/timeline.h"
#include "host/platform/event_bus.h"
#include "host/platform/event_names.h"
#include "host/commands/result.h"

namespace drovix {
struct AppContext;
}  // namespace drovix

namespace drovix::core {

class DrovixStoreProvider : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(bool hydrated READ hydrated NOTIFY hydratedChanged)
    Q_PROPERTY(QString selectedPetID READ selectedPetID NOTIFY stateChanged)
    Q_PROPERTY(double displayedReturn READ displayedReturn NOTIFY displayedReturnChanged)
    Q_PROPERTY(QString displayedReturnLabel READ displayedReturnLabel NOTIFY displayedReturnChanged)
    // The quiet look, for the theme every window's root binds to it.
    Q_PROPERTY(bool quietLook READ quietLook NOTIFY stateChanged)

public:
    // Made by QML: the store of the context installed at that moment, on the
    // system clock.
    explicit DrovixStoreProvider(QObject* parent = nullptr);
    // The store of `services` (none: a store of its own in page-local mode
    // without a file, a bus or a host) on the caller's timeline.
    DrovixStoreProvider(const AppContext* services, Timeline& timeline, QObject* parent = nullptr);
    ~DrovixStoreProvider() override;

    // Has the store read the stored record. Runs by itself once the event
    // loop turns after construction; calling it again does nothing.
    void hydrate() { store_->hydrate(); }

    const AppState& state() const { return store_->state(); }
    bool hydrated() const { return store_->hydrated(); }
    double displayedReturn() const { return store_->displayedReturn(); }
    QString displayedReturnLabel() const { return store_->displayedReturnLabel(); }
    QString selectedPetID() const { return QString::fromStdString(state().selectedPetID); }
    bool quietLook() const { return state().preferences.quietMode; }

    // Applies an update step to the latest state.
    void update(const std::function<AppState(AppState)>& step) { store_->update(step); }
    // Writes the latest state now. A failed write is returned.
    Status saveState() { return store_->saveNow(); }
    // A restored backup's record replaces the state of every window at once.
    void replaceState(const Json& record) { store_->replace(record); }
    // Asks the host for the imported pets and takes its list into the state.
    void refreshImportedPets() { store_->refreshImportedPets(); }

    AppStore& appStore() const { return *store_; }

    void classBegin() override {}
    void componentComplete() override { hydrate(); }

signals:
    void hydratedChanged();
    void stateChanged();
    // With stateChanged: which records the change touched.
    void recordsChanged(drovix::core::StateChanges changes);
    void displayedReturnChanged();
    // After each write of the record to the store (observers and tests).
    void stateWritten();

private:
    std::shared_ptr<AppStore> store_;
};

}  // namespace drovix::core
