/*
 * Ties a window to the shared AppStore: the constructor looks up the store and passes its signals
 * on under the provider's own names, so a step applied through one provider is heard by those on
 * the same store.
 */
#include "core/store_provider.h"

#include "host/platform/app_context.h"

namespace drovix::core {

DrovixStoreProvider::DrovixStoreProvider(QObject* parent)
    : DrovixStoreProvider(AppContext::current(), Timeline::system(), parent) {}

DrovixStoreProvider::DrovixStoreProvider(const AppContext* services, Timeline& timeline, QObject* parent)
    : QObject(parent), store_(AppStore::of(services, timeline)) {
    // With this as context the connection ends with the provider, though other windows may keep
    // the store alive.
    connect(store_.get(), &AppStore::changed, this, [this](StateChanges changes) {
        emit stateChanged();
        emit recordsChanged(changes);
    });
    connect(store_.get(), &AppStore::hydratedChanged, this, &DrovixStoreProvider::hydratedChanged);
    connect(store_.get(), &AppStore::displayedReturnChanged, this, &DrovixStoreProvider::displayedReturnChanged);
    connect(store_.get(), &AppStore::written, this, &DrovixStoreProvider::stateWritten);
    // Created from C++ (no QML parser status): hydrate once the loop turns.
    QMetaObject::invokeMethod(this, [this] { hydrate(); }, Qt::QueuedConnection);
}

DrovixStoreProvider::~DrovixStoreProvider() = default;

}  // namespace drovix::core
