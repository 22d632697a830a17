#include "store_provider.h"

#include <QDateTime>
#include <QJSEngine>
#include <QUuid>

#include "app_context.h"
#include "dispatcher.h"
#include "key_value_store.h"
#include "pet_catalogue.h"
#include "qml_json.h"
#include "state_actions.h"
#include "state_normalize.h"

namespace drovix::core {
namespace {

// A record this build cannot use is copied under such a key before the
// sample state is written over it, so a newer build's data is never lost.
constexpr char kUnreadablePrefix[] = "drovix-state-v1.unread-";

nlohmann::json plain(const Json& json) { return nlohmann::json(json); }

std::string stdText(const QString& text) { return text.toStdString(); }

}  // namespace

DrovixStoreProvider::DrovixStoreProvider(QObject* parent) : DrovixStoreProvider(Timeline::system(), parent) {}

DrovixStoreProvider::DrovixStoreProvider(Timeline& timeline, QObject* parent)
    : QObject(parent), state_(sampleState()), sourceId_(QUuid::createUuid().toString(QUuid::WithoutBraces)) {
    stateJson_ = toJson(state_);
    const DisplayedReturn shown = core::displayedReturn(state_);
    displayedReturn_ = shown.value;
    displayedReturnLabel_ = QString::fromStdString(shown.label);
    writeDelay_ = timeline.makeDelay([this] { (void)writeToStore(); });
    // Created from C++ (no QML parser status): hydrate once the loop turns.
    QMetaObject::invokeMethod(this, [this] { hydrate(); }, Qt::QueuedConnection);
}

DrovixStoreProvider::~DrovixStoreProvider() {
    if (listener_ && bus_) bus_->unlisten(*listener_);
    // A change still waiting for its write would otherwise be lost with the window.
    if (writeDelay_->pending()) (void)writeToStore();
}

void DrovixStoreProvider::setServices(EventBus* bus, KeyValueStore* store, KeyValueStore* localStorage,
                                      Dispatcher* dispatcher) {
    bus_ = bus;
    store_ = store;
    localStorage_ = localStorage;
    dispatcher_ = dispatcher;
    servicesSet_ = true;
}

void DrovixStoreProvider::bindServices() {
    if (servicesSet_) return;
    if (AppContext* context = AppContext::current()) {
        setServices(context->bus, context->store, context->localStorage, context->dispatcher);
    }
}

void DrovixStoreProvider::hydrate() {
    if (hydrated_) return;
    bindServices();

    std::optional<Json> record;
    if (store_) {
        if (auto stored = store_->get(kStateKey)) record = Json(*stored);
    } else if (localStorage_) {
        if (auto stored = localStorage_->get(kStateKey); stored && stored->is_string()) {
            Json parsed = Json::parse(stored->get<std::string>(), nullptr, false);
            record = parsed.is_discarded() ? Json(*stored) : parsed;
        }
    }
    AppState loaded = state_;
    if (record) {
        if (auto normalized = normalizeState(*record)) {
            loaded = std::move(*normalized);
        } else {
            keepUnreadableRecord(*record);
        }
    }

    commit(std::move(loaded), Origin::Adopted);  // not hydrated yet: neither announced nor written here
    if (bus_) {
        listener_ = bus_->listen(kStateChangedEvent, [this](const nlohmann::json& payload) { onStateEvent(payload); });
    }
    hydrated_ = true;
    emit hydratedChanged();
    // Becoming hydrated counts as an own change even when nothing differs: a
    // first run stores the sample, a new window re-announces the stored record.
    announce();
    writeDelay_->start(kStoreWriteDelayMs);
    refreshImportedPets();
}

void DrovixStoreProvider::keepUnreadableRecord(const Json& record) {
    KeyValueStore* target = store_ ? store_.data() : localStorage_.data();
    if (!target) return;
    const nlohmann::json value = store_ ? plain(record) : nlohmann::json(record.dump());
    for (const auto& key : target->keys()) {
        if (key.starts_with(kUnreadablePrefix) && target->get(key) == value) return;  // kept already
    }
    const std::string stamp =
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toStdString();
    target->set(kUnreadablePrefix + stamp, value);
    (void)target->saveNow();
}

void DrovixStoreProvider::update(const std::function<AppState(AppState)>& step) {
    if (!step) return;
    commit(step(state_), Origin::Local);
}

void DrovixStoreProvider::commit(AppState next, Origin origin) {
    // The window that made an adopted state writes it; an own change still
    // waiting would only write a state that is no longer in force.
    if (hydrated_ && origin == Origin::Adopted) writeDelay_->stop();
    if (next == state_) return;
    state_ = std::move(next);
    stateJson_ = toJson(state_);
    const DisplayedReturn shown = core::displayedReturn(state_);
    const QString label = QString::fromStdString(shown.label);
    const bool shownChanged = shown.value != displayedReturn_ || label != displayedReturnLabel_;
    displayedReturn_ = shown.value;
    displayedReturnLabel_ = label;
    emit stateChanged();
    if (shownChanged) emit displayedReturnChanged();
    if (hydrated_ && origin == Origin::Local) {
        announce();
        writeDelay_->start(kStoreWriteDelayMs);  // restarts: a burst is written once, after its last change
    }
}

void DrovixStoreProvider::announce() {
    if (!bus_) return;
    bus_->emitToAll(kStateChangedEvent, nlohmann::json{{"source", stdText(sourceId_)}, {"state", plain(stateJson_)}});
}

Status DrovixStoreProvider::writeToStore() {
    writeDelay_->stop();
    Status written = fail("无法保存：存储不可用");
    if (store_) {
        store_->set(kStateKey, plain(stateJson_));
        written = store_->saveNow();
    } else if (localStorage_) {
        localStorage_->set(kStateKey, stateJson_.dump(-1, ' ', false, Json::error_handler_t::replace));
        written = localStorage_->saveNow();
    }
    if (written) emit stateWritten();
    return written;
}

Status DrovixStoreProvider::saveState() {
    Status written = writeToStore();
    if (!written) return written;
    announce();
    return written;
}

void DrovixStoreProvider::onStateEvent(const nlohmann::json& payload) {
    if (!payload.is_object()) return;
    auto source = payload.find("source");
    if (source != payload.end() && source->is_string() && source->get<std::string>() == stdText(sourceId_)) return;
    auto received = payload.find("state");
    if (received == payload.end()) return;
    if (auto normalized = normalizeState(Json(*received))) commit(std::move(*normalized), Origin::Adopted);
}

void DrovixStoreProvider::refreshImportedPets() {
    if (!dispatcher_) return;
    QPointer<DrovixStoreProvider> self(this);
    dispatcher_->invoke("list_imported_pets", nlohmann::json::object(), [self](Result<std::string> answer) {
        // Not available (or failing) means the stored list stays as it is.
        if (!self || !answer) return;
        const Json records = Json::parse(answer.value(), nullptr, false);
        if (records.is_discarded() || !records.is_array()) return;
        std::vector<PetDefinition> pets;
        for (const auto& record : records) {
            PetDefinition pet = importedPetDefinition(record);
            if (!pet.id.empty()) pets.push_back(std::move(pet));
        }
        self->update([&](AppState state) { return replaceImportedPets(std::move(state), std::move(pets)); });
    });
}

// ---- QML face ----

QVariantMap DrovixStoreProvider::stateMap() const { return toVariant(stateJson_).toMap(); }

QVariantList DrovixStoreProvider::positions() const { return toVariant(stateJson_["positions"]).toList(); }

QVariantMap DrovixStoreProvider::preferences() const { return toVariant(stateJson_["preferences"]).toMap(); }

QString DrovixStoreProvider::selectedPetID() const { return QString::fromStdString(state_.selectedPetID); }

QVariantMap DrovixStoreProvider::petSettingsOf(const QString& petId) const {
    auto it = state_.petSettings.find(stdText(petId));
    return toVariant(toJson(it != state_.petSettings.end() ? it->second : defaultProfile(stdText(petId)))).toMap();
}

void DrovixStoreProvider::setState(const QJSValue& updaterOrState) {
    QJSValue result = updaterOrState;
    if (updaterOrState.isCallable()) {
        QJSEngine* engine = qjsEngine(this);
        if (!engine) return;
        result = QJSValue(updaterOrState).call({engine->toScriptValue(stateMap())});
        if (result.isError()) return;
    }
    const Json replacement = fromVariant(result.toVariant());
    if (!replacement.is_object()) return;
    // Keys the updater left out keep their values, like an object spread.
    Json merged = stateJson_;
    for (const auto& [key, value] : replacement.items()) merged[key] = value;
    if (auto next = normalizeState(merged)) commit(std::move(*next), Origin::Local);
}

QString DrovixStoreProvider::saveNow() {
    const Status saved = saveState();
    return saved ? QString() : QString::fromStdString(saved.error());
}

void DrovixStoreProvider::setPreferences(const QVariantMap& partial) {
    const Json fields = fromVariant(partial);
    update([&](AppState s) { return core::setPreferences(std::move(s), fields); });
}

void DrovixStoreProvider::selectPet(const QString& petId) {
    update([&](AppState s) { return core::selectPet(std::move(s), stdText(petId)); });
}

void DrovixStoreProvider::updatePetSettings(const QString& petId, const QVariantMap& partial) {
    const Json fields = fromVariant(partial);
    update([&](AppState s) { return core::updatePetSettings(std::move(s), stdText(petId), fields); });
}

void DrovixStoreProvider::addPosition(const QVariantMap& position) {
    const Position added = positionFromJson(fromVariant(position));
    update([&](AppState s) { return core::addPosition(std::move(s), added); });
}

void DrovixStoreProvider::updatePosition(const QString& id, const QVariantMap& fields) {
    const Json changed = fromVariant(fields);
    update([&](AppState s) { return core::updatePosition(std::move(s), stdText(id), changed); });
}

void DrovixStoreProvider::removePosition(const QString& id) {
    update([&](AppState s) { return core::removePosition(std::move(s), stdText(id)); });
}

void DrovixStoreProvider::savePriceAlert(const QVariantMap& alert) {
    const PriceAlert saved = priceAlertFromJson(fromVariant(alert));
    if (saved.positionID.empty()) return;
    update([&](AppState s) { return core::savePriceAlert(std::move(s), saved); });
}

void DrovixStoreProvider::removePriceAlert(const QString& positionId) {
    update([&](AppState s) { return core::removePriceAlert(std::move(s), stdText(positionId)); });
}

void DrovixStoreProvider::toggleWatchIndex(const QVariantMap& entry) {
    const std::string symbol = stdText(entry.value(QStringLiteral("symbol")).toString());
    const std::string name = stdText(entry.value(QStringLiteral("name")).toString());
    update([&](AppState s) { return core::toggleWatchIndex(std::move(s), symbol, name); });
}

void DrovixStoreProvider::resetWatchIndices() {
    update([](AppState s) { return core::resetWatchIndices(std::move(s)); });
}

void DrovixStoreProvider::importPositions(const QVariantList& list, const QString& mode) {
    std::vector<Position> positions;
    for (const QVariant& item : list) positions.push_back(positionFromJson(fromVariant(item)));
    update([&](AppState s) { return core::importPositions(std::move(s), positions, stdText(mode)); });
}

void DrovixStoreProvider::hideNews(const QString& newsId) {
    update([&](AppState s) { return core::hideNews(std::move(s), {stdText(newsId)}); });
}

void DrovixStoreProvider::hideAllNews() {
    update([](AppState s) { return core::hideAllNews(std::move(s)); });
}

void DrovixStoreProvider::addImportedPet(const QVariantMap& pet) {
    PetDefinition added = importedPetDefinition(fromVariant(pet));
    if (added.id.empty()) return;
    update([&](AppState s) { return core::addImportedPet(std::move(s), added); });
}

void DrovixStoreProvider::addTrade(const QVariantMap& trade) {
    const Trade added = tradeFromJson(fromVariant(trade));
    update([&](AppState s) { return core::addTrade(std::move(s), added); });
}

void DrovixStoreProvider::updateTrade(const QString& id, const QVariantMap& fields) {
    const Json changed = fromVariant(fields);
    update([&](AppState s) { return core::updateTrade(std::move(s), stdText(id), changed); });
}

void DrovixStoreProvider::removeTrade(const QString& id) {
    update([&](AppState s) { return core::removeTrade(std::move(s), stdText(id)); });
}

}  // namespace drovix::core
