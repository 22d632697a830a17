// The state provider every window runs over its own copy of the AppState: it
// reads the stored record once (StatePersistence), applies each change as an
// update step, announces every own change to the other windows at once and
// adopts theirs without echoing them (WindowSync), and writes 180 ms after
// the last own change.
//
// C++ view-models change the state only through update() with the pure steps
// of state_actions.h, and read it through state():
//
//     store->update([&](AppState s) { return core::hideNews(std::move(s), {id}); });
//     const AppState& now = store->state();   // the latest, after the step
//
// and hear about every change, own or adopted, through stateChanged(). QML
// sees only the provider's few read-only properties: views bind to their
// view-models, never to the raw state, and cannot write it.
#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQmlParserStatus>

#include <functional>
#include <memory>

#include "core/app_state.h"
#include "core/state_persistence.h"
#include "core/timeline.h"
#include "core/window_sync.h"
#include "host/event_names.h"
#include "host/result.h"

namespace drovix {
struct AppContext;
class Dispatcher;
}  // namespace drovix

namespace drovix::core {

inline constexpr const char* kStateChangedEvent = events::kStateChanged;
inline constexpr int kStoreWriteDelayMs = 180;

class DrovixStoreProvider : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(bool hydrated READ hydrated NOTIFY hydratedChanged)
    Q_PROPERTY(QString selectedPetID READ selectedPetID NOTIFY stateChanged)
    Q_PROPERTY(double displayedReturn READ displayedReturn NOTIFY displayedReturnChanged)
    Q_PROPERTY(QString displayedReturnLabel READ displayedReturnLabel NOTIFY displayedReturnChanged)
    Q_PROPERTY(QString sourceId READ sourceId CONSTANT)
    // The quiet look, for the theme every window's root binds to it.
    Q_PROPERTY(bool quietLook READ quietLook NOTIFY stateChanged)

public:
    // Made by QML: the services installed at that moment, the system clock.
    explicit DrovixStoreProvider(QObject* parent = nullptr);
    // The services of `services` (none: page-local mode without a store, no
    // bus, no host) on the caller's timeline.
    DrovixStoreProvider(const AppContext* services, Timeline& timeline, QObject* parent = nullptr);
    ~DrovixStoreProvider() override;

    // Reads the stored record and becomes hydrated. Runs by itself once the
    // event loop turns after construction; calling it again does nothing.
    void hydrate();

    const AppState& state() const { return state_; }
    bool hydrated() const { return hydrated_; }
    double displayedReturn() const { return displayedReturn_; }
    QString displayedReturnLabel() const { return displayedReturnLabel_; }
    QString sourceId() const { return QString::fromStdString(sync_.sourceId()); }
    QString selectedPetID() const { return QString::fromStdString(state_.selectedPetID); }
    bool quietLook() const { return state_.preferences.quietMode; }

    // Applies an update step to the latest state.
    void update(const std::function<AppState(AppState)>& step);

    // Writes the latest state now, then announces it. A failed write is
    // returned and nothing is announced.
    Status saveState();

    // Asks the host for the imported pets and takes its list into the state
    // (after hydration, and after a restore brought other pets).
    void refreshImportedPets();

    void classBegin() override {}
    void componentComplete() override { hydrate(); }

signals:
    void hydratedChanged();
    void stateChanged();
    void displayedReturnChanged();
    // After each write of the record to the store (observers and tests).
    void stateWritten();

private:
    enum class Origin { Local, Adopted };

    void commit(AppState next, Origin origin);
    // Recomputes the pet's figure; true when it or its label changed.
    bool refreshDisplayedReturn();
    Status writeToStore();

    AppState state_;
    Json stateJson_;  // toJson(state_), made once per change for writes and announcements
    bool hydrated_ = false;
    double displayedReturn_ = 0;
    QString displayedReturnLabel_;

    StatePersistence persistence_;
    WindowSync sync_;
    QPointer<Dispatcher> dispatcher_;
    std::unique_ptr<Delay> writeDelay_;
};

}  // namespace drovix::core
