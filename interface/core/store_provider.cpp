#include "core/store_provider.h"

#include <QLoggingCategory>
#include <QUuid>

#include "core/app_state_codec.h"
#include "core/fx_rate_book.h"
#include "core/pet_catalogue.h"
#include "core/state_actions.h"
#include "core/state_normalize.h"
#include "host/app_context.h"
#include "host/bounded_json.h"
#include "host/dispatcher.h"
#include "host/key_value_store.h"

Q_LOGGING_CATEGORY(lcState, "drovix.state", QtWarningMsg)

namespace drovix::core {
namespace {

KeyValueStore* storeOf(const AppContext* services) { return services ? services->store : nullptr; }
KeyValueStore* localStorageOf(const AppContext* services) { return services ? services->localStorage : nullptr; }
EventBus* busOf(const AppContext* services) { return services ? services->bus : nullptr; }

}  // namespace

DrovixStoreProvider::DrovixStoreProvider(QObject* parent)
    : DrovixStoreProvider(AppContext::current(), Timeline::system(), parent) {}

DrovixStoreProvider::DrovixStoreProvider(const AppContext* services, Timeline& timeline, QObject* parent)
    : QObject(parent),
      state_(sampleState()),
      persistence_(storeOf(services), localStorageOf(services)),
      sync_(busOf(services), QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()),
      dispatcher_(services ? services->dispatcher : nullptr) {
    stateJson_ = toJson(state_);
    const DisplayedReturn shown = core::displayedReturn(state_, FxRateBook::shared().rates());
    displayedReturn_ = shown.value;
    displayedReturnLabel_ = QString::fromStdString(shown.label);
    // New rates move the CNY-weighted figure without any change of the state.
    connect(&FxRateBook::shared(), &FxRateBook::changed, this, [this] {
        if (refreshDisplayedReturn()) emit displayedReturnChanged();
    });
    writeDelay_ = timeline.makeDelay([this] { (void)writeToStore(); });
    // Created from C++ (no QML parser status): hydrate once the loop turns.
    QMetaObject::invokeMethod(this, [this] { hydrate(); }, Qt::QueuedConnection);
}

DrovixStoreProvider::~DrovixStoreProvider() {
    // A change still waiting for its write would otherwise be lost with the window.
    if (writeDelay_->pending()) (void)writeToStore();
}

void DrovixStoreProvider::hydrate() {
    if (hydrated_) return;
    AppState loaded = state_;
    if (const auto record = persistence_.read()) {
        if (auto normalized = normalizeState(*record)) {
            loaded = std::move(*normalized);
        } else {
            persistence_.keepUnreadable(*record);
        }
    }
    commit(std::move(loaded), Origin::Adopted);  // not hydrated yet: neither announced nor written here
    sync_.listen([this](const Json& received) {
        if (auto normalized = normalizeState(received)) commit(std::move(*normalized), Origin::Adopted);
    });
    hydrated_ = true;
    emit hydratedChanged();
    // Becoming hydrated counts as an own change even when nothing differs: a
    // first run stores the sample, a new window re-announces the stored record.
    sync_.announce(stateJson_);
    writeDelay_->start(kStoreWriteDelayMs);
    refreshImportedPets();
}

void DrovixStoreProvider::update(const std::function<AppState(AppState)>& step) {
    if (!step) return;
    commit(step(state_), Origin::Local);
}

void DrovixStoreProvider::commit(AppState next, Origin origin) {
    // An own write still waiting is kept: it writes the state in force when
    // it fires, which after this is the adopted one. Cancelling it would
    // trust the other window to write, but announcements are delivered later,
    // so two windows whose changes cross would each cancel the other's write
    // and nothing would be saved.
    if (next == state_) return;
    state_ = std::move(next);
    stateJson_ = toJson(state_);
    const bool shownChanged = refreshDisplayedReturn();
    emit stateChanged();
    if (shownChanged) emit displayedReturnChanged();
    if (hydrated_ && origin == Origin::Local) {
        sync_.announce(stateJson_);
        writeDelay_->start(kStoreWriteDelayMs);  // restarts: a burst is written once, after its last change
    }
}

bool DrovixStoreProvider::refreshDisplayedReturn() {
    const DisplayedReturn shown = core::displayedReturn(state_, FxRateBook::shared().rates());
    const QString label = QString::fromStdString(shown.label);
    const bool changed = shown.value != displayedReturn_ || label != displayedReturnLabel_;
    displayedReturn_ = shown.value;
    displayedReturnLabel_ = label;
    return changed;
}

Status DrovixStoreProvider::writeToStore() {
    writeDelay_->stop();
    Status written = persistence_.write(stateJson_);
    if (written) emit stateWritten();
    return written;
}

Status DrovixStoreProvider::saveState() {
    Status written = writeToStore();
    if (!written) return written;
    sync_.announce(stateJson_);
    return written;
}

void DrovixStoreProvider::refreshImportedPets() {
    if (!dispatcher_) return;
    QPointer<DrovixStoreProvider> self(this);
    dispatcher_->invoke("list_imported_pets", nlohmann::json::object(), [self](Result<std::string> answer) {
        // Either way the stored list stays as it is; only a real failure is
        // worth a line in the log.
        if (!self) return;
        if (!answer) {
            if (answer.errorKind() != ErrorKind::Unavailable)
                qCWarning(lcState).noquote() << "imported pets not refreshed:" << QString::fromStdString(answer.error());
            return;
        }
        const Json records = parseBoundedJsonOrDiscarded<Json>(answer.value());
        if (records.is_discarded() || !records.is_array()) return;
        std::vector<PetDefinition> pets;
        for (const auto& record : records) {
            PetDefinition pet = importedPetDefinition(record);
            if (!pet.id.empty()) pets.push_back(std::move(pet));
        }
        self->update([&](AppState state) { return replaceImportedPets(std::move(state), std::move(pets)); });
    });
}

}  // namespace drovix::core
