// The settings rows of discretion at work: "隐藏金额" and its percentages
// switch, "低调模式", and the "老板键" with its key recorder and the word of
// the shell on whether the shortcut took.
#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>

#include <optional>

#include "core/store_provider.h"
#include "host/platform/event_bus.h"
#include "viewkit/state_link.h"

namespace drovix::panels {

class DiscretionSettings : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(drovix::core::DrovixStoreProvider* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(bool hideAmounts READ hideAmounts NOTIFY preferencesChanged)
    Q_PROPERTY(bool hidePercentages READ hidePercentages NOTIFY preferencesChanged)
    Q_PROPERTY(bool quietMode READ quietMode NOTIFY preferencesChanged)
    // "Ctrl+Alt+H", or "未设置".
    Q_PROPERTY(QString bossKeyText READ bossKeyText NOTIFY preferencesChanged)
    Q_PROPERTY(bool bossKeySet READ bossKeySet NOTIFY preferencesChanged)
    Q_PROPERTY(bool recording READ recording NOTIFY recorderChanged)
    // What the recorder says: the prompt, or why a combination was refused.
    Q_PROPERTY(QString recorderMessage READ recorderMessage NOTIFY recorderChanged)
    Q_PROPERTY(bool recorderRefused READ recorderRefused NOTIFY recorderChanged)
    // The shell's word: "已生效：…", "… 已被其他程序占用，请换一个", or that
    // the desktop offers no global shortcuts.
    Q_PROPERTY(QString bossKeyStatus READ bossKeyStatus NOTIFY bossKeyStatusChanged)
    Q_PROPERTY(bool bossKeyStatusBad READ bossKeyStatusBad NOTIFY bossKeyStatusChanged)

public:
    // Made by QML: the program's event bus.
    explicit DiscretionSettings(QObject* parent = nullptr);
    // Tests: a bus of their own (or none).
    DiscretionSettings(EventBus* bus, QObject* parent);
    ~DiscretionSettings() override;

    StateLink* link() { return &link_; }
    core::DrovixStoreProvider* store() const { return link_.store(); }
    void setStore(core::DrovixStoreProvider* store);

    bool hideAmounts() const { return prefs().hideAmounts; }
    bool hidePercentages() const { return prefs().hidePercentages; }
    bool quietMode() const { return prefs().quietMode; }
    QString bossKeyText() const;
    bool bossKeySet() const { return !prefs().bossKeyShortcut.empty(); }
    bool recording() const { return recording_; }
    QString recorderMessage() const { return recorderMessage_; }
    bool recorderRefused() const { return recorderRefused_; }
    QString bossKeyStatus() const { return bossKeyStatus_; }
    bool bossKeyStatusBad() const { return bossKeyStatusBad_; }

    // "hideAmounts", "hidePercentages" or "quietMode".
    Q_INVOKABLE void setSwitch(const QString& key, bool on);
    Q_INVOKABLE void startRecording();
    Q_INVOKABLE void cancelRecording();
    // A key press while recording (Qt key code and modifiers); true when the
    // recorder took it. Escape cancels; a refused combination keeps the
    // recorder listening for the next.
    Q_INVOKABLE bool keyPressed(int key, int modifiers);
    Q_INVOKABLE void clearBossKey();

signals:
    void storeChanged();
    void preferencesChanged();
    void recorderChanged();
    void bossKeyStatusChanged();

private:
    const core::Preferences& prefs() const { return link_.state().preferences; }
    void write(const core::Json& patch);
    void setRecorder(bool recording, const QString& message, bool refused);

    StateLink link_;
    QPointer<EventBus> bus_;
    std::optional<EventBus::ListenerId> listener_;
    bool recording_ = false;
    QString recorderMessage_;
    bool recorderRefused_ = false;
    QString bossKeyStatus_;
    bool bossKeyStatusBad_ = false;
};

}  // namespace drovix::panels
