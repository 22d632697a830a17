#include "core/app_store.h"

#include <QLoggingCategory>

#include <map>

#include "state/app_state_codec.h"
#include "core/fx_rate_book.h"
#include "state/pet_catalogue.h"
#include "state/state_actions.h"
#include "state/state_normalize.h"
#include "host/platform/app_context.h"
#include "host/platform/dispatcher.h"

Q_LOGGING_CATEGORY(lcState, "drovix.state", QtWarningMsg)

namespace drovix::core {
namespace {

KeyValueStore* storeOf(const AppContext* services) { return services ? services->store : nullptr; }
KeyValueStore* localStorageOf(const AppContext* services) { return services ? services->localStorage : nullptr; }

}  // namespace

AppStore::AppStore(const AppContext* services, Timeline& timeline, QObject* parent)
    : QObject(parent),
      file_(storeOf(services)),
      state_(sampleState()),
      persistence_(storeOf(services), localStorageOf(services)),
      dispatcher_(services ? services->dispatcher : nullptr) {
    const DisplayedReturn shown = core::displayedReturn(state_, FxRateBook::shared().rates());
    displayedReturn_ = shown.value;
    displayedReturnLabel_ = QString::fromStdString(shown.label);
    // New rates move the CNY-weighted figure without any change of the state.
    connect(&FxRateBook::shared(), &FxRateBook::changed, this, [this] {
        if (refreshDisplayedReturn()) emit displayedReturnChanged();
    });
    writer_ = std::make_unique<StoreWriter>(
        persistence_, [this]() -> const AppState& { return state_; }, timeline, [this] { emit written(); });
    // Persistence observes the store; before hydration nothing is the user's yet.
    connect(this, &AppStore::changed, this, [this](StateChanges changes) {
        if (hydrated_) writer_->observe(changes);
    });
}

AppStore::~AppStore() {
    // The last write goes out with no listener left to hear of it.
    QObject::disconnect(this, nullptr, nullptr, nullptr);
    writer_.reset();
}

std::shared_ptr<AppStore> AppStore::of(const AppContext* services, Timeline& timeline) {
    if (!services) return std::make_shared<AppStore>(nullptr, timeline);
    // GUI thread only. A context's address may come back in a later test: a
    // living store of another file is not that context's.
    static std::map<const AppContext*, std::weak_ptr<AppStore>> stores;
    std::weak_ptr<AppStore>& slot = stores[services];
    if (auto live = slot.lock(); live && live->file_ == services->store) return live;
    auto made = std::make_shared<AppStore>(services, timeline);
    slot = made;
    return made;
}

void AppStore::hydrate() {
    if (hydrated_) return;
    AppState loaded = state_;
    if (const auto record = persistence_.read()) {
        if (auto normalized = normalizeState(*record)) {
            loaded = std::move(*normalized);
        } else {
            persistence_.keepUnreadable(*record);
        }
    }
    commit(std::move(loaded));  // not hydrated yet: not written for itself
    hydrated_ = true;
    emit hydratedChanged();
    // Becoming hydrated counts as a change even when nothing differs: a first
    // run stores the sample.
    writer_->observe(StateChanges::all());
    refreshImportedPets();
}

void AppStore::update(const std::function<AppState(AppState)>& step) {
    if (!step) return;
    commit(step(state_));
}

void AppStore::replace(const Json& record) {
    auto restored = normalizeState(record);
    commit(restored ? std::move(*restored) : sampleState());
    // The file holds the restored record already; a write still pending was
    // made for the state it replaced.
    writer_->cancel();
}

void AppStore::commit(AppState next) {
    const StateChanges changes = changesBetween(state_, next);
    if (changes.empty()) return;
    state_ = std::move(next);
    const bool shownChanged = refreshDisplayedReturn();
    emit changed(changes);
    if (shownChanged) emit displayedReturnChanged();
}

bool AppStore::refreshDisplayedReturn() {
    const DisplayedReturn shown = core::displayedReturn(state_, FxRateBook::shared().rates());
    const QString label = QString::fromStdString(shown.label);
    const bool changed = shown.value != displayedReturn_ || label != displayedReturnLabel_;
    displayedReturn_ = shown.value;
    displayedReturnLabel_ = label;
    return changed;
}

Status AppStore::saveNow() { return writer_->writeNow(); }

void AppStore::refreshImportedPets() {
    if (!dispatcher_) return;
    QPointer<AppStore> self(this);
    dispatcher_->serve<std::vector<local::ImportedPetRecord>>(
        "list_imported_pets", &ServiceCalls::listImportedPets,
        [self](Result<std::vector<local::ImportedPetRecord>> answer) {
            // Either way the stored list stays as it is; only a real failure is
            // worth a line in the log.
            if (!self) return;
            if (!answer) {
                if (answer.errorKind() != ErrorKind::Unavailable)
                    qCWarning(lcState).noquote() << "imported pets not refreshed:" << QString::fromStdString(answer.error());
                return;
            }
            std::vector<PetDefinition> pets;
            for (const auto& record : *answer) {
                PetDefinition pet = importedPetFromRecord(record);
                if (!pet.id.empty()) pets.push_back(std::move(pet));
            }
            self->update([&](AppState state) { return replaceImportedPets(std::move(state), std::move(pets)); });
        });
}

}  // namespace drovix::core
