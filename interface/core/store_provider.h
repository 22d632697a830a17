// The state provider every window runs over its own copy of the AppState: it
// reads the stored record once, applies each action as an update step,
// announces every own change to the other windows at once, writes it 180 ms
// after the last change, and adopts other windows' states without echoing
// them. Views use it from QML as `DrovixStoreProvider`; C++ view-models call
// update() with the pure steps of state_actions.h.
#pragma once

#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QTimer>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

#include "app_state.h"
#include "event_bus.h"
#include "result.h"
#include "timeline.h"

namespace drovix {
class Dispatcher;
class KeyValueStore;
}  // namespace drovix

namespace drovix::core {

inline constexpr char kStateChangedEvent[] = "drovix-state-changed";
inline constexpr int kStoreWriteDelayMs = 180;

class DrovixStoreProvider : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(bool hydrated READ hydrated NOTIFY hydratedChanged)
    // The whole AppState as stored (QVariantMap of its JSON).
    Q_PROPERTY(QVariantMap state READ stateMap NOTIFY stateChanged)
    Q_PROPERTY(QVariantList positions READ positions NOTIFY stateChanged)
    Q_PROPERTY(QVariantMap preferences READ preferences NOTIFY stateChanged)
    Q_PROPERTY(QString selectedPetID READ selectedPetID NOTIFY stateChanged)
    Q_PROPERTY(double displayedReturn READ displayedReturn NOTIFY displayedReturnChanged)
    Q_PROPERTY(QString displayedReturnLabel READ displayedReturnLabel NOTIFY displayedReturnChanged)
    Q_PROPERTY(QString sourceId READ sourceId CONSTANT)

public:
    explicit DrovixStoreProvider(QObject* parent = nullptr);
    // On a timeline of the caller's (tests move time themselves).
    explicit DrovixStoreProvider(Timeline& timeline, QObject* parent = nullptr);
    ~DrovixStoreProvider() override;

    // Services default to AppContext::current() at hydration; tests may set
    // them first. Without a store the page-local storage keeps the record;
    // without a bus nothing is announced or heard.
    void setServices(EventBus* bus, KeyValueStore* store, KeyValueStore* localStorage, Dispatcher* dispatcher);

    // Reads the stored record and becomes hydrated. Runs by itself once the
    // event loop turns after construction; calling it again does nothing.
    void hydrate();

    const AppState& state() const { return state_; }
    bool hydrated() const { return hydrated_; }
    double displayedReturn() const { return displayedReturn_; }
    QString displayedReturnLabel() const { return displayedReturnLabel_; }
    QString sourceId() const { return sourceId_; }

    // Applies an update step to the latest state.
    void update(const std::function<AppState(AppState)>& step);

    // Writes the latest state now, then announces it. A failed write is
    // returned and nothing is announced.
    Status saveState();

    // QML face of the actions. Records are given as JS objects; they are read
    // leniently like stored records.
    Q_INVOKABLE void setState(const QJSValue& updaterOrState);
    Q_INVOKABLE QString saveNow();  // empty on success, else the error text
    Q_INVOKABLE void setPreferences(const QVariantMap& partial);
    Q_INVOKABLE void selectPet(const QString& petId);
    Q_INVOKABLE void updatePetSettings(const QString& petId, const QVariantMap& partial);
    Q_INVOKABLE void addPosition(const QVariantMap& position);
    Q_INVOKABLE void updatePosition(const QString& id, const QVariantMap& fields);
    Q_INVOKABLE void removePosition(const QString& id);
    Q_INVOKABLE void savePriceAlert(const QVariantMap& alert);
    Q_INVOKABLE void removePriceAlert(const QString& positionId);
    Q_INVOKABLE void toggleWatchIndex(const QVariantMap& entry);
    Q_INVOKABLE void resetWatchIndices();
    Q_INVOKABLE void importPositions(const QVariantList& positions, const QString& mode);
    Q_INVOKABLE void hideNews(const QString& newsId);
    Q_INVOKABLE void hideAllNews();
    Q_INVOKABLE void addImportedPet(const QVariantMap& pet);
    Q_INVOKABLE void addTrade(const QVariantMap& trade);
    Q_INVOKABLE void updateTrade(const QString& id, const QVariantMap& fields);
    Q_INVOKABLE void removeTrade(const QString& id);

    // PetSettings of a pet, or its default profile.
    Q_INVOKABLE QVariantMap petSettingsOf(const QString& petId) const;

    QVariantMap stateMap() const;
    QVariantList positions() const;
    QVariantMap preferences() const;
    QString selectedPetID() const;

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

    void bindServices();
    void commit(AppState next, Origin origin);
    void announce();
    Status writeToStore();
    void onStateEvent(const nlohmann::json& payload);
    void refreshImportedPets();
    void keepUnreadableRecord(const Json& record);

    AppState state_;
    Json stateJson_;  // cache of toJson(state_), shared by the QML getters
    bool hydrated_ = false;
    bool servicesSet_ = false;
    double displayedReturn_ = 0;
    QString displayedReturnLabel_;
    QString sourceId_;

    QPointer<EventBus> bus_;
    QPointer<KeyValueStore> store_;
    QPointer<KeyValueStore> localStorage_;
    QPointer<Dispatcher> dispatcher_;
    std::optional<EventBus::ListenerId> listener_;
    std::unique_ptr<Delay> writeDelay_;
};

}  // namespace drovix::core
