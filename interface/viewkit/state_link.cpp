#include "viewkit/state_link.h"

#include "core/store_provider.h"

namespace drovix::panels {

void StateLink::attachStore(core::DrovixStoreProvider* store) {
    if (store_ == store) return;
    disconnect(connection_);
    disconnect(recordsConnection_);
    store_ = store;
    if (store_) {
        connection_ = connect(store_, &core::DrovixStoreProvider::stateChanged, this, &StateLink::changed);
        recordsConnection_ =
            connect(store_, &core::DrovixStoreProvider::recordsChanged, this, &StateLink::recordsChanged);
    }
    emit changed();
}

void StateLink::useOwnState(core::AppState state) {
    attachStore(nullptr);
    own_ = std::move(state);
    emit changed();
}

const core::AppState& StateLink::state() const { return store_ ? store_->state() : own_; }

void StateLink::update(const StateStep& step) {
    if (store_) {
        store_->update(step);
        return;
    }
    core::AppState before = own_;
    own_ = step(std::move(own_));
    emit changed();
    emit recordsChanged(core::changesBetween(before, own_));
}

}  // namespace drovix::panels
