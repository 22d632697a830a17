/*
 * Ties a settings section to the shared context: a value set by a control becomes a one-key patch,
 * write merges it into the link's state, and the link's changed signal is passed on as
 * preferencesChanged.
 */
#include "panels/settings/settings_section.h"

#include "core/qml_json.h"
#include "state/state_actions.h"

namespace drovix::panels {

SettingsSection::SettingsSection(const char* id, SettingsContext& context, QObject* parent)
    : QObject(parent), id_(id), context_(context) {
    connect(&context_.link, &StateLink::changed, this, &SettingsSection::preferencesChanged);
}

// Callbacks made by ask share this flag, so a late answer finds false and leaves the destroyed
// section alone.
SettingsSection::~SettingsSection() { *alive_ = false; }

core::EpochMs SettingsSection::now() const { return context_.clock ? context_.clock() : core::nowEpochMs(); }

void SettingsSection::write(const core::Json& patch) {
    context_.link.update([patch](core::AppState state) { return core::setPreferences(std::move(state), patch); });
}

void SettingsSection::setPreference(const QString& key, const QVariant& value) {
    const core::Json json = core::fromVariant(value);
    if (key.isEmpty() || json.is_null()) return;  // clearing goes through the mode choice
    write(core::Json{{key.toStdString(), json}});
}

}  // namespace drovix::panels
