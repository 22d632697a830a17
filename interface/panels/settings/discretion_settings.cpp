/*
 * Turns the discretion rows of the settings into preference patches and carries the boss key
 * between the user, the store and the shell. Preferences are read and written through the state
 * link, whose change signal refreshes the view. A recorded shortcut is stored as a preference,
 * while word of whether it took comes back separately as a status event on the bus. Without a bus
 * the switches and the recorder still work, but no status arrives.
 */
#include "panels/settings/discretion_settings.h"

#include "state/state_actions.h"
#include "host/platform/app_context.h"
#include "host/platform/event_names.h"
#include "host/commands/shortcut_text.h"

namespace drovix::panels {

DiscretionSettings::DiscretionSettings(QObject* parent)
    : DiscretionSettings(AppContext::current() ? AppContext::current()->bus : nullptr, parent) {}

DiscretionSettings::DiscretionSettings(EventBus* bus, QObject* parent) : QObject(parent), bus_(bus) {
    connect(&link_, &StateLink::changed, this, &DiscretionSettings::preferencesChanged);
    if (bus_) {
        // Listening starts before the status is asked for below, so an answer sent during that
        // request is not missed.
        listener_ = bus_->listen(events::kBossKeyStatus, [this](const nlohmann::json& payload) {
            const auto status = payload.get<events::BossKeyStatus>();
            bossKeyStatus_ = QString::fromStdString(status.text);
            // Any state other than these three counts as bad, so a state this code does not know
            // is shown as a problem.
            bossKeyStatusBad_ = status.state != "active" && status.state != "off" && status.state != "pending";
            emit bossKeyStatusChanged();
        });
        // The shell says it again for a window that opened after it last spoke.
        bus_->emitToAll(events::kBossKeyStatusWanted, nullptr);
    }
}

DiscretionSettings::~DiscretionSettings() {
    // The listener captures this and must not outlive it. bus_ is a QPointer, so it is null here
    // if the bus was destroyed first.
    if (bus_ && listener_) bus_->unlisten(*listener_);
}

void DiscretionSettings::setStore(core::DrovixStoreProvider* store) {
    if (store == link_.store()) return;
    link_.attachStore(store);
    emit storeChanged();
}

QString DiscretionSettings::bossKeyText() const {
    return bossKeySet() ? QString::fromStdString(prefs().bossKeyShortcut) : QStringLiteral("未设置");
}

void DiscretionSettings::write(const core::Json& patch) {
    link_.update([patch](core::AppState state) { return core::setPreferences(std::move(state), patch); });
}

void DiscretionSettings::setSwitch(const QString& key, bool on) {
    // The key becomes a preference name in the patch, so anything but these three switches is
    // ignored.
    if (key != QLatin1String("hideAmounts") && key != QLatin1String("hidePercentages") &&
        key != QLatin1String("quietMode"))
        return;
    write(core::Json{{key.toStdString(), on}});
}

void DiscretionSettings::setRecorder(bool recording, const QString& message, bool refused) {
    recording_ = recording;
    recorderMessage_ = message;
    recorderRefused_ = refused;
    emit recorderChanged();
}

void DiscretionSettings::startRecording() {
    // Passing no modifiers and no key yields the recorder's opening prompt.
    setRecorder(true, QString::fromStdString(recordShortcut(false, false, false, false, "").message), false);
}

void DiscretionSettings::cancelRecording() { setRecorder(false, {}, false); }

bool DiscretionSettings::keyPressed(int key, int modifiers) {
    if (!recording_) return false;
    // Only a bare Escape cancels. Escape with a modifier goes on to recordShortcut like any other
    // combination.
    if (key == Qt::Key_Escape && !(modifiers & Qt::KeyboardModifierMask)) {
        cancelRecording();
        return true;
    }
    const auto recorded = recordShortcut(modifiers & Qt::ControlModifier, modifiers & Qt::AltModifier,
                                         modifiers & Qt::ShiftModifier, modifiers & Qt::MetaModifier,
                                         shortcutKeyNameOfQtKey(key));
    using Outcome = RecordedShortcut::Outcome;
    if (recorded.outcome == Outcome::Recorded) {
        setRecorder(false, {}, false);
        // The stored shortcut recorded again changes no preference, so the
        // shell would not hear of it; the user is retrying a grab that failed.
        if (recorded.text == prefs().bossKeyShortcut) {
            if (bus_) bus_->emitToAll(events::kBossKeyRetry, nullptr);
            return true;
        }
        write(core::Json{{"bossKeyShortcut", recorded.text}});
    } else {
        // Recording continues in both remaining cases. Waiting shows its message without marking
        // it as a refusal.
        setRecorder(true, QString::fromStdString(recorded.message), recorded.outcome != Outcome::Waiting);
    }
    return true;
}

void DiscretionSettings::clearBossKey() {
    setRecorder(false, {}, false);
    // An empty text is the unset state that bossKeySet() tests for.
    write(core::Json{{"bossKeyShortcut", ""}});
}

}  // namespace drovix::panels
