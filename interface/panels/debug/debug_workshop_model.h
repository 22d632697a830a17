// The debug window's workshop: the catalogue and the current pet's settings,
// plus the tools to try the pet out: a preview return, the animation speed,
// the return lock, and playing the previewed action on the real pet window.
//
// The preview is played on the pet window by `drovix-debug-action` events.
// Every preview is ended (a null action with its token) before the next one
// starts and when the workshop goes, so the pet never keeps a stale action.
#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>

#include "core/store_provider.h"
#include "core/timeline.h"
#include "host/platform/event_bus.h"
#include "panels/debug/debug_rules.h"
#include "panels/pet_store/pet_list_models.h"
#include "panels/pet_store/pet_settings_model.h"
#include "feeds/alert_check.h"
#include "pet/desktop_notifications.h"
#include "viewkit/state_link.h"

namespace drovix::panels {

class DebugWorkshopModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(drovix::core::DrovixStoreProvider* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(drovix::panels::CatalogueModel* catalogue READ catalogue CONSTANT)
    Q_PROPERTY(drovix::panels::PetSettingsModel* settings READ settings CONSTANT)
    Q_PROPERTY(QString petName READ petName NOTIFY figuresChanged)
    Q_PROPERTY(double previewReturn READ previewReturn WRITE setPreviewReturn NOTIFY figuresChanged)
    Q_PROPERTY(QString previewReturnText READ previewReturnText NOTIFY figuresChanged)
    Q_PROPERTY(QString previewReturnColor READ previewReturnColor NOTIFY figuresChanged)
    // {label, value}
    Q_PROPERTY(QVariantList returnPresets READ returnPresets CONSTANT)
    Q_PROPERTY(double speed READ speed WRITE setSpeed NOTIFY figuresChanged)
    Q_PROPERTY(QString speedText READ speedText NOTIFY figuresChanged)
    // {label, value, active}
    Q_PROPERTY(QVariantList speedPresets READ speedPresets NOTIFY figuresChanged)
    Q_PROPERTY(bool locked READ locked NOTIFY figuresChanged)
    Q_PROPERTY(QString lockText READ lockText NOTIFY figuresChanged)
    Q_PROPERTY(QString unlockText READ unlockText NOTIFY figuresChanged)
public:
    // Emits on the bus of the current context, speaks and notifies inside
    // the host shell.
    explicit DebugWorkshopModel(QObject* parent = nullptr);
    // Tests give the bus, the clock, the notifier and the speech.
    DebugWorkshopModel(EventBus* bus, std::function<core::EpochMs()> clock, std::shared_ptr<pet::Notifier> notifier,
                       pet::Speak speak, HostCalls calls, QObject* parent = nullptr);
    // The view goes: the preview it started ends on the pet.
    ~DebugWorkshopModel() override;

    StateLink* link() { return &link_; }
    core::DrovixStoreProvider* store() const { return link_.store(); }
    void setStore(core::DrovixStoreProvider* store);
    CatalogueModel* catalogue() { return &catalogue_; }
    PetSettingsModel* settings() { return &settings_; }

    QString petName() const { return settings_.petName(); }
    double previewReturn() const { return previewReturn_; }
    void setPreviewReturn(double value);
    QString previewReturnText() const;
    QString previewReturnColor() const;
    QVariantList returnPresets() const;
    double speed() const;
    void setSpeed(double multiplier);
    QString speedText() const;
    QVariantList speedPresets() const;
    bool locked() const;
    QString lockText() const;
    QString unlockText() const;

    // "播放调试动作": the shown action from its first frame, then the
    // holdings-move notice for the preview return.
    Q_INVOKABLE void playDebugAction();
    Q_INVOKABLE void lockReturn();
    Q_INVOKABLE void unlockReturn();
    // The window is about to hide: the pet stops the preview at once. The
    // workshop keeps its preview action for the next showing.
    Q_INVOKABLE void endPreviewOnPet();

signals:
    void storeChanged();
    void figuresChanged();

private:
    void stateChanged();
    void broadcastPreview();
    void broadcast(std::optional<std::string> action, double token);

    QPointer<EventBus> bus_;
    std::function<core::EpochMs()> clock_;
    std::shared_ptr<pet::Notifier> notifier_;
    pet::Speak speak_;
    StateLink link_;
    CatalogueModel catalogue_;
    PetSettingsModel settings_;
    double previewReturn_ = 0;
    bool previewReturnTaken_ = false;
    std::optional<int> lastToken_;  // the token of the preview on the pet, if any
};

}  // namespace drovix::panels
