// What every section of the settings window shares: the window's AppState,
// the host calls and the clock, held once by the window's model so the four
// sections read one state and a test swaps the host for all of them at once.
#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <string>

#include "state/market_calendar.h"
#include "host/commands/result.h"
#include "viewkit/host_calls.h"
#include "viewkit/panel_text.h"
#include "viewkit/state_link.h"

namespace drovix::panels {

struct SettingsContext {
    StateLink link;
    HostCalls calls;  // every call empty outside the host shell
    std::function<core::EpochMs()> clock;
};

// One section's view-model. Each control writes its key at once through
// setPreferences, so there is no save button and a change made in another
// window shows as soon as it arrives.
class SettingsSection : public QObject {
    Q_OBJECT
    QML_ANONYMOUS

public:
    // `id` is the section's id in the sidebar ("market").
    SettingsSection(const char* id, SettingsContext& context, QObject* parent);
    ~SettingsSection() override;

    const char* id() const { return id_; }

    // Writes one key as it stands ("includeUSInReturn", true); the store
    // repairs values it does not accept.
    Q_INVOKABLE void setPreference(const QString& key, const QVariant& value);

    // The section came into view while the window is on screen.
    virtual void shown() {}

signals:
    void preferencesChanged();

protected:
    static QString q(const std::string& text) { return QString::fromStdString(text); }
    const core::AppState& state() const { return context_.link.state(); }
    const core::Preferences& prefs() const { return context_.link.state().preferences; }
    StateLink& link() { return context_.link; }
    core::EpochMs now() const;
    void write(const core::Json& patch);
    const HostCalls& host() const { return context_.calls; }
    // Asks the host through `call`, without arguments; an answer arriving
    // after the section is gone is dropped. Outside the host shell (the call
    // empty) nothing is asked.
    template <class T>
    void ask(const HostCall<Ok, T>& call, std::function<void(Result<T>)> answered) {
        if (!call) return;
        call(Ok{}, [alive = alive_, answered = std::move(answered)](Result<T> answer) {
            if (*alive) answered(std::move(answer));
        });
    }

private:
    const char* id_;
    SettingsContext& context_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace drovix::panels
