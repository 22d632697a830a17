// How the panels reach their window's AppState: read the latest state, apply
// a pure update step, hear about changes. This is the only place that knows
// the window's state provider; everything else in the panels goes through it.
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

#include "state/app_state.h"
#include "state/state_changes.h"
#include "core/store_provider.h"

namespace drovix::panels {

using StateStep = std::function<core::AppState(core::AppState)>;

class StateLink : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void attachStore(core::DrovixStoreProvider* store);
    core::DrovixStoreProvider* store() const { return store_; }

    // Without a provider: a state of its own (tests, previews).
    void useOwnState(core::AppState state);

    const core::AppState& state() const;
    void update(const StateStep& step);

signals:
    void changed();
    // With changed(): which records the change touched, for a view-model
    // that need not redo its work on every quote cycle.
    void recordsChanged(core::StateChanges changes);

private:
    QPointer<core::DrovixStoreProvider> store_;
    QMetaObject::Connection connection_;
    QMetaObject::Connection recordsConnection_;
    core::AppState own_;
};

}  // namespace drovix::panels
